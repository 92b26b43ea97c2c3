#include "app/OptionsDialog.h"

#include "engine/WavFormatNames.h"
#include "session/AudioCd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

OptionsDialog::OptionsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("optionsDialog"));
    setWindowTitle(tr("Options"));

    formatBox = new QComboBox(this);
    formatBox->setObjectName(QStringLiteral("formatBox"));
    for (uint32_t format = 0; format < WavFormatCount; ++format)
        formatBox->addItem(WavFormatNames::label(WavFormat(format)));
    formatBox->addItem(tr("Custom"));  // its rate, channels and samples in the row below
    formatBox->setAccessibleDescription(tr("The sample rate, sample size and channels of the WAV files"));
    customRow_ = new QWidget(this);
    customRateBox = new QComboBox(customRow_);
    customRateBox->setObjectName(QStringLiteral("customRateBox"));
    customRateBox->addItem(tr("Song's rate"), 0);
    for (const int rate : {8000, 11025, 16000, 22050, 24000, 32000, 44100, 48000, 88200, 96000, 176400, 192000})
        customRateBox->addItem(tr("%1 Hz").arg(QLocale().toString(rate)), rate);
    customRateBox->setAccessibleDescription(tr("The custom format's sample rate"));
    customChannelsBox = new QComboBox(customRow_);
    customChannelsBox->setObjectName(QStringLiteral("customChannelsBox"));
    customChannelsBox->addItems({tr("Song's channels"), tr("One channel (mono)"), tr("Two channels (stereo)")});
    customChannelsBox->setAccessibleDescription(tr("The custom format's channels"));
    customSamplesBox = new QComboBox(customRow_);
    customSamplesBox->setObjectName(QStringLiteral("customSamplesBox"));
    for (const int encoding : CustomEncodings)
        customSamplesBox->addItem(WavFormatNames::sampleLabel(encoding), encoding);
    customSamplesBox->setAccessibleDescription(tr("The custom format's samples"));
    auto* customLayout = new QHBoxLayout(customRow_);
    customLayout->setContentsMargins(0, 0, 0, 0);
    customLayout->addWidget(customRateBox);
    customLayout->addWidget(customChannelsBox);
    customLayout->addWidget(customSamplesBox);
    formatPurpose = new QLabel(this);
    formatPurpose->setObjectName(QStringLiteral("formatPurpose"));
    formatPurpose->setWordWrap(true);
    copyTagsBox = new QCheckBox(tr("&Copy tags into the WAV files"), this);
    copyTagsBox->setObjectName(QStringLiteral("copyTagsBox"));
    includeSubfoldersBox = new QCheckBox(tr("Include &subfolders when adding a folder"), this);
    includeSubfoldersBox->setObjectName(QStringLiteral("includeSubfoldersBox"));
    keepFolderStructureBox = new QCheckBox(tr("&Keep the folder structure below the output folder"), this);
    keepFolderStructureBox->setObjectName(QStringLiteral("keepFolderStructureBox"));
    namePatternEdit = new QLineEdit(this);
    namePatternEdit->setObjectName(QStringLiteral("namePatternEdit"));
    namePatternEdit->setToolTip(NamePattern::placeholders().join(u' '));
    namePatternEdit->setAccessibleDescription(tr("How the WAV files are named; a slash makes a folder"));
    namesForDevicesBox = new QCheckBox(tr("Names that &USB sticks and Windows accept"), this);
    namesForDevicesBox->setObjectName(QStringLiteral("namesForDevicesBox"));
    namePreview = new QLabel(this);
    namePreview->setObjectName(QStringLiteral("namePreview"));
    namePreview->setTextFormat(Qt::PlainText);
    namePreview->setWordWrap(true);
    discBox = new QComboBox(this);
    discBox->setObjectName(QStringLiteral("discBox"));
    for (const int minutes : AudioCd::DiscMinutes)
        discBox->addItem(tr("%1 minutes").arg(minutes), minutes);
    discBox->setAccessibleDescription(tr("The CD the songs are checked against before a batch in the Audio CD format"));
    cueSheetBox = new QCheckBox(tr("Write a cue s&heet for burning the WAV files"), this);
    cueSheetBox->setObjectName(QStringLiteral("cueSheetBox"));
    loudnessBox = new QComboBox(this);
    loudnessBox->setObjectName(QStringLiteral("loudnessBox"));
    loudnessBox->addItems({tr("As the songs are"), tr("Each song as loud as the others"), tr("Each album as loud as the others")});
    loudnessBox->setAccessibleDescription(tr("Brings the songs to one loudness (-18 LUFS) for players that ignore ReplayGain "
                                             "tags, never past full scale; an album keeps the differences between its songs"));
    shortTracksBox = new QComboBox(this);
    shortTracksBox->setObjectName(QStringLiteral("shortTracksBox"));
    shortTracksBox->addItems({tr("Padded with silence to 4 seconds"), tr("Joined to the next track")});
    shortTracksBox->setAccessibleDescription(tr("A CD track lasts 4 seconds at least: what the cue sheet makes of a shorter song"));
    connect(cueSheetBox, &QCheckBox::toggled, this, [this] { followFormat(); });
    loudnessTargetBox = new QComboBox(this);
    loudnessTargetBox->setObjectName(QStringLiteral("loudnessTargetBox"));
    loudnessTargetBox->addItem(tr("ReplayGain (-18 LUFS)"), QStringLiteral("replaygain"));
    loudnessTargetBox->addItem(tr("EBU R128, broadcast (-23 LUFS)"), QStringLiteral("ebu"));
    loudnessTargetBox->addItem(tr("ATSC A/85, US television (-24 LUFS)"), QStringLiteral("atsc"));
    loudnessTargetBox->addItem(tr("Podcasts (-16 LUFS, -19 in mono)"), QStringLiteral("podcast"));
    loudnessTargetBox->addItem(tr("Streaming services (-14 LUFS)"), QStringLiteral("streaming"));
    loudnessTargetBox->setAccessibleDescription(tr("The loudness equal loudness brings the songs to"));
    peaksBox = new QComboBox(this);
    peaksBox->setObjectName(QStringLiteral("peaksBox"));
    peaksBox->addItems({tr("Lower the gain (the song stays under the target)"), tr("Limit them (the song reaches the target)")});
    peaksBox->setAccessibleDescription(tr("What happens where the gain to the target would take a song's true peak past the "
                                          "ceiling (-1 dBTP; 0 dBTP for ReplayGain)"));
    connect(loudnessBox, &QComboBox::currentIndexChanged, this, [this] { followFormat(); });
    broadcastChunkBox = new QCheckBox(tr("&Broadcast Wave chunk (origin and loudness)"), this);
    broadcastChunkBox->setObjectName(QStringLiteral("broadcastChunkBox"));
    cdSectorsBox = new QCheckBox(tr("Whole CD sectors: &gapless tracks when burned"), this);
    cdSectorsBox->setObjectName(QStringLiteral("cdSectorsBox"));
    connect(formatBox, &QComboBox::currentIndexChanged, this, [this] {
        followFormat();
        showPreview();  // a destination's names may be plain letters
    });
    connect(namePatternEdit, &QLineEdit::textChanged, this, [this] { showPreview(); });
    connect(namesForDevicesBox, &QCheckBox::toggled, this, [this] { showPreview(); });

    // Two pages, so that the dialog stays low enough for a small screen at twice the scale.
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("optionsPages"));
    auto* wavPage = new QWidget(pages);
    auto* cdPage = new QWidget(pages);
    pages->addTab(wavPage, tr("WAV Files"));
    pages->addTab(cdPage, tr("Volume and Audio CD"));

    auto* wavFiles = new QWidget(wavPage);
    auto* wavLayout = wavLayout_ = new QFormLayout(wavFiles);
    auto* formatLabel = new QLabel(tr("&Format:"), wavFiles);
    formatLabel->setBuddy(formatBox);
    wavLayout->addRow(formatLabel, formatBox);
    wavLayout->addRow(QString(), formatPurpose);
    wavLayout->addRow(QString(), customRow_);  // in the purpose's place, for a custom format
    wavLayout->addRow(copyTagsBox);
    auto* nameLabel = new QLabel(tr("&Names:"), wavFiles);
    nameLabel->setBuddy(namePatternEdit);
    wavLayout->addRow(nameLabel, namePatternEdit);
    wavLayout->addRow(QString(), namePreview);
    wavLayout->addRow(namesForDevicesBox);
    auto* volume = new QGroupBox(tr("Volume"), cdPage);
    auto* volumeLayout = new QFormLayout(volume);
    auto* loudnessLabel = new QLabel(tr("L&oudness:"), volume);
    loudnessLabel->setBuddy(loudnessBox);
    volumeLayout->addRow(loudnessLabel, loudnessBox);
    auto* targetLabel = new QLabel(tr("Ta&rget:"), volume);
    targetLabel->setBuddy(loudnessTargetBox);
    volumeLayout->addRow(targetLabel, loudnessTargetBox);
    auto* peaksLabel = new QLabel(tr("&Peaks over the ceiling:"), volume);
    peaksLabel->setBuddy(peaksBox);
    volumeLayout->addRow(peaksLabel, peaksBox);
    volumeLayout->addRow(broadcastChunkBox);
    auto* audioCd = new QGroupBox(tr("Audio CD"), cdPage);
    auto* audioCdLayout = new QFormLayout(audioCd);
    auto* discLabel = new QLabel(tr("CD &length:"), audioCd);
    discLabel->setBuddy(discBox);
    audioCdLayout->addRow(discLabel, discBox);
    audioCdLayout->addRow(cdSectorsBox);
    audioCdLayout->addRow(cueSheetBox);
    auto* shortTracksLabel = new QLabel(tr("Songs under &4 seconds:"), audioCd);
    shortTracksLabel->setBuddy(shortTracksBox);
    audioCdLayout->addRow(shortTracksLabel, shortTracksBox);
    auto* folders = new QGroupBox(tr("Folders"), wavPage);
    auto* folderLayout = new QVBoxLayout(folders);
    folderLayout->addWidget(includeSubfoldersBox);
    folderLayout->addWidget(keepFolderStructureBox);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->setObjectName(QStringLiteral("optionsButtons"));
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* wavPageLayout = new QVBoxLayout(wavPage);
    wavPageLayout->addWidget(wavFiles);
    wavPageLayout->addWidget(folders);
    wavPageLayout->addStretch();
    auto* cdPageLayout = new QVBoxLayout(cdPage);
    cdPageLayout->addWidget(volume);
    cdPageLayout->addWidget(audioCd);
    cdPageLayout->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons_);
}

