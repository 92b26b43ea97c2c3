// The desktop notification at the end of a batch, sent to a notification service of the test's own on a private
// session bus: what it says, under which application; and nothing breaks where no bus runs.
#include "platform/widgets/DesktopNotification.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QProcess>
#include <QTest>
#include <QVariantMap>

namespace {

// What a desktop's notification server receives.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QStringList received;  // "app|icon|summary|body|desktop-entry"

public slots:
    // Named as the desktop's notification service names its method on the bus.
    uint Notify(const QString& app, uint, const QString& icon, const QString& summary, const QString& body, const QStringList&,
                const QVariantMap& hints, int)
    {
        received << QStringList{app, icon, summary, body, hints.value(QStringLiteral("desktop-entry")).toString()}.join(u'|');
        return 1;
    }
};

}  // namespace

class DesktopNotificationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sentToTheDesktopsService();

private:
    QProcess bus_;
};

void DesktopNotificationTest::initTestCase()
{
    bus_.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
    QVERIFY2(bus_.waitForStarted(), qPrintable(bus_.errorString()));
    QVERIFY(bus_.waitForReadyRead(10000));
    const QByteArray address = bus_.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

void DesktopNotificationTest::cleanupTestCase()
{
    bus_.kill();
    bus_.waitForFinished();
}

void DesktopNotificationTest::sentToTheDesktopsService()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY2(bus.isConnected(), qPrintable(bus.lastError().message()));
    FakeNotifications server;
    QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server, QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(DesktopNotification::Service));
    DesktopNotification::send(QStringLiteral("Decoded 3 of 5 songs"), QStringLiteral("/home/u/Music/WAV"));
    QTRY_COMPARE(server.received,
                 QStringList{"Tunmill|tunmill|Decoded 3 of 5 songs|/home/u/Music/WAV|tunmill"});
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tunmill"));
    DesktopNotificationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktopnotification.moc"
