#pragma once
// What the program knows about one MPEG audio file: the first usable frame header (found by a byte-wise search
// and confirmed by the header one frame later), the playing time (from the bit rate, or from a Xing header),
// the file's size and last-write stamp, and its ID3v1 tag, which it can also write back and cut off.
// Reads report result codes: 0 success, -1 failure, the system's error code when the file cannot be opened.
#include "mpeg/AudioData.h"

#include <QString>
#include <QTime>

#include <functional>

class BinaryFile;

class MpegAudioFile {
public:
    // Asked after every failed read with the record as the read left it; 4 (Retry) repeats the read, any
    // other answer becomes the read's result.
    using ReadErrorHandler = std::function<quint16(const AudioData&)>;
    static constexpr quint16 AnswerCancel = 2;
    static constexpr quint16 AnswerRetry = 4;

    // The handler new objects start with; the program installs its message box at start-up.
    static void SetDefaultOnReadError(ReadErrorHandler handler);
    static ReadErrorHandler DefaultOnReadError();

    MpegAudioFile();

    QString FileName() const { return data_.FileName; }
    // Stores the path; reads the file when AutoLoad is set (the result is dropped: judge by IsValid).
    void SetFileName(const QString& fileName);
    qint32 ReadData();

    // Decodes a 32-bit frame header into the header fields; true when the record is then valid.
    bool DecodeHeader(quint32 header);
    bool IsValid() const;

    QString Title() const;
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
    // Both end with a fresh read of the file (WriteTag's without OnReadError). 0, -1 when there is no file, or
    // the system's error code; a failed WriteTag leaves the file as it was.
    qint32 WriteTag();
    qint32 RemoveTag();
    // Cuts a fixed-width tag text at its first NUL and drops trailing blanks and NULs.
    static QString TrimTagText(const QString& text);

    const AudioData& Data() const { return data_; }
    quint16 Duration() const { return data_.Duration; }
    qint64 Length() const { return data_.Length; }
    quint8 Version() const { return data_.Version; }
    quint8 LayerNr() const { return data_.LayerNr; }
    qint32 SampleRate() const { return data_.SampleRate; }
    qint32 BitRate() const { return data_.BitRate; }
    quint8 Mode() const { return data_.Mode; }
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

    ReadErrorHandler OnReadError;

private:
    struct FileFacts {
        QString fileName;
        qint32 fileDate = 0;
        qint64 length = 0;
    };

    void ResetData();
    void Reject(const FileFacts& facts);
    qint32 ReadAttempt(const QString& rememberedName);
    qint32 SearchHeader(BinaryFile& file, const FileFacts& facts);
    qint64 NextSyncCandidateEnd(BinaryFile& file, qint64 pos) const;
    bool ReadXingHeader(BinaryFile& file, qint64 frameStart);
    bool ReadId3v1Tag(BinaryFile& file);
    qint32 StoreTag(const QByteArray& tag);

    AudioData data_;
    qint64 audioStart_ = 0;  // behind a leading ID3v2 tag: the bytes that count in a playing time
    QString unknownArtist_ = QStringLiteral("Unknown Artist");
    QString unknownTitle_ = QStringLiteral("Unknown Title");
    bool autoLoad_ = true;
};
