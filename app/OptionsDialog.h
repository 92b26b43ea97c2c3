#pragma once
// Tools > Options: the WAV files' format, the tags, and the folder choices of decoding, shown as they are and
// handed back when the user confirms them.
#include "session/DecodeOptions.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    explicit OptionsDialog(QWidget* parent = nullptr);

    // Sets the controls to `options` (before the dialog is shown); Chosen reads them back.
    void fill(const DecodeOptions& options);
    DecodeOptions chosen() const;

    QComboBox* formatBox = nullptr;
    QCheckBox* copyTagsBox = nullptr;
    QCheckBox* includeSubfoldersBox = nullptr;
    QCheckBox* keepFolderStructureBox = nullptr;
};
