// The "Decode with Tunmill" verb: the file-type keys written and removed for ".mp3", ".m3u" and ".pls", their store,
// and the desktop's files that follow them, checked with the desktop's own tools (gio, desktop-file-validate).
// Every test has configuration and data folders of its own.
#include "shell/ConfigFolder.h"
#include "shell/DesktopVerbs.h"
#include "shell/FileManagerVerb.h"
#include "shell/FileTypeKeys.h"
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString Verb = QStringLiteral("\\Shell\\Decode with Tunmill");
const QString Command = Verb + QStringLiteral("\\command");

// What a desktop tool printed, and whether it ran and succeeded.
struct Tool {
    bool ok = false;
    QString output;
};

Tool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Tool tool;
    tool.ok = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    tool.output = QString::fromUtf8(process.readAll());
    return tool;
}

}  // namespace

class FileManagerVerbTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void addWritesTheVerbUnderTheFileType();
    void addTwiceIsAddOnce();
    void removeWithoutAddChangesNothing();
    void twoExtensionsOfOneType();
    void extensionWithoutAFileTypeIsSkipped();
    void unwritableStoreStopsTheSequence();
    void desktopToolsSeeTheVerb();
    void chosenFilesReachOneProgram();
    void oneConfigurationFolder();
    void neverTheDefaultApplication();

private:
    QString store() const { return FileTypeKeys::defaultStoreFile(); }
    void addAll(FileTypeKeys& root, const QString& program = QStringLiteral("/usr/bin/tunmill"));

    std::unique_ptr<QTemporaryDir> home_;
    QTemporaryDir system_;  // the system's applications: a music player
};

void FileManagerVerbTest::initTestCase()
{
    // Set before the desktop's library first looks, which it does once a process.
    QVERIFY(QDir(system_.path()).mkpath("applications"));
    Fixtures::writeFile(system_.filePath("applications/player.desktop"),
                        "[Desktop Entry]\nType=Application\nName=Player\nExec=/bin/true %F\n"
                        "MimeType=audio/mpeg;audio/x-mpegurl;audio/x-scpls;\n");
    Fixtures::writeFile(system_.filePath("applications/other.desktop"),
                        "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %F\nMimeType=audio/x-scpls;\n");
    QVERIFY(run("update-desktop-database", {system_.filePath("applications")}).ok);  // as a package's installation does
    qputenv("XDG_DATA_DIRS", QFile::encodeName(system_.path()) + ":/usr/local/share:/usr/share");
}

// With a player registered for the types, the verb is offered beside it and never becomes the default: the
// player stays the default, a default the user chose stays too, and the clean-up leaves the user's defaults as
// they were, byte for byte.
void FileManagerVerbTest::neverTheDefaultApplication()
{
    const QString userList = home_->filePath("config/mimeapps.list");
    // The user's lines stay byte for byte, also those that are not UTF-8.
    const QByteArray chosen = "[Default Applications]\naudio/x-scpls=other.desktop;\ntext/html=caf\xe9-browser.desktop;\n"
                              "[Added Associations]\nimage/png=\xff\xfe.desktop;\n";
    QVERIFY(QDir(home_->path()).mkpath("config"));
    Fixtures::writeFile(userList, chosen);
    const auto defaultFor = [](const QString& type) {
        const Tool mime = run("gio", {"mime", type});
        return mime.output.section(u'\n', 0, 0);
    };
    QVERIFY2(defaultFor("audio/mpeg").contains("player.desktop"), qPrintable(defaultFor("audio/mpeg")));

    FileManagerVerb::addVerbs("/bin/true");
    for (const QString& type : QStringList{"audio/mpeg", "audio/x-mpegurl"}) {
        const Tool mime = run("gio", {"mime", type});
        QVERIFY2(mime.output.section(u'\n', 0, 0).contains("player.desktop"), qPrintable(type + ": " + mime.output));
        QVERIFY2(mime.output.contains("tunmill-decode-with.desktop"), qPrintable(type + ": " + mime.output));  // offered
    }
    QVERIFY2(defaultFor("audio/x-scpls").contains("other.desktop"), qPrintable(defaultFor("audio/x-scpls")));
    const QString pinned = QString::fromUtf8(Fixtures::readFile(userList));
    QVERIFY2(pinned.contains("\naudio/mpeg=player.desktop;\n") && pinned.contains("\naudio/x-scpls=other.desktop;\n")
                 && !pinned.contains("audio/x-scpls=player"),
             qPrintable(pinned));

    FileManagerVerb::removeVerbs();
    QCOMPARE(Fixtures::readFile(userList), chosen);
}

void FileManagerVerbTest::init()
{
    home_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_->filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_->filePath("data")));
}

void FileManagerVerbTest::addAll(FileTypeKeys& root, const QString& program)
{
    for (const QString& extension : FileManagerVerb::Extensions)
        FileManagerVerb::addVerb(root, extension, program);
}

