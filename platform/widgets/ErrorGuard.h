#pragma once
// The program's default handling of a raised error: the message in an error box titled "Tunmill", a period
// added when the message's last character sorts after '.'. Every event handler body runs inside Guarded, so a
// handler that raises is abandoned and the program goes on; no exception unwinds through the event loop.
#include <QString>

#include <exception>
#include <utility>

// The text the error box shows for a message.
QString errorBoxText(const QString& message);
// The error box for a failure that came as a result, not raised.
void showErrorBox(const QString& message);
void handleException(const std::exception& error);

template <typename Body>
void guarded(Body&& body)
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception& error) {
        handleException(error);
    }
}
