#pragma once
// The "File Information" dialog: one song's ID3v1 tag for editing on the Standard tab, its MPEG header data on
// the Information tab.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TfrmProps : public QDialog {
    Q_OBJECT

public:
    explicit TfrmProps(QWidget* parent = nullptr);

    QString SongFile;

    QTabWidget* pgTabs = nullptr;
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
};
