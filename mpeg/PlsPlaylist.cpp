#include "mpeg/PlsPlaylist.h"

#include "mpeg/PumpMessages.h"
#include "platform/core/IniProfile.h"
#include "platform/core/Paths.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>
#include <stdexcept>

namespace {

const QString PlaylistSection = QStringLiteral("playlist");
constexpr int PumpEveryEntries = 30;

PlsPlaylist::ListErrorHandler& DefaultListErrorHandler()
{
    static PlsPlaylist::ListErrorHandler handler;
    return handler;
}

// The numbers k of the playlist's "File<k>" keys (k in decimal without leading zeros) up to `last`, in rising
// order: the loader walks the entries that exist, so a huge or sparse entry count costs nothing.
std::vector<int> EntryNumbers(IniProfile& profile, int last)
{
    static const QRegularExpression entryKey(QStringLiteral("^file(0|[1-9][0-9]{0,9})$"),
                                             QRegularExpression::CaseInsensitiveOption);
    std::vector<int> numbers;
    for (const QString& key : profile.Keys(PlaylistSection)) {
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

void PlsPlaylist::SetDefaultOnListError(ListErrorHandler handler)
{
    DefaultListErrorHandler() = std::move(handler);
}

PlsPlaylist::PlsPlaylist()
    : OnListError(DefaultListErrorHandler()), OnReadError(MpegAudioFile::DefaultOnReadError())
{
}

void PlsPlaylist::SetUnknownArtist(const QString& text)
{
    unknownArtist_ = text.left(AudioDataWidth::Text);
}

void PlsPlaylist::SetUnknownTitle(const QString& text)
{
    unknownTitle_ = text.left(AudioDataWidth::Text);
}

MpegAudioFile& PlsPlaylist::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return *items_[size_t(index)];
}

int PlsPlaylist::LoadPlaylist(const QString& path)
{
    IniProfile profile(path);
    int entryCount = 0;
    for (;;) {
        try {
            entryCount = profile.ReadInteger(PlaylistSection, QStringLiteral("NumberOfEntries"), 0);
            break;
        } catch (const EIniError&) {
            const int answer = OnListError ? OnListError(path) : -1;
            if (answer == MpegAudioFile::AnswerRetry)
                continue;
            if (answer == 0)
                break;
            return answer == MpegAudioFile::AnswerCancel ? -2 : -1;
        }
    }

    int result = 0;
    std::vector<int> entries;
    try {
        entries = EntryNumbers(profile, entryCount);
    } catch (const EIniError&) {
        return result;  // told to go on, but the profile still cannot be read: there is no entry to read
    }
    for (const int k : entries) {
        const QString entry = profile.ReadString(PlaylistSection, QStringLiteral("File%1").arg(k), QString());
        if (entry.isEmpty())
            continue;
        result = AddFile(Paths::ResolvePlaylistEntry(path, entry));
        if (result == -2)
            break;
        if (k % PumpEveryEntries == 0)
            PumpMessages();
    }
    return result;
}

int PlsPlaylist::AddFile(const QString& path)
{
    auto item = std::make_unique<MpegAudioFile>();
    item->OnReadError = OnReadError;
    item->SetUnknownArtist(unknownArtist_);
    item->SetUnknownTitle(unknownTitle_);
    item->SetAutoLoad(false);
    item->SetFileName(path);
    const qint32 result = item->ReadData();
    if (result != 0)
        return result == MpegAudioFile::AnswerCancel ? -2 : -1;
    items_.push_back(std::move(item));
    return Count() - 1;
}
