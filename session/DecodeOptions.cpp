#include "session/DecodeOptions.h"

#include "engine/WavFormatNames.h"

#include <QSettings>

namespace {

const QString FormatKey = QStringLiteral("Batch/WavFormat");
const QString CopyTagsKey = QStringLiteral("Batch/CopyTags");
const QString SubfoldersKey = QStringLiteral("Scan/Subfolders");
const QString KeepFoldersKey = QStringLiteral("Batch/KeepFolderStructure");
const QString NamePatternKey = QStringLiteral("Batch/NamePattern");
const QString NamesForDevicesKey = QStringLiteral("Batch/NamesForDevices");

}  // namespace

DecodeOptions DecodeOptions::load()
{
    const QSettings settings;
    DecodeOptions options;
    options.format = WavFormatNames::named(settings.value(FormatKey).toString()).value_or(options.format);
    options.copyTags = settings.value(CopyTagsKey, options.copyTags).toBool();
    options.includeSubfolders = settings.value(SubfoldersKey, options.includeSubfolders).toBool();
    options.keepFolderStructure = settings.value(KeepFoldersKey, options.keepFolderStructure).toBool();
    // A pattern that cannot be used (edited by hand) gives the default names.
    if (const QString pattern = settings.value(NamePatternKey).toString(); NamePattern::problem(pattern).isEmpty())
        options.namePattern = pattern;
    options.namesForDevices = settings.value(NamesForDevicesKey, options.namesForDevices).toBool();
    return options;
}

void DecodeOptions::save() const
{
    QSettings settings;
    settings.setValue(FormatKey, WavFormatNames::name(format));
    settings.setValue(CopyTagsKey, copyTags);
    settings.setValue(SubfoldersKey, includeSubfolders);
    settings.setValue(KeepFoldersKey, keepFolderStructure);
    settings.setValue(NamePatternKey, namePattern);
    settings.setValue(NamesForDevicesKey, namesForDevices);
}
