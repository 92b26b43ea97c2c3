// The "Decode with Tunmill" verb: the file-type keys written and removed for ".mp3", ".m3u" and ".pls", their store,
// and the desktop's files that follow them, checked with the desktop's own tools (gio, desktop-file-validate).
// Every test has configuration and data folders of its own.
#include "shell/ConfigFolder.h"
#include "shell/DesktopVerbs.h"
#include "shell/FileManagerVerb.h"
#include "shell/FileTypeKeys.h"
#include "shell/MimeDefaults.h"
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

// Desktop entries: each "name.desktop" with the types it lists.
using Applications = QList<std::pair<QString, QString>>;

// A system applications folder of the test's, as a package's installation leaves it: the entries and the
// desktop's cache.
void installApplications(const QString& folder, const Applications& entries)
{
    QDir().mkpath(folder + "/applications");
    for (const auto& [name, types] : entries)
        Fixtures::writeFile(folder + "/applications/" + name,
                            "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=/bin/true %F\nMimeType="
                                + types.toUtf8() + "\n");
    run("update-desktop-database", {folder + "/applications"});
}

// The types of the three extensions, as GIO and Qt name them.
const QStringList VerbTypes{"audio/mpeg", "audio/x-mpegurl", "application/vnd.apple.mpegurl", "audio/x-scpls"};

// What `gio mime` names as each type's default, a line a type.
QString defaultsOf(const QStringList& types)
{
    QString lines;
    for (const QString& type : types)
        lines += type + ": " + run("gio", {"mime", type}).output.section(u'\n', 0, 0) + u'\n';
    return lines;
}

}  // namespace

class FileManagerVerbTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void addWritesTheVerbUnderTheFileType();
    void addTwiceIsAddOnce();
    void removeWithoutAddChangesNothing();
    void twoExtensionsOfOneType();
    void extensionWithoutAFileTypeIsSkipped();
    void unwritableStoreStopsTheSequence();
    void desktopFilesFollowTheVerb();
    void chosenFilesReachOneProgram();
    void oneConfigurationFolder();
    void defaultsStayAsTheyWere_data();
    void defaultsStayAsTheyWere();
    void earlierDefaultsAreTakenBack();

private:
    QString store() const { return FileTypeKeys::defaultStoreFile(); }
    void addAll(FileTypeKeys& root, const QString& program = QStringLiteral("/usr/bin/tunmill"));

    std::unique_ptr<QTemporaryDir> home_;
};

// Adding the verb writes no default and no application for the types: whatever opened each type before (a player,
// Tunmill's own entry from its package, a text editor through text/plain, the user's choice) opens it after, the
// user's mimeapps.list stays byte for byte (or absent), a player installed afterwards can become the default, and
// removing the verb leaves the same.
void FileManagerVerbTest::defaultsStayAsTheyWere_data()
{
    QTest::addColumn<Applications>("system");
    QTest::addColumn<QByteArray>("userList");

    const QString all = "audio/mpeg;audio/x-mpegurl;audio/x-scpls;";
    QTest::newRow("a player is installed") << Applications{{"player.desktop", all}} << QByteArray();
    QTest::newRow("only Tunmill's package opens the types")
        << Applications{{"tunmill.desktop", all}} << QByteArray();
    QTest::newRow("a text editor opens playlists as text")
        << Applications{{"editor.desktop", "text/plain;"}} << QByteArray();
    // The user's lines stay byte for byte, also those that are not UTF-8.
    QTest::newRow("the user chose")
        << Applications{{"player.desktop", all}, {"other.desktop", "audio/x-scpls;"}}
        << QByteArray("[Default Applications]\naudio/x-scpls=other.desktop;\ntext/html=caf\xe9-browser.desktop;\n"
                      "[Added Associations]\nimage/png=\xff\xfe.desktop;\n");
}

void FileManagerVerbTest::defaultsStayAsTheyWere()
{
    QFETCH(const Applications, system);
    QFETCH(const QByteArray, userList);
    const QString systemFolder = home_->filePath("system"), laterFolder = home_->filePath("later");
    installApplications(systemFolder, system);
    qputenv("XDG_DATA_DIRS", QFile::encodeName(laterFolder + ':' + systemFolder + ":/usr/share"));
    const QString list = MimeDefaults::userList();
    if (!userList.isNull()) {
        QVERIFY(QDir().mkpath(QFileInfo(list).path()));
        Fixtures::writeFile(list, userList);
    }
    const QString before = defaultsOf(VerbTypes);
    QVERIFY2(before.contains(system.first().first), qPrintable(before));

    FileManagerVerb::addVerbs("/bin/true");
    QCOMPARE(defaultsOf(VerbTypes), before);
    const auto listNow = [&list] { return QFile::exists(list) ? Fixtures::readFile(list) : QByteArray(); };
    QCOMPARE(QFile::exists(list), !userList.isNull());
    QCOMPARE(listNow(), userList);
    for (const QString& type : VerbTypes)  // no Tunmill application of the user's for the types
        QVERIFY2(!run("gio", {"mime", type}).output.contains("tunmill-decode-with"), qPrintable(type));

    // Where no one named a default, a player installed later takes the types; a chosen default stays.
    installApplications(laterFolder, {{"later.desktop", "audio/mpeg;"}});
    const QString later = defaultsOf({"audio/mpeg"});
    QVERIFY2(later.contains(userList.contains("audio/mpeg=") ? "player.desktop" : "later.desktop"), qPrintable(later));

    FileManagerVerb::removeVerbs();
    QCOMPARE(defaultsOf({"audio/mpeg"}), later);
    QCOMPARE(QFile::exists(list), !userList.isNull());
    QCOMPARE(listNow(), userList);
}

