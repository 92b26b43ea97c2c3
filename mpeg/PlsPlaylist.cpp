#include "mpeg/PlsPlaylist.h"

#include "platform/core/IniProfile.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>
#include <stdexcept>

namespace {

const QString PlaylistSection = QStringLiteral("playlist");
constexpr int ProgressEveryEntries = 30;

// The numbers k of the playlist's "File<k>" keys (k in decimal without leading zeros) up to `last`, in rising
// order: the loader walks the entries that exist, so a huge or sparse entry count costs nothing.
std::vector<int> entryNumbers(IniProfile& profile, int last)
{
    static const QRegularExpression entryKey(QStringLiteral("^file(0|[1-9][0-9]{0,9})$"),
                                             QRegularExpression::CaseInsensitiveOption);
    std::vector<int> numbers;
    for (const QString& key : profile.keys(PlaylistSection)) {
        const QRegularExpressionMatch match = entryKey.match(key);
        const qint64 k = match.hasMatch() ? match.captured(1).toLongLong() : -1;
        if (k >= 0 && k <= last)
            numbers.push_back(int(k));
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

}  // namespace

PlsPlaylist::PlsPlaylist(MpegAudioFile::ReadHooks songHooks, ListErrorHandler onListError)
    : songHooks_(std::move(songHooks)), onListError_(std::move(onListError))
{
}

void PlsPlaylist::setUnknownArtist(const QString& text)
{
    unknownArtist_ = text.left(AudioDataWidth::Text);
}

void PlsPlaylist::setUnknownTitle(const QString& text)
{
    unknownTitle_ = text.left(AudioDataWidth::Text);
}

MpegAudioFile& PlsPlaylist::items(int index) const
{
    if (index < 0 || index >= count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return *items_[size_t(index)];
}

PlsPlaylist::Loaded PlsPlaylist::loadPlaylist(const QString& path)
{
    IniProfile profile(path);
    int entryCount = 0;
    for (;;) {
        try {
            entryCount = profile.readInteger(PlaylistSection, QStringLiteral("NumberOfEntries"), 0);
            break;
        } catch (const IniError&) {
            if (!onListError_ || onListError_(path) != ReadAnswer::Retry)
                return Loaded::Unreadable;
        }
    }

    std::vector<int> entries;
    try {
        entries = entryNumbers(profile, entryCount);
    } catch (const IniError&) {
        return Loaded::Unreadable;
    }
    for (const int k : entries) {
        const QString entry = profile.readString(PlaylistSection, QStringLiteral("File%1").arg(k), QString());
        if (entry.isEmpty())
            continue;
        const QString song = Paths::resolvePlaylistEntry(path, entry);
        // A playlist is not a song (also under another name, a link to this one): reading it as one would only
        // ask about a file that holds no audio.
        if (Paths::isPlaylist(song) || NativePath::sameFile(song, path)) {
            skippedPlaylists_ << song;
            continue;
        }
        // Nor is a file that is not there, or not a file (a folder, or a FIFO a read would wait on forever).
        if (!NativePath::isSongFile(song)) {
            missingSongs_ << song;
            continue;
        }
        if (addFile(song).type() == FileStatus::Kind::Cancelled)
            return Loaded::Stopped;
        if (k % ProgressEveryEntries == 0 && songHooks_.onProgress)
            songHooks_.onProgress();
    }
    return Loaded::Whole;
}

FileStatus PlsPlaylist::addFile(const QString& path)
{
    auto item = std::make_unique<MpegAudioFile>(songHooks_);
    item->setUnknownArtist(unknownArtist_);
    item->setUnknownTitle(unknownTitle_);
    item->setAutoLoad(false);
    item->setFileName(path);
    const FileStatus result = item->readData();
    if (result.ok())
        items_.push_back(std::move(item));
    return result;
}
