// tunmill-info FILE...: prints what the MPEG reader finds in each file as one JSON object per line.
#include "mpeg/MpegAudioFile.h"
#include "platform/core/NativePath.h"

#include <QStringList>

#include <cstdio>

namespace {

const char* const Usage = R"(Usage: tunmill-info FILE...

Reads each FILE as an MPEG audio file (first frame header, playing time, ID3v1 tag)
and prints one JSON object per line, also for files that cannot be read. Keys, in order:

  TagId, Title, Artist, Album, Year, Comment   texts: the raw tag bytes read as Latin-1
  GenreNr, Track                               tag genre code and track number
  Duration                                     playing time in seconds
  Length                                       file size in bytes
  Version                                      0 none, 1 MPEG-1, 2 MPEG-2, 3 MPEG-2.5
  LayerNr, SampleRate, BitRate                 BitRate in kbit/s, -1 for a Xing (VBR) file
  Mode                                         0 Stereo, 1 Joint-Stereo, 2 Dual-Channel, 3 Single-Channel
  Copyright, Original, ErrorProt, Padding      header flags (true/false)
  FrameLength                                  bytes of the first frame (average for a Xing file)
  FileName                                     the full path; a byte of the name that is not
                                               UTF-8 is written as \udc80..\udcff (0x80..0xFF)
  FileDate                                     last write in DOS date-time form (local time)
  Result                                       0 read, -1 no usable header or file too short for it,
                                               or the system's error code when the file cannot be opened
  IsValid                                      whether the file holds a usable, confirmed MPEG audio header

A read error is not retried and shows no message. The exit status is 0 when every
file is valid, 1 otherwise, 2 for wrong usage.
)";

// Goes through the text one UTF-16 unit at a time and returns it with its quotes, so an empty text
// gives just the two quotes. Other characters, also those beyond ASCII, pass unchanged and become
// UTF-8 when main writes the line.
QString jsonString(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QLatin1StringView("\\\""); break;
        case '\\': out += QLatin1StringView("\\\\"); break;
        case '\n': out += QLatin1StringView("\\n"); break;
        case '\r': out += QLatin1StringView("\\r"); break;
        case '\t': out += QLatin1StringView("\\t"); break;
        default:
            // Surrogates as escapes: a byte of a name that is not UTF-8 is a lone one (\udc80..\udcff).
            if (c.unicode() < 0x20 || c.isSurrogate())
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

// Keys appear in the order of the add calls, unescaped and with no check for duplicates. A plain
// int would match the qint64 and bool overloads equally well and not compile, hence the casts in
// describe.
class JsonLine {
public:
    JsonLine& add(const char* key, const QString& text) { return raw(key, jsonString(text)); }
    JsonLine& add(const char* key, qint64 number) { return raw(key, QString::number(number)); }
    JsonLine& add(const char* key, bool flag) { return raw(key, flag ? QStringLiteral("true") : QStringLiteral("false")); }
    QString text() const { return line_ + u'}'; }

private:
    JsonLine& raw(const char* key, const QString& value)
    {
        // An empty line_ marks the first key, which brings the opening brace; later ones bring a
        // comma. Track 5, then Padding true, give {"Track":5,"Padding":true and text() closes a
        // copy of it.
        line_ += (line_.isEmpty() ? QStringLiteral("{\"") : QStringLiteral(",\"")) + QLatin1StringView(key)
            + QStringLiteral("\":") + value;
        return *this;
    }
    QString line_;
};

// The read's result as a number: 0 read, -1 no file or no MPEG audio, else the system's error code.
qint64 resultCode(const FileStatus& result)
{
    switch (result.type()) {
    case FileStatus::Kind::Done:
        return 0;
    case FileStatus::Kind::SystemError:
        return result.systemCode();
    default:
        return -1;
    }
}

QString describe(MpegAudioFile& audio, const FileStatus& result)
{
    const AudioData& d = audio.data();
    return JsonLine()
        .add("TagId", d.tagId).add("Title", d.title).add("Artist", d.artist).add("Album", d.album)
        .add("Year", d.year).add("Comment", d.comment)
        .add("GenreNr", qint64(d.genreNr)).add("Track", qint64(d.track)).add("Duration", qint64(d.duration))
        .add("Length", d.length).add("Version", qint64(d.version)).add("LayerNr", qint64(d.layerNr))
        .add("SampleRate", qint64(d.sampleRate)).add("BitRate", qint64(d.bitRate)).add("Mode", qint64(d.mode))
        .add("Copyright", d.copyright).add("Original", d.original).add("ErrorProt", d.errorProt)
        .add("Padding", d.padding).add("FrameLength", qint64(d.frameLength)).add("FileName", d.fileName)
        .add("FileDate", qint64(d.fileDate)).add("Result", resultCode(result)).add("IsValid", audio.isValid())
        .text();
}

}  // namespace

int main(int argc, char* argv[])
{
    // No application object: nothing to pump while a file is searched.
    const QStringList arguments = NativePath::arguments(argc, argv);
    // Either help option counts wherever it stands among the arguments, and then no file is read.
    // A file really named -h can be given as ./-h.
    if (arguments.isEmpty() || arguments.contains(QLatin1StringView("--help")) || arguments.contains(QLatin1StringView("-h"))) {
        std::fputs(Usage, arguments.isEmpty() ? stderr : stdout);
        return arguments.isEmpty() ? 2 : 0;
    }

    bool allValid = true;
    for (const QString& path : arguments) {
        MpegAudioFile audio;
        // Set before the name, so that the explicit readData below is the read whose status is
        // reported.
        audio.setAutoLoad(false);
        audio.setFileName(path);
        const FileStatus result = audio.readData();
        // Once false it stays false, but the loop goes on: later files still get their line.
        allValid = allValid && audio.isValid();
        // puts ends the line, and line breaks inside texts are escaped, so each object keeps to
        // one line. A zero character is escaped as well and cannot cut the C string short.
        std::puts(describe(audio, result).toUtf8().constData());
    }
    return allValid ? 0 : 1;
}