void OptionsDialog::fill(const DecodeOptions& options, const QString& previewSong)
{
    previewSong_ = previewSong;
    namePatternEdit->setText(options.namePattern);
    namesForDevicesBox->setChecked(options.namesForDevices);
    showPreview();
    if (isCustom(options.format)) {
        const PcmFormat shape = customShape(options.format);
        customRateBox->setCurrentIndex(std::max(0, customRateBox->findData(int(shape.rate))));
        customChannelsBox->setCurrentIndex(shape.channels);
        customSamplesBox->setCurrentIndex(std::max(0, customSamplesBox->findData(shape.encoding)));
    }
    formatBox->setCurrentIndex(isCustom(options.format) ? int(WavFormatCount) : int(options.format));
    copyTagsBox->setChecked(options.copyTags);
    includeSubfoldersBox->setChecked(options.includeSubfolders);
    keepFolderStructureBox->setChecked(options.keepFolderStructure);
    discBox->setCurrentIndex(std::max(0, discBox->findData(options.discMinutes)));
    cueSheetBox->setChecked(options.cueSheet);
    cdSectorsBox->setChecked(options.cdSectors);
    loudnessBox->setCurrentIndex(int(options.loudness));
    // A target of a number (set on the command line's terms in the settings) is offered as it is.
    if (loudnessTargetBox->findData(options.loudnessTarget) < 0)
        loudnessTargetBox->addItem(tr("%1 LUFS").arg(options.loudnessTarget), options.loudnessTarget);
    loudnessTargetBox->setCurrentIndex(loudnessTargetBox->findData(options.loudnessTarget));
    shortTracksBox->setCurrentIndex(int(options.shortTracks));
    broadcastChunkBox->setChecked(options.broadcastChunk);
    peaksBox->setCurrentIndex(options.limitsPeaks ? 1 : 0);
    followFormat();
}

