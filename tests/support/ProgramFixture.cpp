/*
 * Drives the whole program inside a test. setUpProcess() prepares the process, then for each test
 * init() makes the dialog answerer, start() the program, and finish() takes both down and returns
 * what went wrong with dialogs. Steps that may read songs end in settle(), so that checks see a
 * finished state.
 */
#include "tests/support/ProgramFixture.h"

#include "shell/FileManagerVerb.h"
#include "tests/support/Fixtures.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QSettings>
#include <QTest>
#include <QTreeView>

void ProgramFixture::setUpProcess()
{
    // Comes first, so that settings written later land in the temporary folders.
    Fixtures::privateDesktopFolders();
    FileManagerVerb::createFirstRunMarker();  // asked already
    // Native dialogs are not Qt widgets, so the answerer could not find or operate them.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void ProgramFixture::init()
{
    answerer_ = std::make_unique<DialogAnswerer>();
    QSettings().clear();  // each test starts from the first run's settings
}

void ProgramFixture::start(const QStringList& arguments)
{
    program_ = std::make_unique<Program>(arguments);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    // The command line is taken by a call the window queues as it is shown.
    QCoreApplication::sendPostedEvents(&window(), QEvent::MetaCall);
    // QVERIFY returns only from this function; the calling test goes on unless it checks for the
    // failure.
    QVERIFY(settle());
}

void ProgramFixture::addSongs(const QStringList& paths) const
{
    window().addSongs(paths);
    QVERIFY(settle());
}

bool ProgramFixture::settle() const
{
    // Keeps processing events while it waits, for at most 60 seconds.
    return QTest::qWaitFor([this] { return !window().isReading(); }, 60000);
}

QString ProgramFixture::finish()
{
    const QString problems = answerer_->problems();
    // The program goes before the answerer, so that dialogs raised while it closes can still be
    // answered.
    program_.reset();
    answerer_.reset();
    return problems;
}

QTreeView* ProgramFixture::songView() const
{
    return find<QTreeView>(QStringLiteral("songView"));
}

QString ProgramFixture::panelText(int panel) const
{
    const QLabel* label = find<QLabel>(QStringLiteral("statusPanel%1").arg(panel));
    // The placeholder text makes a failed comparison show which panel is absent.
    return label != nullptr ? label->text() : QStringLiteral("(no panel %1)").arg(panel);
}

// False when the action is missing or disabled, or when reading does not end in time.
bool ProgramFixture::trigger(const QString& name) const
{
    QAction* action = find<QAction>(name);
    if (action == nullptr || !action->isEnabled())
        return false;
    action->trigger();
    return settle();
}
