#pragma once
// The "File Information" dialog: one song's ID3v1 tag for editing on the Standard tab, its MPEG header data on
// the Information tab. It reads the song when shown and writes the tag on Save; a save that fails is reported
// and leaves the file as it was.
#include <QDialog>

#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TMPEGAudio;

class TfrmProps : public QDialog {
    Q_OBJECT

public:
    explicit TfrmProps(QWidget* parent = nullptr);
    ~TfrmProps() override;

    // The index in cbGenres of the first item carrying the genre code, -1 when none does.
    int FindGenreIndex(int code) const;
    // A text as the tag will hold it: every character that Latin-1 cannot hold becomes "?".
    static QString Latin1Text(const QString& text);

    QString SongFile;
    // The reader of the song shown; none while the dialog is hidden.
    std::unique_ptr<TMPEGAudio> MPEGAudio;

    QTabWidget* pgTabs = nullptr;
    QWidget* pgStandard = nullptr;
    QPlainTextEdit* lblFilename = nullptr;
    QLineEdit* edTitle = nullptr;
    QLineEdit* edArtist = nullptr;
    QLineEdit* edAlbum = nullptr;
    QLineEdit* edYear = nullptr;
    QComboBox* cbGenres = nullptr;
    QLineEdit* edComment = nullptr;
    QPlainTextEdit* mmInfo = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

signals:
    // A save wrote the song's tag: the song as read before and after it, so that its row can follow.
    void TagSaved(const TMPEGAudio& before, const TMPEGAudio& after);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void btnSaveClick();
};
