#include "tests/support/ProgramFixture.h"

#include "shell/FileManagerVerb.h"
#include "tests/support/Fixtures.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QSettings>
#include <QTest>
#include <QTreeView>

void ProgramFixture::SetUpProcess()
{
    Fixtures::PrivateDesktopFolders();
    FileManagerVerb::CreateFirstRunMarker();  // asked already
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void ProgramFixture::Init()
{
    answerer_ = std::make_unique<DialogAnswerer>();
    QSettings().clear();  // each test starts from the first run's settings
}

void ProgramFixture::Start(const QStringList& arguments)
{
    program_ = std::make_unique<Program>(arguments);
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    // The command line is taken by a call the window queues as it is shown.
    QCoreApplication::sendPostedEvents(&window(), QEvent::MetaCall);
    QVERIFY(Settle());
}

void ProgramFixture::AddSongs(const QStringList& paths) const
{
    window().addSongs(paths);
    QVERIFY(Settle());
}

bool ProgramFixture::Settle() const
{
    return QTest::qWaitFor([this] { return !window().isReading(); }, 60000);
}

QString ProgramFixture::Finish()
{
    const QString problems = answerer_->Problems();
    program_.reset();
    answerer_.reset();
    return problems;
}

QTreeView* ProgramFixture::SongView() const
{
    return Find<QTreeView>(QStringLiteral("songView"));
}

QString ProgramFixture::PanelText(int panel) const
{
    const QLabel* label = Find<QLabel>(QStringLiteral("statusPanel%1").arg(panel));
    return label != nullptr ? label->text() : QStringLiteral("(no panel %1)").arg(panel);
}

bool ProgramFixture::Trigger(const QString& name) const
{
    QAction* action = Find<QAction>(name);
    if (action == nullptr || !action->isEnabled())
        return false;
    action->trigger();
    return Settle();
}
