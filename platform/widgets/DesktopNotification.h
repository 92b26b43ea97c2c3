#pragma once
// A message in the desktop's notification area (the freedesktop Notifications service on the session bus), for
// news the user may not be looking at. Nothing happens where no such service runs.
#include <QString>

namespace DesktopNotification {

inline const QString Service = QStringLiteral("org.freedesktop.Notifications");

// Sends it without waiting for an answer, under the application's name and icon.
void send(const QString& summary, const QString& body);

}  // namespace DesktopNotification
