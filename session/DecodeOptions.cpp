#include "session/DecodeOptions.h"

#include "engine/WavFormatNames.h"

#include <QSettings>

namespace {

const QString FormatKey = QStringLiteral("Batch/WavFormat");
const QString CopyTagsKey = QStringLiteral("Batch/CopyTags");
const QString SubfoldersKey = QStringLiteral("Scan/Subfolders");
const QString KeepFoldersKey = QStringLiteral("Batch/KeepFolderStructure");

}  // namespace

DecodeOptions DecodeOptions::load()
{
    const QSettings settings;
    DecodeOptions options;
    options.format = WavFormatNames::named(settings.value(FormatKey).toString()).value_or(options.format);
    options.copyTags = settings.value(CopyTagsKey, options.copyTags).toBool();
    options.includeSubfolders = settings.value(SubfoldersKey, options.includeSubfolders).toBool();
    options.keepFolderStructure = settings.value(KeepFoldersKey, options.keepFolderStructure).toBool();
    return options;
}

void DecodeOptions::save() const
{
    QSettings settings;
    settings.setValue(FormatKey, WavFormatNames::name(format));
    settings.setValue(CopyTagsKey, copyTags);
    settings.setValue(SubfoldersKey, includeSubfolders);
    settings.setValue(KeepFoldersKey, keepFolderStructure);
}
