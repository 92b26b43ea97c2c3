#include "tests/support/Fixtures.h"

#include "platform/core/NativePath.h"

#include <QFile>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Fixtures {

// Shifts by 24, 16, 8 and 0 bits, so 0xFFFB9064 becomes FF FB 90 64 whatever the byte order of the
// machine.
QByteArray header(quint32 word)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(word >> (24 - 8 * i));
    return bytes;
}

// `frameLength` includes the four header bytes, so it must be at least 4.
QByteArray frames(quint32 first, int frameLength, int count)
{
    QByteArray frame = header(first) + QByteArray(frameLength - 4, '\0');
    return frame.repeated(count);
}

// `offset` counts from the start of the frame, header included. The optional fields have no tags
// of their own: a reader finds each by skipping those announced before it, so their order here
// must stay frame count, byte count, table, quality.
QByteArray xingFrame(quint32 first, int frameLength, int offset, quint32 flags, quint32 frameCount)
{
    QByteArray frame = header(first) + QByteArray(offset - 4, '\0') + "Xing" + header(flags);
    if (flags & 1)
        frame += header(frameCount);
    // The byte count, the seek table and the quality are fixed filler, not derived from the
    // stream.
    if (flags & 2)
        frame += header(123456);
    if (flags & 4)
        frame += QByteArray(100, '\x01');
    if (flags & 8)
        frame += header(50);
    return frame + QByteArray(frameLength - int(frame.size()), '\0');
}

QByteArray streamOfSeconds(int seconds)
{
    // At 128 kbit/s and 44100 Hz a frame without padding has 144 * 128000 / 44100 = 417 bytes,
    // rounded down.
    constexpr quint32 Layer3At128 = 0xFFFB9064;
    // A layer III frame holds 1152 samples: 10 seconds are 441000 / 1152 = 382.8, so the Xing
    // frame claims 383 frames although only four follow.
    const auto count = quint32(std::llround(seconds * 44100.0 / 1152));
    // Offset 36 is the 4-byte header plus the 32 bytes of side information of an MPEG-1 stereo
    // frame, where readers look for the Xing block.
    return xingFrame(Layer3At128, 417, 36, 0x1, count) + frames(Layer3At128, 417, 4);
}

QByteArray id3v1(const QByteArray& title, const QByteArray& artist, const QByteArray& album, const QByteArray& year,
                 const QByteArray& comment, quint8 track, quint8 genre)
{
    const auto field = [](const QByteArray& text, int width) {
        return text.left(width) + QByteArray(width - qMin<int>(width, text.size()), '\0');
    };
    // The widths add up to 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes.
    QByteArray tag = "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4)
        + field(comment, 30) + char(genre);
    // The comment fills bytes 97 to 126, so a track number replaces its last byte. ID3v1.1 readers
    // accept it only when byte 125 is zero, which needs a comment of at most 28 bytes. Track 0
    // leaves the comment whole.
    if (track != 0)
        tag[126] = char(track);
    return tag;
}

namespace {

// Fills the bytes from the last to the first, with 7 bits in each when synchsafe and 8 otherwise:
// 200 becomes 00 00 01 48 synchsafe and 00 00 00 C8 plain.
QByteArray size32(quint32 size, bool synchsafe)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[3 - i] = char(synchsafe ? (size >> (7 * i)) & 0x7f : (size >> (8 * i)) & 0xff);
    return bytes;
}

}  // namespace

// The size counts `data` only, not the 10-byte frame header. `id` is written as it is, so it must
// have four characters.
QByteArray id3v2Frame(const QByteArray& id, const QByteArray& data, int version, quint16 flags)
{
    return id + size32(quint32(data.size()), version >= 4) + char(flags >> 8) + char(flags & 0xff) + data;
}

QByteArray id3v2NestedChapters(const QByteArray& id, int depth, const QByteArray& inner, int version)
{
    // Built from the outside in, each frame's size known beforehand: deep nests cost no more than their bytes.
    QList<QByteArray> heads;
    // Index 0 is the innermost frame, the one around `inner`.
    QList<quint32> sizes;  // of each frame's data: its head and the frame it holds
    quint32 held = quint32(inner.size());
    for (int level = 0; level < depth; ++level) {
        const QByteArray name = "c" + QByteArray::number(level) + '\0';
        // A CHAP head is its name, two zero times and two offsets of FF bytes, meaning unused. The
        // CTOC literal is split before "c0" because those characters would otherwise be read as
        // part of the hex escape.
        heads << (id == "CHAP" ? name + QByteArray(8, '\0') + QByteArray(8, '\xff') : name + "\x03\x01" "c0" + '\0');
        sizes << quint32(heads.last().size()) + held;
        // The 10 bytes are the frame's own header, which the next frame out must count as data.
        // With CHAP and 10 bytes of `inner`, the first head has 19 bytes, so the size is 29 and
        // `held` 39; the next size is 58 and `held` 68, the length of the whole result.
        held = sizes.last() + 10;
    }
    QByteArray nested;
    nested.reserve(qsizetype(held));
    // Runs from the last level to the first, because the outermost header comes first in the file.
    // With a depth of 0 the result is just `inner`.
    for (int level = depth - 1; level >= 0; --level)
        nested += id + size32(sizes[level], version >= 4) + QByteArray(2, '\0') + heads[level];
    return nested + inner;
}