void FileManagerVerbTest::addWritesTheVerbUnderTheFileType()
{
    FileTypeKeys root;
    QCOMPARE(FileManagerVerb::lookupFileType(root, ".mp3"), QStringLiteral("audio/mpeg"));
    FileManagerVerb::addVerb(root, ".mp3", "/opt/Tunmill/tunmill");
    QCOMPARE(root.defaultValue("audio/mpeg" + Verb), QStringLiteral("&Decode with Tunmill"));
    QCOMPARE(root.defaultValue("audio/mpeg" + Command), QStringLiteral("\"/opt/Tunmill/tunmill\" \"%1\""));
    // The store keeps the names as written, and the extension's key.
    const QByteArray stored = Fixtures::readFile(store());
    QVERIFY2(stored.contains("\"audio/mpeg\\\\Shell\\\\Decode with Tunmill\\\\command\""), stored.constData());
    QVERIFY(stored.contains("\".mp3\""));
    FileManagerVerb::removeVerb(root, ".mp3");
    QCOMPARE(root.defaultValue("audio/mpeg" + Verb), QString());
    QCOMPARE(root.defaultValue("audio/mpeg" + Command), QString());
    QVERIFY(!Fixtures::readFile(store()).contains("Decode with Tunmill"));
    QVERIFY(Fixtures::readFile(store()).contains("\"audio/mpeg\\\\Shell\""));  // the type's Shell key stays
}

void FileManagerVerbTest::addTwiceIsAddOnce()
{
    FileTypeKeys root;
    addAll(root);
    const QByteArray once = Fixtures::readFile(store());
    addAll(root);
    QCOMPARE(Fixtures::readFile(store()), once);
}

void FileManagerVerbTest::removeWithoutAddChangesNothing()
{
    FileTypeKeys root;
    for (const QString& extension : FileManagerVerb::Extensions)
        FileManagerVerb::removeVerb(root, extension);
    // Only the extension keys the lookups leave behind; no desktop file.
    QCOMPARE(QJsonDocument::fromJson(Fixtures::readFile(store())).object().keys(), (QStringList{".m3u", ".mp3", ".pls"}));
    for (const QString& file : DesktopVerbs::files())
        QVERIFY2(!QFile::exists(file), qPrintable(file));
}

void FileManagerVerbTest::twoExtensionsOfOneType()
{
    FileTypeKeys root;
    for (const char* extension : {".m3u", ".pls"}) {
        QVERIFY(root.createKey(extension));
        root.setDefaultValue(extension, "playlistfile");
    }
    addAll(root);
    QCOMPARE(root.defaultValue("playlistfile" + Command), QStringLiteral("\"/usr/bin/tunmill\" \"%1\""));
    FileManagerVerb::removeVerb(root, ".m3u");
    QCOMPARE(root.defaultValue("playlistfile" + Verb), QString());
    QCOMPARE(root.defaultValue("audio/mpeg" + Verb), QStringLiteral("&Decode with Tunmill"));
    FileManagerVerb::removeVerb(root, ".pls");  // already gone: nothing happens
    QCOMPARE(root.defaultValue("audio/mpeg" + Verb), QStringLiteral("&Decode with Tunmill"));
}

// No file type to put the verb under: nothing is written for that extension, not even under the root.
void FileManagerVerbTest::extensionWithoutAFileTypeIsSkipped()
{
    FileTypeKeys root;
    QCOMPARE(FileManagerVerb::lookupFileType(root, ".tunmill-unknown"), QString());
    FileManagerVerb::addVerb(root, ".tunmill-unknown", "/usr/bin/tunmill");
    FileManagerVerb::removeVerb(root, ".tunmill-unknown");
    QCOMPARE(QJsonDocument::fromJson(Fixtures::readFile(store())).object().keys(), QStringList{".tunmill-unknown"});
}

void FileManagerVerbTest::unwritableStoreStopsTheSequence()
{
    QVERIFY(QDir().mkpath(store()));  // a folder where the store's file belongs: nothing can be written
    FileTypeKeys root;
    QString error;
    try {
        addAll(root);
    } catch (const FileTypeKeysError& failure) {
        error = QString::fromUtf8(failure.what());
    }
    QCOMPARE(error, QStringLiteral("Failed to set data for ''"));
    for (const QString& file : DesktopVerbs::files())
        QVERIFY(!QFile::exists(file));
}

