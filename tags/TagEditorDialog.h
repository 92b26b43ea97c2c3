#pragma once
// The "File Information" dialog: one song's tags for editing on the Standard tab (each field from its ID3v2 tag
// where it has one, else from its ID3v1 tag), its MPEG header data on the Information tab. It reads the song when
// shown and on Save writes the ID3v1 tag, and the fields the user changed into the ID3v2 tag (which a song gets
// for text that its ID3v1 tag cannot hold); a save that fails is reported and leaves the file as it was.
#include "mpeg/MpegAudioFile.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TagEditorDialog : public QDialog {
    Q_OBJECT

public:
    // `readHooks`: how the song's read asks and keeps the window painted.
    explicit TagEditorDialog(MpegAudioFile::ReadHooks readHooks = {}, QWidget* parent = nullptr);
    ~TagEditorDialog() override;

    // The index in genreCombo of the first item carrying the genre code, -1 when none does.
    int genreIndex(int code) const;
    // A text as the tag will hold it: every character that Latin-1 cannot hold becomes "?".
    static QString latin1Text(const QString& text);

    QString songFile;
    // The reader of the song shown; none while the dialog is hidden.
    std::unique_ptr<MpegAudioFile> song;

    QTabWidget* tabs = nullptr;
    QWidget* standardPage = nullptr;
    QPlainTextEdit* fileNameView = nullptr;
    QLineEdit* titleEdit = nullptr;
    QLineEdit* artistEdit = nullptr;
    QLineEdit* albumEdit = nullptr;
    QLineEdit* yearEdit = nullptr;
    QComboBox* genreCombo = nullptr;
    QLineEdit* commentEdit = nullptr;
    QPlainTextEdit* informationView = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* cancelButton = nullptr;

signals:
    // A save wrote the song's tag: the song as read before and after it, so that its row can follow.
    void tagSaved(const MpegAudioFile& before, const MpegAudioFile& after);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fillGenres();
    void showSong();
    // False when the user went back to the fields instead.
    bool save();
    Id3v2Edit changedFields() const;

    MpegAudioFile::ReadHooks readHooks_;
    // The fields as shown, to tell which ones the user changed.
    struct Shown {
        QString title;
        QString artist;
        QString album;
        QString year;
        QString comment;
        int genre = -1;
    } shown_;
};
