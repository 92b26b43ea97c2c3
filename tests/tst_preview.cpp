// The preview window as a user meets it: opened for the selected song from the main window, Play, Pause
// (and resuming from the seek bar), Stop, the seek bar, the end of the song, closing and opening again, and an
// engine that cannot start. Real windows on the offscreen platform, sound to the "dummy" output.
#include "app/Program.h"
#include "app/ReadErrorBoxes.h"
#include "preview/SeekBar.h"
#include "shell/registerU.h"
#include "tests/support/DialogAnswerer.h"
#include "tests/support/Fixtures.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include "tests/support/ListView.h"

#include <memory>

namespace {

// What the window's player reported, and the window's flags right after each state.
class Reports : public QObject {
public:
    explicit Reports(TfrmPreview& preview)
    {
        // Connected after the window's own handlers, so the flags seen are those the window has just set.
        connect(&preview.Player, &TXaudioPlayer::OnNotifyPlayerState, this, [this, &preview](TXaudioPlayer*, int state) {
            states << state;
            flags << QPair<bool, bool>(preview.IsPlaying, preview.IsPaused);
        });
        connect(&preview.Player, &TXaudioPlayer::OnNotifyInputPosition, this,
                [this](TXaudioPlayer*, quint32 offset, quint32) { positions << offset; });
    }

    bool WaitFor(int state, int timeoutMs = 20000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!states.contains(state) && !deadline.hasExpired())
            QTest::qWait(2);
        return states.contains(state);
    }
    void Clear()
    {
        states.clear();
        flags.clear();
        positions.clear();
    }

    QList<int> states;
    QList<QPair<bool, bool>> flags;  // IsPlaying, IsPaused
    QList<quint32> positions;
};

}  // namespace

class PreviewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noSelection();
    void informationLine_data();
    void informationLine();
    void buttonsFollowThePlayerStates();
    void seekBarPlaysFromTheChosenPoint();
    void endOfSongKeepsPlaying();
    void secondRequestOnlyRaisesTheWindow();
    void closeStopsAndReopeningPlaysFromTheStart();
    void engineThatCannotStart();

private:
    QString Song(const QString& name) const { return dir_.filePath(name); }
    // Lists the songs, selects the one at `row` and asks for its preview.
    void Preview(const QStringList& songs, int row = 0);
    TfrmPreview& Window() { return program_->frmPreview; }

    QTemporaryDir dir_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<DialogAnswerer> answerer_;
    std::unique_ptr<Reports> reports_;
};

void PreviewTest::initTestCase()
{
    Fixtures::PrivateDesktopFolders();
    registerU::CreateFirstRunMarker();  // asked already
    qputenv("TUNMILL_AUDIO_OUTPUT", "dummy");
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    InstallReadErrorBoxes();
    QVERIFY(Fixtures::Encode(Song("short.mp3"), {"lame", "-b", "128"}, 44100, 2, 1.0));
    QVERIFY(Fixtures::Encode(Song("mpeg25.mp3"), {"lame", "-b", "16", "-m", "m"}, 8000, 1, 1.0));
    QVERIFY(Fixtures::Encode(Song("vbr.mp3"), {"lame", "-V", "2"}, 44100, 2, 1.0));
    // Half an hour: the dummy output takes sound as fast as it is decoded, and this lasts long enough to be
    // paused and stopped by hand.
    QVERIFY(Fixtures::Encode(Song("ten.mp3"), {"lame", "-b", "128", "-t"}, 44100, 2, 10.0));
    Fixtures::WriteFile(Song("long.mp3"), Fixtures::ReadFile(Song("ten.mp3")).repeated(180));
}

void PreviewTest::init()
{
    answerer_ = std::make_unique<DialogAnswerer>();
    program_ = std::make_unique<Program>(QStringList{});
    reports_ = std::make_unique<Reports>(Window());
    program_->Form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&program_->Form1));
}

void PreviewTest::cleanup()
{
    QVERIFY2(answerer_->Problems().isEmpty(), qPrintable(answerer_->Problems()));
    reports_.reset();
    program_.reset();
    answerer_.reset();
}

void PreviewTest::Preview(const QStringList& songs, int row)
{
    for (const QString& song : songs)
        program_->Form1.AddSong(song);
    ListView::Select(program_->Form1.Collection, row);
    program_->Form1.Preview1->trigger();
}