// After Add the desktop lists our entry for the three types and accepts it; after Remove nothing of ours is left.
void FileManagerVerbTest::desktopToolsSeeTheVerb()
{
    FileTypeKeys root;
    addAll(root, "/bin/true");  // the desktop lists entries whose program exists
    const QString entry = DesktopVerbs::files().first();
    const Tool validate = run("desktop-file-validate", {entry});
    QVERIFY2(validate.ok && validate.output.trimmed().isEmpty(), qPrintable(validate.output));
    // Every type a file manager may give the files, aliases included: GIO types .m3u as audio/x-mpegurl.
    for (const QString& type : QStringList{root.defaultValue(".mp3"), root.defaultValue(".m3u"), root.defaultValue(".pls"),
                                           "audio/x-mpegurl", "audio/x-mp3", "audio/scpls"}) {
        const Tool mime = run("gio", {"mime", type});
        QVERIFY2(mime.ok && mime.output.contains("tunmill-decode-with.desktop"), qPrintable(type + ": " + mime.output));
    }
    const QString entryText = QString::fromUtf8(Fixtures::readFile(entry));
    QVERIFY(entryText.contains("Name=Decode with Tunmill\n"));
    QVERIFY(entryText.contains("NoDisplay=true\n"));
    QVERIFY(entryText.contains("Exec=\"/bin/true\" %F\n"));
    QVERIFY(QFileInfo(DesktopVerbs::files().at(1)).isExecutable());  // KDE reads only executable service menus

    for (const QString& extension : FileManagerVerb::Extensions)
        FileManagerVerb::removeVerb(root, extension);
    for (const QString& file : DesktopVerbs::files())
        QVERIFY2(!QFile::exists(file), qPrintable(file));
    const Tool mime = run("gio", {"mime", "audio/mpeg"});
    QVERIFY2(!mime.output.contains("tunmill"), qPrintable(mime.output));
}

// A file manager starting the verb on several files, through the desktop entry and through the Nautilus script,
// starts the program once with all of them, names with blanks and quotes included.
void FileManagerVerbTest::chosenFilesReachOneProgram()
{
    const QString record = home_->filePath("started.txt");
    const QString program = Fixtures::writeFile(home_->filePath("my \"tunmill\" $x"),
                                                "#!/bin/sh\nfor f in \"$@\"; do echo \"$f\" >> '" + record.toUtf8() + "'; done\necho end >> '"
                                                    + record.toUtf8() + "'\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    FileTypeKeys root;
    addAll(root, program);
    const QStringList files{home_->filePath("a.mp3"), home_->filePath("b c.mp3"), home_->filePath("it's.m3u")};
    for (const QString& file : files)
        Fixtures::writeFile(file, "x");

    const Tool launch = run("gio", QStringList{"launch", DesktopVerbs::files().first()} + files);
    QVERIFY2(launch.ok, qPrintable(launch.output + Fixtures::readFile(DesktopVerbs::files().first())));
    QTRY_VERIFY(QFile::exists(record) && Fixtures::readFile(record).endsWith("end\n"));
    QCOMPARE(QString::fromUtf8(Fixtures::readFile(record)), files.join('\n') + "\nend\n");
    QFile::remove(record);

    QVERIFY(run(DesktopVerbs::files().last(), files).ok);
    QCOMPARE(QString::fromUtf8(Fixtures::readFile(record)), files.join('\n') + "\nend\n");
}

// The verb's files live beside the settings (~/.config/Tunmill); what an earlier version kept in
// ~/.config/tunmill is moved there once, a file already in the new place winning, and the old folder goes.
void FileManagerVerbTest::oneConfigurationFolder()
{
    const QString settings = QFileInfo(QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tunmill", "Tunmill").fileName()).path();
    QCOMPARE(QFileInfo(store()).path(), settings);
    QCOMPARE(QFileInfo(FileManagerVerb::firstRunMarker()).path(), settings);

    const QString old = home_->filePath("config/tunmill");
    QVERIFY(QDir().mkpath(old) && QDir().mkpath(settings));
    Fixtures::writeFile(old + "/misc.ntg", "");
    Fixtures::writeFile(old + "/file-types.json", "old keys");
    Fixtures::writeFile(settings + "/Tunmill.conf", "[Web]\n");
    ConfigFolder::moveOldFolder();
    QVERIFY(!QFileInfo::exists(old));
    QVERIFY(FileManagerVerb::firstRunMarkerExists());
    QCOMPARE(Fixtures::readFile(store()), QByteArray("old keys"));
    QCOMPARE(Fixtures::readFile(settings + "/Tunmill.conf"), QByteArray("[Web]\n"));

    QVERIFY(QDir().mkpath(old));
    Fixtures::writeFile(old + "/file-types.json", "older keys");
    ConfigFolder::moveOldFolder();
    QVERIFY(!QFileInfo::exists(old));
    QCOMPARE(Fixtures::readFile(store()), QByteArray("old keys"));
    ConfigFolder::moveOldFolder();  // nothing there any more: nothing happens
    QCOMPARE(Fixtures::readFile(store()), QByteArray("old keys"));
}

QTEST_GUILESS_MAIN(FileManagerVerbTest)
#include "tst_filemanagerverb.moc"
