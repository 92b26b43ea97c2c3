// Any bytes as a ".pls" and as an ".m3u" playlist: the INI reader, the entry walk and the line reader must
// neither crash nor hang (a huge or negative entry count costs nothing). The same bytes as a file name go back to
// themselves through the path form that playlist entries take.
#include "fuzz/FuzzInput.h"
#include "mpeg/M3uPlaylist.h"
#include "mpeg/PlsPlaylist.h"
#include "platform/core/NativePath.h"

#include <cstdlib>


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PlsPlaylist list({}, [](const QString&) { return ReadAnswer::Cancel; });
    list.loadPlaylist(FuzzInput::write(data, size, ".pls"));
    (void)M3uPlaylist::songs(FuzzInput::write(data, size, ".m3u"));
    const QByteArray name(reinterpret_cast<const char*>(data), qsizetype(size));
    if (NativePath::toNative(NativePath::fromNative(name)) != name)
        std::abort();
    return 0;
}