QByteArray id3v2CompressedFrame(const QByteArray& id, const QByteArray& data, int version, qint64 claimed)
{
    const QByteArray packed = qCompress(data, 9).mid(4);  // Qt's 4-byte size, then the zlib stream
    // Any negative `claimed` means the true size, while 0 is written as a claim of zero. Only this
    // field can lie: id3v2Frame() still counts the packed bytes correctly.
    const quint32 size = quint32(claimed < 0 ? data.size() : claimed);
    // 2.4: compression and the data length indicator; 2.3: compression, the size unpacked before the data.
    return id3v2Frame(id, size32(size, version >= 4) + packed, version, version >= 4 ? 0x0009 : 0x0080);
}

// The tag size is synchsafe in both versions, unlike the frame sizes, and leaves out the 10-byte
// tag header.
QByteArray id3v2Tag(const QByteArray& frames, int version)
{
    return QByteArray("ID3") + char(version) + '\0' + '\0' + size32(quint32(frames.size()), true) + frames;
}

// qFatal() ends the process, so a returned path means that all the bytes were accepted.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

// Goes through POSIX calls with a byte path, because a QString would have to decode `name` and
// could change bytes that are not UTF-8.
QByteArray writeFileNamed(const QString& folder, const QByteArray& name, const QByteArray& bytes)
{
    const QByteArray path = NativePath::toNative(folder) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool written = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    if (fd >= 0)
        ::close(fd);
    if (!written)
        qFatal("cannot write fixture %s", path.constData());
    return path;
}

ByteNamedDir::~ByteNamedDir()
{
    // execute() waits for rm, and this body runs before the QTemporaryDir destructor, which then
    // has no undecodable names to deal with.
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), path()});
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

namespace {

// Makes a WAV in a temporary folder that goes when the function returns, then encodes it to
// `path`. {"lame", "-b", "128"} runs as lame -b 128 --quiet tone.wav path. `encoderCommand` must
// not be empty, and the encoder is not started when sox fails.
bool encodeWith(const QString& path, const QStringList& encoderCommand, int sampleRate, int channels, int bits,
                const QStringList& synth)
{
    QTemporaryDir work;
    const QString wav = work.filePath(QStringLiteral("tone.wav"));
    const auto run = [](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        // waitForFinished() is also false when the program could not be started, so a missing tool
        // ends here too.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
            return false;
        }
        return true;
    };
    // -R: no random dither, so that a fixture has the same bytes in every run.
    return run(QStringLiteral("sox"), QStringList{QStringLiteral("-R"), QStringLiteral("-n"), QStringLiteral("-r"),
                                                  QString::number(sampleRate), QStringLiteral("-c"), QString::number(channels),
                                                  QStringLiteral("-b"), QString::number(bits), wav, QStringLiteral("synth")}
                                          + synth)
        && run(encoderCommand.first(), encoderCommand.mid(1) + QStringList{QStringLiteral("--quiet"), wav, path});
}

}  // namespace

Run run(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    Run done;
    // After a crash exitCode() has no meaning, so the default of -1 stays; what the program wrote
    // until then is still collected.
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
        done.exitCode = process.exitCode();
    done.output = QString::fromUtf8(process.readAllStandardOutput());
    done.errors = QString::fromUtf8(process.readAllStandardError());
    return done;
}

