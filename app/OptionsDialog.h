#pragma once
// Tools > Options: the WAV files' format, the tags, their names, the volume, the folder choices of decoding and
// what a batch does for an audio CD, shown as
// they are and handed back when the user confirms them. The name pattern shows at once the name it gives a song
// of the list.
#include "session/DecodeOptions.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    explicit OptionsDialog(QWidget* parent = nullptr);

    // Sets the controls to `options` (before the dialog is shown); chosen() reads them back. `previewSong`: the
    // song whose name the pattern's preview shows, or none.
    void fill(const DecodeOptions& options, const QString& previewSong = {});
    DecodeOptions chosen() const;

    QComboBox* formatBox = nullptr;
    QLabel* formatPurpose = nullptr;  // what the format chosen is for
    // A custom format (the last of the format list): its rate, channels and samples.
    QComboBox* customRateBox = nullptr;
    QComboBox* customChannelsBox = nullptr;
    QComboBox* customSamplesBox = nullptr;
    QCheckBox* copyTagsBox = nullptr;
    QCheckBox* includeSubfoldersBox = nullptr;
    QCheckBox* keepFolderStructureBox = nullptr;
    QLineEdit* namePatternEdit = nullptr;
    QCheckBox* namesForDevicesBox = nullptr;
    QLabel* namePreview = nullptr;
    QComboBox* discBox = nullptr;  // the CD's length, for the Audio CD format
    QCheckBox* cueSheetBox = nullptr;
    QCheckBox* cdSectorsBox = nullptr;  // for the Audio CD format
    QComboBox* shortTracksBox = nullptr;  // songs under 4 seconds, with a cue sheet: padded or joined
    QComboBox* loudnessBox = nullptr;   // equal loudness: none, by song, by album
    QComboBox* loudnessTargetBox = nullptr;  // the loudness it brings them to (a target's name as its data)
    QComboBox* peaksBox = nullptr;           // peaks over the true-peak ceiling: the gain lowered, or limited
    QCheckBox* broadcastChunkBox = nullptr;  // a bext chunk in every WAV file

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPreview();
    void fitLabels();
    void followFormat();
    WavFormat chosenFormat() const;

    QFormLayout* wavLayout_ = nullptr;
    QWidget* customRow_ = nullptr;

    QDialogButtonBox* buttons_ = nullptr;
    QString previewSong_;
};