DecodeOptions OptionsDialog::chosen() const
{
    DecodeOptions options;
    options.format = chosenFormat();
    options.copyTags = copyTagsBox->isChecked();
    options.includeSubfolders = includeSubfoldersBox->isChecked();
    options.keepFolderStructure = keepFolderStructureBox->isChecked();
    options.namePattern = namePatternEdit->text();
    options.namesForDevices = namesForDevicesBox->isChecked();
    options.discMinutes = discBox->currentData().toInt();
    options.cueSheet = cueSheetBox->isChecked();
    options.cdSectors = cdSectorsBox->isChecked();
    options.loudness = Loudness(loudnessBox->currentIndex());
    options.loudnessTarget = loudnessTargetBox->currentData().toString();
    options.shortTracks = ShortTracks(shortTracksBox->currentIndex());
    options.broadcastChunk = broadcastChunkBox->isChecked();
    options.limitsPeaks = peaksBox->currentIndex() == 1;
    return options;
}

// The disc's length, its sectors and the cue sheet count only for the Audio CD format (a burner takes nothing else),
// and what the sheet makes of short songs only with a sheet.
void OptionsDialog::followFormat()
{
    const bool audioCd = chosenFormat() == WavFormat::AudioCd;
    const bool custom = isCustom(chosenFormat());
    formatPurpose->setText(WavFormatNames::purpose(chosenFormat()));
    wavLayout_->setRowVisible(formatPurpose, !custom);
    wavLayout_->setRowVisible(customRow_, custom);
    fitLabels();
    discBox->setEnabled(audioCd);
    cdSectorsBox->setEnabled(audioCd);
    cueSheetBox->setEnabled(audioCd);
    shortTracksBox->setEnabled(audioCd && cueSheetBox->isChecked());
    loudnessTargetBox->setEnabled(Loudness(loudnessBox->currentIndex()) != Loudness::None);
    peaksBox->setEnabled(Loudness(loudnessBox->currentIndex()) != Loudness::None);
    // A Broadcast Wave file has its chunk anyway; a sampler's holds nothing but its samples.
    broadcastChunkBox->setEnabled(chosenFormat() != WavFormat::Broadcast && chosenFormat() != WavFormat::Sampler);
}

