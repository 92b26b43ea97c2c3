// A stand-in engine library for the start-up failures: built once without a symbol, once with another
// interface version, and once with a player that cannot start.
#include "engine/XaudioApi.h"

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

STUB_EXPORT uint32_t xaudio_api_version()
{
    return STUB_VERSION;
}

STUB_EXPORT XaPlayer* xaudio_player_new(XaNotifyFunction, void*)
{
    return nullptr;
}

STUB_EXPORT void xaudio_player_delete(XaPlayer*) {}

#ifndef STUB_WITHOUT_COMMAND
STUB_EXPORT void xaudio_player_command(XaPlayer*, int, const char*, uint32_t, uint32_t, int) {}
#endif
