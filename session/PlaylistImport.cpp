#include "session/PlaylistImport.h"

#include "mpeg/M3uPlaylist.h"
#include "platform/core/NativePath.h"
#include "platform/core/Paths.h"

#include <QFile>

#include <stdexcept>

namespace PlaylistImport {

namespace {

bool LoadPls(const QString& path, const ErrorAnswers& answers, const std::function<void(int)>& begin,
             const std::function<void(const MpegAudioFile&, int)>& song)
{
    // The loader reads a file it cannot open as an empty playlist; the user is told instead.
    QFile file;
    if (const QString reason = NativePath::OpenToRead(&file, path); !reason.isEmpty())
        throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". %2").arg(NativePath::Readable(path), reason).toStdString());
    PlsPlaylist list;
    list.OnReadError = answers.song;
    bool unreadable = false;
    list.OnListError = [&unreadable, ask = answers.playlist](const QString& playlist) -> quint16 {
        const quint16 answer = ask ? ask(playlist) : MpegAudioFile::AnswerCancel;
        unreadable = answer != MpegAudioFile::AnswerRetry && answer != 0;
        return answer;
    };
    list.LoadPlaylist(path);
    if (unreadable)
        return false;
    begin(list.Count());
    for (int i = 0; i < list.Count(); ++i)
        song(list.Items(i), i);
    return true;
}

bool LoadM3u(const QString& path, const ErrorAnswers& answers, const std::function<void(int)>& begin,
             const std::function<void(const MpegAudioFile&, int)>& song)
{
    const QStringList songs = M3uPlaylist::Songs(path);
    begin(int(songs.size()));
    for (int i = 0; i < songs.size(); ++i) {
        MpegAudioFile file;
        file.OnReadError = answers.song;
        file.SetFileName(songs[i]);
        song(file, i);
    }
    return true;
}

}  // namespace

bool IsPlaylist(const QString& path)
{
    return Paths::HasExtension(path, QLatin1StringView(".m3u")) || Paths::HasExtension(path, QLatin1StringView(".pls"));
}

bool Load(const QString& given, const ErrorAnswers& answers, const std::function<void(int count)>& begin,
          const std::function<void(const MpegAudioFile& song, int index)>& song)
{
    const QString path = NativePath::Resolve(given);
    if (!NativePath::Stat(path).isFile)
        return false;
    if (Paths::HasExtension(path, QLatin1StringView(".pls")))
        return LoadPls(path, answers, begin, song);
    if (Paths::HasExtension(path, QLatin1StringView(".m3u")))
        return LoadM3u(path, answers, begin, song);
    return false;
}

}  // namespace PlaylistImport
