#pragma once
// Dispatches the pending events of the calling thread, so that the window stays alive during a long read.
// Does nothing without an application object. A quit request stays in force.
void PumpMessages();
