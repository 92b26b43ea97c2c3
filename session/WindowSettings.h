#pragma once
// What the window reads from the settings besides the decoding options: the web addresses of the Help menu and
// the About box, and the folder of the last batch, which the next one's folder dialog starts in.
#include <QString>

struct WebAddresses {
    QString findMusic;  // "Web/FindMusic": a music search, with a default
    QString makerSite;  // "Web/MakerSite": the maker's own pages, none until set
    QString aboutLink;  // "Web/AboutLink": the About box's link, none until set

    static WebAddresses load();
};

namespace LastOutputFolder {

QString load();
void save(const QString& folder);

}  // namespace LastOutputFolder
