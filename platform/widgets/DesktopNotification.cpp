/*
 * Builds one Notify call and sends it over the session bus without looking at the reply, so the
 * caller does not learn of a refusal by the service.
 */
#include "platform/widgets/DesktopNotification.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

namespace DesktopNotification {

void send(const QString& summary, const QString& body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus the message is dropped silently.
    if (!bus.isConnected())
        return;
    // The service's bus name and its interface name are the same string, hence Service twice.
    QDBusMessage notify = QDBusMessage::createMethodCall(Service, QStringLiteral("/org/freedesktop/Notifications"), Service,
                                                         QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the server's choice)
    notify << QCoreApplication::applicationName() << 0U << QStringLiteral("tunmill") << summary << body << QStringList()
           << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("tunmill")}} << -1;
    bus.asyncCall(notify);
}

}  // namespace DesktopNotification
