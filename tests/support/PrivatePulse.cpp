/*
 * Runs a PulseAudio server in a temporary folder and records what is played to its null sink.
 * PrivatePulse writes a server script, starts the daemon, tries connections until one succeeds and
 * only then points PULSE_SERVER at it. MonitorRecorder connects to the same socket, and its thread
 * appends timed blocks that firstSound() and samples() read under a mutex, so both can be called
 * while recording goes on. The server must be running before a recorder is started.
 */
#include "tests/support/PrivatePulse.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <cstdlib>

PrivatePulse::PrivatePulse() = default;

PrivatePulse::~PrivatePulse()
{
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        // The kill is not waited for here. `daemon_` is declared after `dir_`, so its destructor,
        // which does wait, runs before the folder is removed.
        if (!daemon_.waitForFinished(5000))
            daemon_.kill();
    }
    if (previousServer_.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", previousServer_);
}

// Must name the same socket file as the script written in start().
QString PrivatePulse::server() const
{
    return QStringLiteral("unix:") + dir_.filePath(QStringLiteral("native"));
}

bool PrivatePulse::start()
{
    QFile script(dir_.filePath(QStringLiteral("server.pa")));
    if (!script.open(QIODevice::WriteOnly)) {
        error_ = script.errorString();
        return false;
    }
    // No suspension when idle: the monitor delivers silence between sounds, so the recording keeps time.
    script.write(QStringLiteral("load-module module-native-protocol-unix auth-anonymous=1 socket=%1\n"
                                "load-module module-null-sink sink_name=%2 rate=%3 channels=%4\n"
                                "set-default-sink %2\n")
                     .arg(dir_.filePath(QStringLiteral("native")), QLatin1StringView(SinkName))
                     .arg(Rate)
                     .arg(Channels)
                     .toUtf8());
    // Closing flushes the script to disk before the server reads it.
    script.close();

    // Home, runtime and state folders all lie in the temporary folder, which keeps this server
    // apart from the user's own server and its settings.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), dir_.path());
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir_.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("PULSE_STATE_PATH"), dir_.filePath(QStringLiteral("state")));
    daemon_.setProcessEnvironment(environment);
    // Its messages go to a file: an unread pipe would fill up and stop the server.
    const QString log = dir_.filePath(QStringLiteral("server.log"));
    // Merged because the server is told to log to standard error, while only standard output is
    // directed to the file.
    daemon_.setProcessChannelMode(QProcess::MergedChannels);
    daemon_.setStandardOutputFile(log);
    // -n skips the default script, so only the modules above are loaded. With --daemonize=no the
    // server stays the direct child of this process, so that state() and terminate() apply to it,
    // and a negative idle time keeps it running without clients.
    daemon_.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("-n"), QStringLiteral("-F"), script.fileName(), QStringLiteral("--daemonize=no"),
                   QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                   QStringLiteral("--system=false"), QStringLiteral("--log-target=stderr")});
    if (!daemon_.waitForStarted(5000)) {
        error_ = QStringLiteral("pulseaudio does not start: ") + daemon_.errorString();
        return false;
    }
    // Ready once a client can connect.
    const QByteArray address = server().toUtf8();
    const pa_sample_spec samples{PA_SAMPLE_S16LE, Rate, Channels};
    QDeadlineTimer deadline(10000);
    // A started process does not yet listen on its socket, so connecting is tried every 50 ms for
    // up to 10 seconds, and given up early when the server has exited.
    while (!deadline.hasExpired()) {
        if (daemon_.state() == QProcess::NotRunning)
            break;
        int code = 0;
        if (pa_simple* probe = pa_simple_new(address.constData(), "tunmill-test", PA_STREAM_PLAYBACK, nullptr, "probe",
                                             &samples, nullptr, nullptr, &code)) {
            pa_simple_free(probe);
            // Saved before it is replaced. qgetenv() gives a null array for an unset variable,
            // which tells the destructor to unset it again rather than set it to an empty string.
            previousServer_ = qgetenv("PULSE_SERVER");
            qputenv("PULSE_SERVER", address);
            return true;
        }
        QThread::msleep(50);
    }
    // Reached both when the server exits and when time runs out; its log becomes the reason.
    QFile messages(log);
    messages.open(QIODevice::ReadOnly);
    error_ = QStringLiteral("pulseaudio takes no clients: ") + QString::fromLocal8Bit(messages.readAll());
    return false;
}