void PreviewTest::noSelection()
{
    answerer_->Click(QMessageBox::Ok);
    program_->Form1.PreviewMP31->trigger();
    QCOMPARE(answerer_->Texts(), QStringList{"No currently selected file to preview!"});
    QCOMPARE(answerer_->Boxes().first().icon, QMessageBox::Information);
    QVERIFY(Window().isHidden());
    QVERIFY(reports_->states.isEmpty());
}

void PreviewTest::informationLine_data()
{
    QTest::addColumn<QString>("song");
    QTest::addColumn<QString>("line");
    QTest::newRow("MPEG-1") << "short.mp3" << "128 kbps, MPEG 1 Audio Layer 3, 44100Hz";
    QTest::newRow("MPEG-2.5") << "mpeg25.mp3" << "16 kbps, MPEG 2.5 Audio Layer 3, 8000Hz";
    QTest::newRow("a Xing header") << "vbr.mp3" << "VBR, MPEG 1 Audio Layer 3, 44100Hz";
}

void PreviewTest::informationLine()
{
    QFETCH(QString, song);
    QFETCH(QString, line);
    Preview({Song(song)});
    QVERIFY(Window().isVisible());
    QVERIFY(!Window().isModal());
    QCOMPARE(Window().Edit1->text(), song);
    QCOMPARE(Window().Edit2->text(), line);
    QVERIFY(reports_->WaitFor(TXaudioPlayer::EndOfStream));
    QCOMPARE(reports_->states, (QList<int>{TXaudioPlayer::Playing, TXaudioPlayer::EndOfStream}));
}

// Each step: what the user does, the state the player then reports, and the flags IsPlaying and IsPaused.
void PreviewTest::buttonsFollowThePlayerStates()
{
    Preview({Song("long.mp3")});
    Window().ToolbarButton972->click();  // before any state is reported: nothing
    QVERIFY(reports_->WaitFor(TXaudioPlayer::Playing));
    QTest::qWait(50);
    QCOMPARE(reports_->states, QList<int>{TXaudioPlayer::Playing});
    QCOMPARE(reports_->flags.last(), qMakePair(true, false));
    const struct {
        const char* step;
        std::function<void()> act;
        int state;
        QPair<bool, bool> flags;
    } steps[] = {
        {"Pause pauses", [&] { Window().ToolbarButton972->click(); }, TXaudioPlayer::Paused, {false, true}},
        {"Pause again plays on from the seek bar", [&] {
             Window().RzTrackBar1->setValue(300);
             Window().ToolbarButton972->click();
         }, TXaudioPlayer::Playing, {true, true}},
        {"Pause after resuming pauses", [&] { Window().ToolbarButton972->click(); }, TXaudioPlayer::Paused, {false, true}},
        {"Play plays on", [&] { Window().ToolbarButton971->click(); }, TXaudioPlayer::Playing, {true, true}},
        {"Stop stops", [&] { Window().ToolbarButton973->click(); }, TXaudioPlayer::Stopped, {false, false}},
    };
    for (const auto& step : steps) {
        reports_->Clear();
        step.act();
        QVERIFY2(reports_->WaitFor(step.state), step.step);
        QCOMPARE(reports_->states, QList<int>{step.state});
        QCOMPARE(reports_->flags.last(), step.flags);
        if (QByteArray(step.step).startsWith("Pause again")) {
            QCOMPARE(reports_->positions.first(), 300u);
        }
    }
    QCOMPARE(Window().RzTrackBar1->value(), 0);
    // Pause after Stop does nothing.
    reports_->Clear();
    Window().ToolbarButton972->click();
    QTest::qWait(100);
    QVERIFY(reports_->states.isEmpty());
}

