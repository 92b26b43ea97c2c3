#pragma once
// Test files made in code: frame headers, streams of frames, ID3v1 tags, and small real MP3 files made by an
// encoder.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace Fixtures {

// A frame header as its four bytes, most significant first.
QByteArray header(quint32 word);
// `count` frames of `frameLength` bytes that each start with the header `first` and are zero behind it.
QByteArray frames(quint32 first, int frameLength, int count);
// A Xing frame: the header `first`, the Xing block at `offset` with `flags` and the given frame count (and the other
// fields its flags announce), padded with zeros to `frameLength`.
QByteArray xingFrame(quint32 first, int frameLength, int offset, quint32 flags, quint32 frameCount);
// A stream a reader takes for `seconds` of MPEG-1 layer III at 44100 Hz: a Xing frame with the frame count
// for that playing time, and a few frames behind it.
QByteArray streamOfSeconds(int seconds);
// A 128-byte ID3v1 tag from raw fields; each is cut or padded with zero bytes to its width.
QByteArray id3v1(const QByteArray& title, const QByteArray& artist = {}, const QByteArray& album = {},
                 const QByteArray& year = {}, const QByteArray& comment = {}, quint8 track = 0, quint8 genre = 0);

// ID3v2 (2.3 or 2.4) frames and tags, sizes written as the version wants them: a frame of `id` holding `data`
// with the given flag bytes; chapter frames (CHAP, or CTOC with one entry) each holding the next, `depth` deep,
// around `inner`; a compressed frame holding `data` packed with zlib, its unpacked size given as `claimed`
// (-1: the true size); a tag of the frames.
QByteArray id3v2Frame(const QByteArray& id, const QByteArray& data, int version, quint16 flags = 0);
QByteArray id3v2NestedChapters(const QByteArray& id, int depth, const QByteArray& inner, int version);
QByteArray id3v2CompressedFrame(const QByteArray& id, const QByteArray& data, int version, qint64 claimed = -1);
QByteArray id3v2Tag(const QByteArray& frames, int version);

// Writes bytes to path (creating or replacing the file) and returns the path.
QString writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
// Writes bytes to a file in `folder` whose name on disk is `name`, bytes that need not be UTF-8; returns the
// file's path as bytes.
QByteArray writeFileNamed(const QString& folder, const QByteArray& name, const QByteArray& bytes);

// A temporary folder that also goes when it holds names that are not UTF-8, which QTemporaryDir cannot list.
class ByteNamedDir : public QTemporaryDir {
public:
    ~ByteNamedDir();
};

// Encodes `seconds` of a tone of `hertz` (0: silence) into an MP3 file with sox and the encoder given (for
// example {"lame", "-b", "128"} or {"twolame", "-b", "192"}); the encoder's own arguments come before input and
// output. Fails the calling test when the encoder does not run.
bool encode(const QString& path, const QStringList& encoderCommand, int sampleRate, int channels, double seconds,
            int hertz = 440);
// The same from a 24-bit recording of what sox's `synth SECONDS` makes of `synth` (its sound and any effects after
// it): {"sine", "1000", "vol", "-100dB"} keeps a tone far below 16 bits' last step.
bool encodeSynth(const QString& path, const QStringList& encoderCommand, int sampleRate, int channels, double seconds,
                 const QStringList& synth);
// A 16-bit stereo WAV file of `seconds` of a 1 kHz sine at `quietDb`, with a burst of 2 ms at `burstDb` in its
// middle (a sine, or a square wave, whose edges a rate change takes past its peak): quiet as a whole (too short to
// count much in its loudness), loud at its peak.
QByteArray quietWithABurst(double seconds, double quietDb, double burstDb, int rate = 44100, bool squareBurst = false);

// What a program said and how it ended: its exit code, or -1 when it crashed or did not end within two minutes.
struct Run {
    int exitCode = -1;
    QString output;  // standard output
    QString errors;  // standard error
};
Run run(const QString& program, const QStringList& arguments, const QString& workingFolder = {});
// A file's integrated loudness in LUFS, and its true peak in dBTP (oversampled to 192 kHz), as ffmpeg's ebur128
// filter measures them; NaN where it cannot.
double lufsOf(const QString& path);
double truePeakOf(const QString& path);

// The files in `folder` and its subfolders, by their paths from it, sorted.
QStringList filesBelow(const QString& folder);

// A WAV file's format and sample data; `valid` when its RIFF and data sizes match the file.
struct Wav {
    bool valid = false;
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    QByteArray data;
};
Wav readWav(const QString& path);

// Runs `check` in a child process (whose limits and rights a test may change) and returns what it returned, or
// -1000 when it returned nothing.
int runInChild(const std::function<int()>& check);
// Runs `check` where a read-only file cannot be opened for writing: directly for an ordinary user, in a child
// process with the rights of "nobody" for root. Returns what `check` returned.
int runUnprivileged(const std::function<int()>& check);

// Points the user's configuration and data folders ($XDG_CONFIG_HOME, $XDG_DATA_HOME) at fresh folders of the
// process's own, so that nothing the program writes there reaches the real ones. Returns their parent.
QString privateDesktopFolders();

// While it lives, the process touches files with the rights of "nobody" when it runs as root, so that files
// without read or write rights are refused as they are to a user; for other users it changes nothing.
class Unprivileged {
public:
    Unprivileged();
    ~Unprivileged();
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    bool active_ = false;
};

}  // namespace Fixtures