// Opens the stream on the calling thread, so that a failure can be reported through `error`, then
// hands it to the thread, which frees it. Call stop() before starting again: assigning to a
// std::thread that is still joinable ends the program.
bool MonitorRecorder::start(QString* error)
{
    const pa_sample_spec samples{PA_SAMPLE_S16LE, PrivatePulse::Rate, PrivatePulse::Channels};
    // 44100 / 100 * 2 channels * 2 bytes = 1764 bytes, which is 10 ms. run() must use the same
    // size.
    const uint32_t blockBytes = PrivatePulse::Rate / 100 * PrivatePulse::Channels * 2;
    // Only the last field, the fragment size, matters for recording. Left to the server like the
    // others, it could be much larger, and blocks would arrive in bursts with misleading times.
    const pa_buffer_attr attributes{uint32_t(-1), uint32_t(-1), uint32_t(-1), uint32_t(-1), blockBytes};
    // PulseAudio names the monitor source of a sink after the sink, with this suffix.
    const QByteArray monitor = QByteArray(PrivatePulse::SinkName) + ".monitor";
    int code = 0;
    pa_simple* stream = pa_simple_new(server_.toUtf8().constData(), "tunmill-test", PA_STREAM_RECORD,
                                      monitor.constData(), "monitor", &samples, nullptr, &attributes, &code);
    if (stream == nullptr) {
        *error = QStringLiteral("cannot record the monitor: ") + QString::fromUtf8(pa_strerror(code));
        return false;
    }
    stop_ = false;
    thread_ = std::thread(&MonitorRecorder::run, this, stream);
    return true;
}

void MonitorRecorder::run(void* handle)
{
    auto* stream = static_cast<pa_simple*>(handle);
    const int blockBytes = PrivatePulse::Rate / 100 * PrivatePulse::Channels * 2;
    QByteArray block(blockBytes, '\0');
    while (!stop_) {
        int code = 0;
        // Blocks until a whole block has arrived, so a stop request is noticed only after the
        // current read.
        if (pa_simple_read(stream, block.data(), size_t(block.size()), &code) < 0)
            break;
        // Taken before the lock, so that waiting for a reader of `blocks_` does not delay the
        // recorded time.
        const Clock::time_point now = Clock::now();
        std::lock_guard lock(mutex_);
        blocks_.push_back({now, block});
    }
    pa_simple_free(stream);
}

void MonitorRecorder::stop()
{
    stop_ = true;
    // The check lets the destructor call this again after an explicit stop, or when the recorder
    // was never started.
    if (thread_.joinable())
        thread_.join();
}

// The time is that of the whole block's arrival, so the sound itself may have begun up to 10 ms of
// audio earlier. Samples of both channels count, and one exactly at `threshold` does not.
std::optional<MonitorRecorder::Clock::time_point> MonitorRecorder::firstSound(Clock::time_point since, int threshold) const
{
    std::lock_guard lock(mutex_);
    for (const Block& block : blocks_) {
        if (block.arrived < since)
            continue;
        const auto* samples = reinterpret_cast<const qint16*>(block.bytes.constData());
        for (qsizetype i = 0; i < block.bytes.size() / 2; ++i)
            if (std::abs(int(samples[i])) > threshold)
                return block.arrived;
    }
    return std::nullopt;
}

QByteArray MonitorRecorder::samples() const
{
    std::lock_guard lock(mutex_);
    QByteArray all;
    for (const Block& block : blocks_)
        all += block.bytes;
    return all;
}
