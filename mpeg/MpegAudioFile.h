#pragma once
// What the program knows about one MPEG audio file: the first usable frame header (found by a byte-wise search
// and confirmed by the header one frame later), the playing time (from the bit rate, or from a Xing header),
// the file's size and last-write stamp, and its ID3v1 tag, which it can also write back and cut off. It
// coordinates the readers of the structures on disk (FrameHeader, XingHeader, Id3v1Tag). A file without an
// ID3v1 tag but with a leading ID3v2 tag, or whose ID3v1 title may be cut, takes its title from that tag (read with
// TagLib).
#include "mpeg/AudioData.h"
#include "mpeg/FileStatus.h"
#include "mpeg/FrameHeader.h"
#include "mpeg/Id3v1Tag.h"
#include "mpeg/Id3v2Edit.h"

#include <QCoreApplication>
#include <QString>
#include <QTime>

#include <functional>
#include <utility>

class BinaryFile;

class MpegAudioFile {
public:
    // What the owner of a read is asked and told. `onError`: after every failed read, with the record as the
    // read left it; Retry repeats the read, any other answer gives the read up (Cancelled). `onProgress`: now and
    // then during a long header search, so that the owner can give a read up at once (by throwing). Both may be
    // empty.
    using ReadErrorHandler = std::function<ReadAnswer(const AudioData&, const FileStatus&)>;
    struct ReadHooks {
        ReadErrorHandler onError;
        std::function<void()> onProgress;
    };

    MpegAudioFile() = default;
    explicit MpegAudioFile(ReadHooks hooks) : hooks_(std::move(hooks)) {}

    QString fileName() const { return data_.fileName; }
    // Stores the path; reads the file when AutoLoad is set (the result is dropped: judge by IsValid).
    void setFileName(const QString& fileName);
    FileStatus readData();

    // Decodes a 32-bit frame header into the header fields; true when the record is then valid.
    bool decodeHeader(quint32 header);
    bool isValid() const;

    // The ID3v2 tag's title where it was read, else the ID3v1 tag's; without either, the unknown title.
    QString title() const;
    // The title of the file's leading ID3v2 tag, read when the file has no ID3v1 tag or the ID3v1 tag's title may
    // not be whole (30 characters, or "?" for characters Latin-1 cannot hold); empty otherwise.
    QString id3v2Title() const { return id3v2Title_; }
    QString artist() const;
    QTime durationTime() const;
    QString modeText() const;
    // The version as people write it: "1", "2" or "2.5".
    QString versionText() const;
    // The bit rate with its unit ("128 kbit"), or "VBR" for a file with a Xing header.
    QString bitRateText(QStringView unit) const;

    // ID3v1 tag.
    bool isTagged() const;
    void setTitle(const QString& text);
    void setArtist(const QString& text);
    void setAlbum(const QString& text);
    void setComment(const QString& text);
    void setYear(const QString& text);
    void setGenreNr(quint8 genre) { data_.genreNr = genre; }
    // Both end with a fresh read of the file (WriteTag's asks nobody anything). NotMpeg when there is no file;
    // a failed WriteTag leaves the file as it was. `id3v2`: the fields that also go into the file's ID3v2 tag,
    // where it has one (or is to be given one).
    FileStatus writeTag(const Id3v2Edit& id3v2 = {});
    FileStatus removeTag();

    const AudioData& data() const { return data_; }
    quint16 duration() const { return data_.duration; }
    qint64 length() const { return data_.length; }
    quint8 version() const { return data_.version; }
    quint8 layerNr() const { return data_.layerNr; }
    qint32 sampleRate() const { return data_.sampleRate; }
    qint32 bitRate() const { return data_.bitRate; }
    quint8 mode() const { return data_.mode; }
    // 1 for single-channel songs, else 2 (dual-channel decodes to two channels too).
    int channels() const { return data_.mode == 3 ? 1 : 2; }
    bool copyright() const { return data_.copyright; }
    bool original() const { return data_.original; }
    bool errorProt() const { return data_.errorProt; }
    bool padding() const { return data_.padding; }
    quint16 frameLength() const { return data_.frameLength; }
    QString year() const { return data_.year; }
    QString album() const { return data_.album; }
    QString comment() const { return data_.comment; }
    quint8 genreNr() const { return data_.genreNr; }
    quint8 track() const { return data_.track; }
    qint32 fileDate() const { return data_.fileDate; }

    QString unknownArtist() const { return unknownArtist_; }
    void setUnknownArtist(const QString& text);
    QString unknownTitle() const { return unknownTitle_; }
    void setUnknownTitle(const QString& text);
    bool autoLoad() const { return autoLoad_; }
    void setAutoLoad(bool autoLoad) { autoLoad_ = autoLoad; }

    const ReadHooks& hooks() const { return hooks_; }
    void setHooks(const ReadHooks& hooks) { hooks_ = hooks; }

private:
    struct FileFacts {
        QString fileName;
        qint32 fileDate = 0;
        qint64 length = 0;
    };

    void resetData();
    void reject(const FileFacts& facts);
    FileStatus readAttempt(const QString& rememberedName);
    FileStatus searchHeader(BinaryFile& file, const FileFacts& facts);
    qint64 nextSyncCandidateEnd(BinaryFile& file, qint64 pos) const;
    bool readXingHeader(BinaryFile& file, qint64 frameStart);
    bool readId3v1Tag(BinaryFile& file);
    Id3v1Tag id3v1TagOfData() const;
    void readId3v2Title();

    AudioData data_;
    FrameHeader header_;  // the header decoded last
    qint64 audioStart_ = 0;  // behind a leading ID3v2 tag: the bytes that count in a playing time
    QString id3v2Title_;
    // In the user's language, where the program has a translation.
    QString unknownArtist_ = QCoreApplication::translate("MpegAudioFile", "Unknown Artist");
    QString unknownTitle_ = QCoreApplication::translate("MpegAudioFile", "Unknown Title");
    bool autoLoad_ = true;
    ReadHooks hooks_;
};