WavFormat OptionsDialog::chosenFormat() const
{
    if (formatBox->currentIndex() < int(WavFormatCount))
        return WavFormat(formatBox->currentIndex());
    return customFormat(customRateBox->currentData().toInt(), customChannelsBox->currentIndex(), customSamplesBox->currentData().toInt());
}

// The name the pattern gives the preview song, or what is wrong with the pattern; OK waits for a usable one.
void OptionsDialog::showPreview()
{
    const QString pattern = namePatternEdit->text();
    const QString problem = NamePattern::problem(pattern);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
    if (!problem.isEmpty()) {
        namePreview->setText(tr("Not a name pattern: %1. Placeholders: %2").arg(problem, NamePattern::placeholders().join(u' ')));
    } else if (previewSong_.isEmpty()) {
        namePreview->setText(tr("Placeholders: %1").arg(NamePattern::placeholders().join(u' ')));
    } else {
        const NamePattern named = chosen().pattern();  // with the rules of the format chosen
        namePreview->setText(tr("For example: %1").arg(named.nameOf(NamePattern::fieldsOf(previewSong_, named.usesTags())).path + QStringLiteral(".wav")));
    }
    fitLabels();
}

// A word-wrapped label has a height only for a width, which the dialog's size does not ask it for: room for the
// lines its text takes is made when the text changes and when the dialog shows (at twice the scale, or in German,
// the reason a pattern is refused takes three lines, and what a format is for two).
void OptionsDialog::fitLabels()
{
    for (QLabel* label : {namePreview, formatPurpose})
        if (label->isVisible())
            label->setMinimumHeight(label->heightForWidth(label->width()));
}

void OptionsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fitLabels();
}
