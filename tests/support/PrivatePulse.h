#pragma once
// Real sound without a sound card: a PulseAudio server of our own with one null sink, and a recorder of what
// reaches that sink. While a PrivatePulse runs, the process's sound goes to it (PULSE_SERVER).
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class PrivatePulse {
public:
    static constexpr int Rate = 44100;
    static constexpr int Channels = 2;
    static inline const char* SinkName = "tunmill_test";

    PrivatePulse();
    ~PrivatePulse();
    // Starts the server and waits until it takes clients; false with the reason in error().
    bool start();
    QString error() const { return error_; }
    QString server() const;

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString error_;
    QByteArray previousServer_;
};

// Records the null sink's monitor on a thread of its own (16-bit samples, stereo, 44100 Hz) in blocks of 10 ms,
// each with the time it arrived.
class MonitorRecorder {
public:
    using Clock = std::chrono::steady_clock;

    explicit MonitorRecorder(const PrivatePulse& pulse) : server_(pulse.server()) {}
    ~MonitorRecorder() { stop(); }
    bool start(QString* error);
    void stop();

    // When the first block arrived at or after `since` that holds a sample louder than `threshold`.
    std::optional<Clock::time_point> firstSound(Clock::time_point since, int threshold = 1000) const;
    // Everything recorded, interleaved.
    QByteArray samples() const;

private:
    struct Block {
        Clock::time_point arrived;
        QByteArray bytes;
    };
    void run(void* stream);

    QString server_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Block> blocks_;
};