// A click on the bar stops the sound while the button is held; letting go plays from the point clicked.
void PreviewTest::seekBarPlaysFromTheChosenPoint()
{
    Preview({Song("long.mp3")});
    QVERIFY(reports_->WaitFor(TXaudioPlayer::Playing));
    SeekBar* bar = Window().RzTrackBar1;
    const QPoint threeQuarters(bar->width() * 3 / 4, bar->height() / 2);
    reports_->Clear();
    QTest::mousePress(bar, Qt::LeftButton, {}, threeQuarters);
    QVERIFY(reports_->WaitFor(TXaudioPlayer::Stopped));
    QTest::qWait(50);  // the stopped player's report of position 0 does not move the bar that is held
    const int chosen = bar->value();
    QVERIFY2(chosen > 250 && chosen < 350, qPrintable(QString::number(chosen)));
    reports_->Clear();
    QTest::mouseRelease(bar, Qt::LeftButton, {}, threeQuarters);
    QVERIFY(reports_->WaitFor(TXaudioPlayer::Playing));
    QCOMPARE(reports_->positions.first(), quint32(chosen));
    QTRY_VERIFY(reports_->positions.size() > 2);
    QVERIFY(reports_->positions.last() >= quint32(chosen));
    Window().ToolbarButton973->click();
}

void PreviewTest::endOfSongKeepsPlaying()
{
    Preview({Song("short.mp3")});
    QVERIFY(reports_->WaitFor(TXaudioPlayer::EndOfStream));
    QVERIFY(Window().IsPlaying);
    QCOMPARE(Window().RzTrackBar1->value(), 400);
    // Play starts the song again.
    reports_->Clear();
    Window().ToolbarButton971->click();
    QVERIFY(reports_->WaitFor(TXaudioPlayer::EndOfStream));
    QCOMPARE(reports_->positions.first(), 0u);
}

void PreviewTest::secondRequestOnlyRaisesTheWindow()
{
    Preview({Song("long.mp3"), Song("short.mp3")});
    QVERIFY(reports_->WaitFor(TXaudioPlayer::Playing));
    reports_->Clear();
    ListView::Select(program_->Form1.Collection, 1);
    program_->Form1.PreviewMP31->trigger();
    QTest::qWait(100);
    QCOMPARE(Window().Edit1->text(), QStringLiteral("long.mp3"));
    QVERIFY(reports_->states.isEmpty());
    QVERIFY(Window().IsPlaying);
    Window().ToolbarButton973->click();
}

void PreviewTest::closeStopsAndReopeningPlaysFromTheStart()
{
    Preview({Song("long.mp3")});
    QVERIFY(reports_->WaitFor(TXaudioPlayer::Playing));
    QTRY_VERIFY(Window().RzTrackBar1->value() > 0);
    reports_->Clear();
    Window().close();
    QVERIFY(Window().isHidden());
    QVERIFY(reports_->WaitFor(TXaudioPlayer::Stopped));
    QVERIFY(!Window().IsPlaying);
    reports_->Clear();
    program_->Form1.Preview1->trigger();
    QVERIFY(Window().isVisible());
    QVERIFY(reports_->WaitFor(TXaudioPlayer::Playing));
    QCOMPARE(reports_->positions.first(), 0u);
    Window().ToolbarButton973->click();
}

// The error box shows at the opening and at every command; the window is shown and closes all the same.
void PreviewTest::engineThatCannotStart()
{
    Window().Player.SetXaudioPath(dir_.filePath("missing/xaudio.dll"));
    answerer_->Click(QMessageBox::Ok);
    Preview({Song("short.mp3")});
    QVERIFY(Window().isVisible());
    QCOMPARE(Window().Edit1->text(), QString());
    QCOMPARE(Window().Edit2->text(), QString());
    answerer_->Click(QMessageBox::Ok);
    Window().ToolbarButton971->click();
    answerer_->Click(QMessageBox::Ok);
    Window().close();
    QVERIFY(Window().isHidden());
    QCOMPARE(answerer_->Texts().size(), 3);
    for (const QString& text : answerer_->Texts())
        QVERIFY2(text.startsWith("Cannot Load Xaudio DLL ("), qPrintable(text));
    QCOMPARE(answerer_->Boxes().first().icon, QMessageBox::Critical);
    // The main window goes on working.
    answerer_->Click(QMessageBox::Ok);
    program_->Form1.Collection->clearSelection();
    program_->Form1.PreviewMP31->trigger();
    QCOMPARE(answerer_->Texts().last(), QStringLiteral("No currently selected file to preview!"));
}

QTEST_MAIN(PreviewTest)
#include "tst_preview.moc"