// Earlier versions named the present players as the types' defaults and listed an "Open With" entry of their own;
// adding the verb again, as removing it, takes back those lines where they still stand as written (a line the user
// changed since stays) and the entry, and leaves the user's own lines as they were.
void FileManagerVerbTest::earlierDefaultsAreTakenBack()
{
    const QByteArray own = "[Default Applications]\ntext/html=browser.desktop;\n";
    for (const bool adding : {true, false}) {
        const QString list = MimeDefaults::userList();
        QVERIFY(QDir().mkpath(QFileInfo(list).path()) && QDir().mkpath(ConfigFolder::path()));
        Fixtures::writeFile(list, own + "audio/mpeg=tunmill.desktop;\naudio/x-scpls=vim.desktop;\n"
                                        "audio/x-mpegurl=mine.desktop;\n");
        Fixtures::writeFile(ConfigFolder::path() + "/mime-defaults",
                            "audio/mpeg=tunmill.desktop;\naudio/x-scpls=vim.desktop;\naudio/x-mpegurl=vim.desktop;\n");
        const QString earlierEntry = home_->filePath("data/applications/tunmill-decode-with.desktop");
        installApplications(home_->filePath("data"), {{"tunmill-decode-with.desktop", "audio/mpeg;"}});
        QVERIFY(run("gio", {"mime", "audio/mpeg"}).output.contains("tunmill-decode-with"));

        if (adding)
            FileManagerVerb::addVerbs("/bin/true");
        else
            FileManagerVerb::removeVerbs();
        QCOMPARE(Fixtures::readFile(list), own + "audio/x-mpegurl=mine.desktop;\n");
        QVERIFY(!QFile::exists(earlierEntry));
        QVERIFY(!QFile::exists(ConfigFolder::path() + "/mime-defaults"));
        const Tool mime = run("gio", {"mime", "audio/mpeg"});
        QVERIFY2(!mime.output.contains("tunmill-decode-with"), qPrintable(mime.output));
    }
}

void FileManagerVerbTest::init()
{
    home_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_->filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_->filePath("data")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(home_->filePath("system")) + ":/usr/share");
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

// After Add the service menu and the Nemo action name every type a file manager may give the files (aliases
// included: GIO types .m3u as audio/x-mpegurl) and start the program; after Remove nothing of ours is left.
void FileManagerVerbTest::desktopFilesFollowTheVerb()
{
    FileTypeKeys root;
    addAll(root, "/bin/true");
    const QStringList files = DesktopVerbs::files();
    for (const QString& file : files.mid(0, 2)) {
        const QString text = QString::fromUtf8(Fixtures::readFile(file));
        for (const QString& type : QStringList{root.defaultValue(".mp3"), root.defaultValue(".m3u"), root.defaultValue(".pls"),
                                               "audio/x-mpegurl", "audio/x-mp3", "audio/scpls"})
            QVERIFY2(text.contains(u'=' + type + u';') || text.contains(u';' + type + u';'), qPrintable(type + ": " + text));
        QVERIFY2(text.contains("Name=Decode with Tunmill\n") && text.contains("Exec=\"/bin/true\" %F\n"), qPrintable(text));
    }
    QVERIFY(QFileInfo(files.at(0)).isExecutable());  // KDE reads only executable service menus
    QVERIFY(QFileInfo(files.at(2)).isExecutable());

    for (const QString& extension : FileManagerVerb::Extensions)
        FileManagerVerb::removeVerb(root, extension);
    for (const QString& file : files)
        QVERIFY2(!QFile::exists(file), qPrintable(file));
}

// A file manager starting the verb on several files, through the service menu's command as the desktop reads it
// and through the Nautilus script, starts the program once with all of them, names with blanks and quotes included.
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

    // The service menu's Exec line, verbatim, in an application entry that GIO starts.
    const QByteArray menu = Fixtures::readFile(DesktopVerbs::files().first());
    const qsizetype exec = menu.indexOf("\nExec=");
    QVERIFY(exec >= 0);
    const QString launcher = Fixtures::writeFile(home_->filePath("launch.desktop"),
                                                 "[Desktop Entry]\nType=Application\nName=Launch"
                                                     + menu.mid(exec, menu.indexOf('\n', exec + 1) - exec + 1));
    const Tool launch = run("gio", QStringList{"launch", launcher} + files);
    QVERIFY2(launch.ok, qPrintable(launch.output + Fixtures::readFile(launcher)));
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
