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

    QString FileName() const { return data_.FileName; }
    // Stores the path; reads the file when AutoLoad is set (the result is dropped: judge by IsValid).
    void SetFileName(const QString& fileName);
    FileStatus ReadData();

    // Decodes a 32-bit frame header into the header fields; true when the record is then valid.
    bool DecodeHeader(quint32 header);
    bool IsValid() const;

    // The ID3v2 tag's title where it was read, else the ID3v1 tag's; without either, the unknown title.
    QString Title() const;
    // The title of the file's leading ID3v2 tag, read when the file has no ID3v1 tag or the ID3v1 tag's title may
    // not be whole (30 characters, or "?" for characters Latin-1 cannot hold); empty otherwise.
    QString Id3v2Title() const { return id3v2Title_; }
    QString Artist() const;
    QTime DurationTime() const;
    QString ModeText() const;
    // The version as people write it: "1", "2" or "2.5".
    QString VersionText() const;
    // The bit rate with its unit ("128 kbit"), or "VBR" for a file with a Xing header.
    QString BitRateText(QStringView unit) const;

    // ID3v1 tag.
    bool IsTagged() const;
    void SetTitle(const QString& text);
    void SetArtist(const QString& text);
    void SetAlbum(const QString& text);
    void SetComment(const QString& text);
    void SetYear(const QString& text);
    void SetGenreNr(quint8 genre) { data_.GenreNr = genre; }
    // Both end with a fresh read of the file (WriteTag's asks nobody anything). NotMpeg when there is no file;
    // a failed WriteTag leaves the file as it was. `id3v2`: the fields that also go into the file's ID3v2 tag,
    // where it has one (or is to be given one).
    FileStatus WriteTag(const Id3v2Edit& id3v2 = {});
    FileStatus RemoveTag();

    const AudioData& Data() const { return data_; }
    quint16 Duration() const { return data_.Duration; }
    qint64 Length() const { return data_.Length; }
    quint8 Version() const { return data_.Version; }
    quint8 LayerNr() const { return data_.LayerNr; }
    qint32 SampleRate() const { return data_.SampleRate; }
    qint32 BitRate() const { return data_.BitRate; }
    quint8 Mode() const { return data_.Mode; }
    // 1 for single-channel songs, else 2 (dual-channel decodes to two channels too).
    int Channels() const { return data_.Mode == 3 ? 1 : 2; }
    bool Copyright() const { return data_.Copyright; }
    bool Original() const { return data_.Original; }
    bool ErrorProt() const { return data_.ErrorProt; }
    bool Padding() const { return data_.Padding; }
    quint16 FrameLength() const { return data_.FrameLength; }
    QString Year() const { return data_.Year; }
    QString Album() const { return data_.Album; }
    QString Comment() const { return data_.Comment; }
    quint8 GenreNr() const { return data_.GenreNr; }
    quint8 Track() const { return data_.Track; }
    qint32 FileDate() const { return data_.FileDate; }

    QString UnknownArtist() const { return unknownArtist_; }
    void SetUnknownArtist(const QString& text);
    QString UnknownTitle() const { return unknownTitle_; }
    void SetUnknownTitle(const QString& text);
    bool AutoLoad() const { return autoLoad_; }
    void SetAutoLoad(bool autoLoad) { autoLoad_ = autoLoad; }

    const ReadHooks& Hooks() const { return hooks_; }
    void SetHooks(const ReadHooks& hooks) { hooks_ = hooks; }

private:
    struct FileFacts {
        QString fileName;
        qint32 fileDate = 0;
        qint64 length = 0;
    };

    void ResetData();
    void Reject(const FileFacts& facts);
    FileStatus ReadAttempt(const QString& rememberedName);
    FileStatus SearchHeader(BinaryFile& file, const FileFacts& facts);
    qint64 NextSyncCandidateEnd(BinaryFile& file, qint64 pos) const;
    bool ReadXingHeader(BinaryFile& file, qint64 frameStart);
    bool ReadId3v1Tag(BinaryFile& file);
    Id3v1Tag Id3v1TagOfData() const;
    void ReadId3v2Title();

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