namespace {

// What ffmpeg's ebur128 filter prints of a file, matched by `pattern`; NaN where it does not.
double ebur128Says(const QString& path, const QString& filter, const QString& pattern)
{
    const Run measured = run(QStringLiteral("ffmpeg"), {QStringLiteral("-nostats"), QStringLiteral("-i"), path, QStringLiteral("-af"), filter,
                                                        QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(measured.errors);
    return match.hasMatch() ? match.captured(1).toDouble() : std::nan("");
}

}  // namespace

double lufsOf(const QString& path)
{
    return ebur128Says(path, QStringLiteral("ebur128"), QStringLiteral("Integrated loudness:\\s*I:\\s*(-?[0-9.]+) LUFS"));
}

double truePeakOf(const QString& path)
{
    return ebur128Says(path, QStringLiteral("ebur128=peak=true"), QStringLiteral("True peak:\\s*Peak:\\s*(-?[0-9.]+) dBFS"));
}

// Sorted because the iterator promises no order. Hidden files are left out, as QDir::Hidden is not
// asked for.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    for (QDirIterator found(folder, QDir::Files, QDirIterator::Subdirectories); found.hasNext();)
        files << QDir(folder).relativeFilePath(found.next());
    files.sort();
    return files;
}

bool encode(const QString& path, const QStringList& encoderCommand, int sampleRate, int channels, double seconds,
            int hertz)
{
    return encodeWith(path, encoderCommand, sampleRate, channels, 16,
                      {QString::number(seconds), QStringLiteral("sine"), QString::number(hertz)});
}

bool encodeSynth(const QString& path, const QStringList& encoderCommand, int sampleRate, int channels, double seconds,
                 const QStringList& synth)
{
    return encodeWith(path, encoderCommand, sampleRate, channels, 24, QStringList{QString::number(seconds)} + synth);
}

QByteArray quietWithABurst(double seconds, double quietDb, double burstDb, int rate, bool squareBurst)
{
    const int frames = int(seconds * rate);
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        const bool burst = qAbs(i - frames / 2) < rate / 1000;
        const double level = std::pow(10.0, (burst ? burstDb : quietDb) / 20);
        const double wave = std::sin(2 * M_PI * 1000 * i / rate);
        const auto sample = qint16(qRound(32767 * level * (burst && squareBurst ? (wave < 0 ? -1.0 : 1.0) : wave)));
        for (int channel = 0; channel < 2; ++channel)
            data.append(reinterpret_cast<const char*>(&sample), 2);
    }
    const auto le = [](quint32 value, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out.append(char(value >> (8 * i)));
        return out;
    };
    return "RIFF" + le(36 + data.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(rate, 4) + le(rate * 4, 4)
         + le(4, 2) + le(16, 2) + "data" + le(data.size(), 4) + data;
}

namespace {

// Starts at the highest byte and shifts it up: 44 AC 00 00 gives 0xAC44, which is 44100. The bytes
// from `at` to `at + size` must exist.
quint32 little(const QByteArray& bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

}  // namespace

Wav readWav(const QString& path)
{
    Wav wav;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return wav;
    const QByteArray bytes = file.readAll();
    // Finding "WAVE" at byte 8 proves that there are at least 12 bytes, so the size at byte 4 can
    // be read after it. That size leaves out the first 8 bytes of the file.
    if (!bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE" || little(bytes, 4, 4) != quint32(bytes.size() - 8))
        return wav;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = little(bytes, at + 4, 4);
        if (id == "fmt ") {
            wav.format = int(little(bytes, at + 8, 2));
            wav.channels = int(little(bytes, at + 10, 2));
            wav.rate = int(little(bytes, at + 12, 4));
            wav.bits = int(little(bytes, at + 22, 2));
        } else if (id == "data") {
            wav.data = bytes.mid(at + 8, size);
            // mid() stops at the end of the file, so a data chunk cut short comes out smaller than
            // its stated size. Without a data chunk `valid` stays false.
            wav.valid = wav.data.size() == qsizetype(size);
        }
        // Chunks are padded to an even length that their size does not show: a size of 5 moves on
        // by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return wav;
}

int runInChild(const std::function<int()>& check)
{
    int channel[2];
    if (::pipe(channel) != 0)
        qFatal("pipe failed");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The result travels through the pipe since an exit status keeps only 8 bits. _exit() then
        // skips the exit handlers and static destructors that the child inherited from the test.
        const int result = check();
        (void)!::write(channel[1], &result, sizeof result);
        ::_exit(0);
    }
    ::close(channel[1]);
    int result = -1000;
    // The parent has closed its own writing end, so a child that dies without writing gives end of
    // file here instead of a read that never returns.
    if (::read(channel[0], &result, sizeof result) != sizeof result)
        result = -1000;
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return result;
}

int runUnprivileged(const std::function<int()>& check)
{
    if (::geteuid() != 0)
        return check();
    return runInChild([&check] {
        constexpr uid_t Nobody = 65534;
        // The group goes first: once the user is no longer root, setgid() would be refused. Root
        // cannot be regained after setuid(), which is why this runs in a child.
        return ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0 ? check() : -1000;
    });
}

QString privateDesktopFolders()
{
    // Static, so the folder lasts until the process exits and repeated calls give the same one.
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    return home.path();
}

// Changes only the effective ids. The real user stays root, which lets the destructor switch back,
// unlike the setuid() in runUnprivileged().
Unprivileged::Unprivileged()
{
    constexpr uid_t Nobody = 65534;
    if (::geteuid() == 0)
        active_ = ::setegid(Nobody) == 0 && ::seteuid(Nobody) == 0;
}

Unprivileged::~Unprivileged()
{
    // The reverse order of the constructor: the process must be root again before it may change
    // its group.
    if (active_)
        (void)!(::seteuid(0) == 0 && ::setegid(0) == 0);
}

}  // namespace Fixtures
