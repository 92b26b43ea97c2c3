#include "app/OptionsDialog.h"

#include "engine/WavFormatNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

OptionsDialog::OptionsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("optionsDialog"));
    setWindowTitle(tr("Options"));

    formatBox = new QComboBox(this);
    formatBox->setObjectName(QStringLiteral("formatBox"));
    for (uint32_t format = 0; format < WavFormatCount; ++format)
        formatBox->addItem(WavFormatNames::label(WavFormat(format)));
    formatBox->setAccessibleDescription(tr("The sample rate, sample size and channels of the WAV files"));
    copyTagsBox = new QCheckBox(tr("&Copy tags into the WAV files"), this);
    copyTagsBox->setObjectName(QStringLiteral("copyTagsBox"));
    includeSubfoldersBox = new QCheckBox(tr("Include &subfolders when adding a folder"), this);
    includeSubfoldersBox->setObjectName(QStringLiteral("includeSubfoldersBox"));
    keepFolderStructureBox = new QCheckBox(tr("&Keep the folder structure below the output folder"), this);
    keepFolderStructureBox->setObjectName(QStringLiteral("keepFolderStructureBox"));

    auto* wavFiles = new QGroupBox(tr("WAV Files"), this);
    auto* wavLayout = new QFormLayout(wavFiles);
    auto* formatLabel = new QLabel(tr("&Format:"), wavFiles);
    formatLabel->setBuddy(formatBox);
    wavLayout->addRow(formatLabel, formatBox);
    wavLayout->addRow(copyTagsBox);
    auto* folders = new QGroupBox(tr("Folders"), this);
    auto* folderLayout = new QVBoxLayout(folders);
    folderLayout->addWidget(includeSubfoldersBox);
    folderLayout->addWidget(keepFolderStructureBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("optionsButtons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wavFiles);
    layout->addWidget(folders);
    layout->addWidget(buttons);
}

void OptionsDialog::fill(const DecodeOptions& options)
{
    formatBox->setCurrentIndex(int(options.format));
    copyTagsBox->setChecked(options.copyTags);
    includeSubfoldersBox->setChecked(options.includeSubfolders);
    keepFolderStructureBox->setChecked(options.keepFolderStructure);
}

DecodeOptions OptionsDialog::chosen() const
{
    return {WavFormat(formatBox->currentIndex()), copyTagsBox->isChecked(), includeSubfoldersBox->isChecked(),
            keepFolderStructureBox->isChecked()};
}
