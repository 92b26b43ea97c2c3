#pragma once
// Ends a command-line run cleanly on SIGINT, SIGTERM and SIGHUP: the event loop ends with 128 + the signal's
// number, so that the engine is stopped and removes its unfinished WAV file before the program exits. SIGPIPE is
// ignored: a closed standard error (`... 2>&1 | head -1`) does not end the run.
#include <QObject>

class QSocketNotifier;

class StopOnSignals : public QObject {
    Q_OBJECT

public:
    StopOnSignals();
    ~StopOnSignals() override;

private:
    static void caught(int signal);
    static inline int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};
