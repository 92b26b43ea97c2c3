#pragma once
// Takes back the defaults that earlier versions of the verb wrote: they named, in the user's mimeapps.list, the
// application that opened each file type when the verb was added, which froze that choice (a player installed
// later never became the default). The lines they wrote are remembered in the configuration folder; each is taken
// out where it still stands as written, and the user's own lines stay byte for byte.
#include <QString>

namespace MimeDefaults {

void takeBackEarlierPins();

// The user's mimeapps.list (in $XDG_CONFIG_HOME).
QString userList();

}  // namespace MimeDefaults
