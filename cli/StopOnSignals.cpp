/*
 * Carries a signal from its handler to Qt's event loop through a pipe, as a handler may do little
 * more than call write().
 */
#include "cli/StopOnSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Stopping[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

StopOnSignals::StopOnSignals()
{
    std::signal(SIGPIPE, SIG_IGN);
    // Non-blocking, so that a full pipe cannot hang the handler; if no pipe can be made, the
    // stopping signals keep their former action.
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // The handler only writes the signal's number; the event loop reads it and ends.
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [] {
        unsigned char signal = 0;
        if (::read(pipe_[0], &signal, 1) == 1)
            QCoreApplication::exit(128 + signal);
    });
    struct sigaction action {};
    action.sa_handler = &StopOnSignals::caught;
    sigemptyset(&action.sa_mask);
    for (const int signal : Stopping)
        ::sigaction(signal, &action, nullptr);
}

StopOnSignals::~StopOnSignals()
{
    // The handlers go before the pipe closes, or a late signal would write to a closed descriptor.
    for (const int signal : Stopping)
        std::signal(signal, SIG_DFL);
    ::close(pipe_[0]);
    ::close(pipe_[1]);
    pipe_[0] = pipe_[1] = -1;
}

void StopOnSignals::caught(int signal)
{
    const unsigned char number = static_cast<unsigned char>(signal);
    (void)!::write(pipe_[1], &number, 1);
}
