// The preview window as a user meets it: opened for the selected song from the main window, Play, Pause
// (and resuming from the seek bar), Stop, the seek bar, the end of the song, closing and opening again. Real
// windows on the offscreen platform, sound to the "dummy" output.
#include "app/Program.h"
#include "platform/core/MinutesSeconds.h"
#include "preview/SeekBar.h"
#include "shell/FileManagerVerb.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/Fixtures.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QTreeView>
#include "tests/support/ListView.h"

#include <memory>

namespace {

// What the window's player reported, and the window's flags right after each state.
class Reports : public QObject {
public:
    explicit Reports(PreviewWindow& preview)
    {
        // Connected after the window's own handlers, so the flags seen are those the window has just set.
        connect(&preview.player, &EnginePlayer::stateChanged, this, [this, &preview](int state) {
            states << state;
            flags << QPair<bool, bool>(preview.isPlaying, preview.isPaused);
        });
        connect(&preview.player, &EnginePlayer::positionChanged, this,
                [this](quint32 offset, quint32) { positions << offset; });
        connect(&preview.player, &EnginePlayer::timeChanged, this, [this](quint32 milliseconds) { times << milliseconds; });
    }

    bool waitFor(int state, int timeoutMs = 20000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!states.contains(state) && !deadline.hasExpired())
            QTest::qWait(2);
        return states.contains(state);
    }
    void clear()
    {
        states.clear();
        flags.clear();
        positions.clear();
        times.clear();
    }

    QList<int> states;
    QList<QPair<bool, bool>> flags;  // isPlaying, isPaused
    QList<quint32> positions;
    QList<quint32> times;  // the engine's clock
};

}  // namespace

class PreviewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noSelection();
    void showsPositionAndLength();
    void enterOrDoubleClickPreviews_data();
    void enterOrDoubleClickPreviews();
    void informationLine_data();
    void informationLine();
    void buttonsFollowThePlayerStates();
    void seekBarPlaysFromTheChosenPoint();
    void endOfSongKeepsPlaying();
    void secondRequestOnlyRaisesTheWindow();
    void closeStopsAndReopeningPlaysFromTheStart();

private:
    QString songPath(const QString& name) const { return dir_.filePath(name); }
    // Lists the songs, selects the one at `row` and asks for its preview.
    void preview(const QStringList& songs, int row = 0);
    PreviewWindow& window() { return app_.program().previewWindow; }

    QTemporaryDir dir_;
    ProgramFixture app_;
    std::unique_ptr<Reports> reports_;
};

void PreviewTest::initTestCase()
{
    ProgramFixture::setUpProcess();
    qputenv("TUNMILL_AUDIO_OUTPUT", "dummy");
    QVERIFY(Fixtures::encode(songPath("short.mp3"), {"lame", "-b", "128"}, 44100, 2, 1.0));
    QVERIFY(Fixtures::encode(songPath("mpeg25.mp3"), {"lame", "-b", "16", "-m", "m"}, 8000, 1, 1.0));
    QVERIFY(Fixtures::encode(songPath("vbr.mp3"), {"lame", "-V", "2"}, 44100, 2, 1.0));
    // Half an hour: the dummy output takes sound as fast as it is decoded, and this lasts long enough to be
    // paused and stopped by hand.
    QVERIFY(Fixtures::encode(songPath("ten.mp3"), {"lame", "-b", "128", "-t"}, 44100, 2, 10.0));
    Fixtures::writeFile(songPath("long.mp3"), Fixtures::readFile(songPath("ten.mp3")).repeated(180));
}

void PreviewTest::init()
{
    app_.init();
    app_.start();
    reports_ = std::make_unique<Reports>(window());
}

void PreviewTest::cleanup()
{
    reports_.reset();
    const QString problems = app_.finish();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void PreviewTest::preview(const QStringList& songs, int row)
{
    for (const QString& song : songs)
        app_.addSongs({song});
    ListView::select(app_.songView(), row);
    QVERIFY(app_.trigger("previewAction"));
}

void PreviewTest::noSelection()
{
    app_.answerer().click(QMessageBox::Ok);
    QVERIFY(app_.trigger("previewMenuAction"));
    QCOMPARE(app_.answerer().texts(), QStringList{"No currently selected file to preview!"});
    QCOMPARE(app_.answerer().boxes().first().icon, QMessageBox::Information);
    QVERIFY(window().isHidden());
    QVERIFY(reports_->states.isEmpty());
}

// The time beside the seek bar: where the song is, and its length.
void PreviewTest::showsPositionAndLength()
{
    preview({songPath("ten.mp3")});
    QVERIFY(window().isVisible());
    window().stopButton->click();
    QTRY_COMPARE(window().timeLabel->text(), QStringLiteral("0:00 / 0:10"));
    window().seekSlider->setValue(200);  // halfway
    QCOMPARE(window().timeLabel->text(), QStringLiteral("0:05 / 0:10"));
    window().seekSlider->setValue(400);
    QCOMPARE(window().timeLabel->text(), QStringLiteral("0:10 / 0:10"));
}

void PreviewTest::enterOrDoubleClickPreviews_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("Enter on the selected song") << false;
    QTest::newRow("a double click on a song") << true;
}

void PreviewTest::enterOrDoubleClickPreviews()
{
    QFETCH(bool, doubleClick);
    app_.addSongs({songPath("short.mp3")});
    app_.addSongs({songPath("vbr.mp3")});
    QTreeView* list = app_.songView();
    if (doubleClick) {
        const QPoint at = list->visualRect(list->model()->index(1, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    } else {
        ListView::select(list, 1);
        QTest::keyClick(list, Qt::Key_Return);
    }
    QTRY_VERIFY(window().isVisible());
    QCOMPARE(window().songFile, songPath("vbr.mp3"));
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
    preview({songPath(song)});
    QVERIFY(window().isVisible());
    QVERIFY(!window().isModal());
    QCOMPARE(window().fileNameEdit->text(), song);
    QCOMPARE(window().informationEdit->text(), line);
    // Shown whole, in a large font too: the line's text fits its field.
    QLineEdit* edit = window().informationEdit;
    QVERIFY2(edit->contentsRect().width() > edit->fontMetrics().horizontalAdvance(line),
             qPrintable(QStringLiteral("%1 for %2").arg(edit->contentsRect().width()).arg(edit->fontMetrics().horizontalAdvance(line))));
    QVERIFY(reports_->waitFor(EnginePlayer::EndOfStream));
    QCOMPARE(reports_->states, (QList<int>{EnginePlayer::Playing, EnginePlayer::EndOfStream}));
}

// Each step: what the user does, the state the player then reports, and the flags isPlaying and isPaused.
void PreviewTest::buttonsFollowThePlayerStates()
{
    preview({songPath("long.mp3")});
    window().pauseButton->click();  // before any state is reported: nothing
    QVERIFY(reports_->waitFor(EnginePlayer::Playing));
    QTest::qWait(50);
    QCOMPARE(reports_->states, QList<int>{EnginePlayer::Playing});
    QCOMPARE(reports_->flags.last(), qMakePair(true, false));
    const struct {
        const char* step;
        std::function<void()> act;
        int state;
        QPair<bool, bool> flags;
    } steps[] = {
        {"Pause pauses", [&] { window().pauseButton->click(); }, EnginePlayer::Paused, {false, true}},
        {"Pause again plays on from the seek bar", [&] {
             window().seekSlider->setValue(300);
             window().pauseButton->click();
         }, EnginePlayer::Playing, {true, true}},
        {"Pause after resuming pauses", [&] { window().pauseButton->click(); }, EnginePlayer::Paused, {false, true}},
        {"Play plays on", [&] { window().playButton->click(); }, EnginePlayer::Playing, {true, true}},
        {"Stop stops", [&] { window().stopButton->click(); }, EnginePlayer::Stopped, {false, false}},
    };
    for (const auto& step : steps) {
        reports_->clear();
        step.act();
        QVERIFY2(reports_->waitFor(step.state), step.step);
        QCOMPARE(reports_->states, QList<int>{step.state});
        QCOMPARE(reports_->flags.last(), step.flags);
        if (QByteArray(step.step).startsWith("Pause again")) {
            QCOMPARE(reports_->positions.first(), 300u);
        }
    }
    QCOMPARE(window().seekSlider->value(), 0);
    // Pause after Stop does nothing.
    reports_->clear();
    window().pauseButton->click();
    QTest::qWait(100);
    QVERIFY(reports_->states.isEmpty());
}

// A click on the bar stops the sound while the button is held; letting go plays from the point clicked.
void PreviewTest::seekBarPlaysFromTheChosenPoint()
{
    preview({songPath("long.mp3")});
    QVERIFY(reports_->waitFor(EnginePlayer::Playing));
    SeekBar* bar = window().seekSlider;
    const QPoint threeQuarters(bar->width() * 3 / 4, bar->height() / 2);
    reports_->clear();
    QTest::mousePress(bar, Qt::LeftButton, {}, threeQuarters);
    QVERIFY(reports_->waitFor(EnginePlayer::Stopped));
    QTest::qWait(50);  // the stopped player's report of position 0 does not move the bar that is held
    const int chosen = bar->value();
    QVERIFY2(chosen > 250 && chosen < 350, qPrintable(QString::number(chosen)));
    reports_->clear();
    QTest::mouseRelease(bar, Qt::LeftButton, {}, threeQuarters);
    QVERIFY(reports_->waitFor(EnginePlayer::Playing));
    QCOMPARE(reports_->positions.first(), quint32(chosen));
    QTRY_VERIFY(reports_->positions.size() > 2);
    QVERIFY(reports_->positions.last() >= quint32(chosen));
    // The time shown is the engine's clock, to the second, not the seek bar's step (4.5 s of this song), from the
    // point chosen on; a pause holds it where the song is.
    QVERIFY(reports_->times.first() >= 1800 * 1000 * quint32(chosen) / 400);
    window().pauseButton->click();
    QVERIFY(reports_->waitFor(EnginePlayer::Paused));
    const QString length = window().timeLabel->text().section(" / ", 1);
    QCOMPARE(window().timeLabel->text(), QString::fromStdString(minutesSeconds(reports_->times.last() / 1000)) + " / " + length);
    window().stopButton->click();
}

void PreviewTest::endOfSongKeepsPlaying()
{
    preview({songPath("short.mp3")});
    QVERIFY(reports_->waitFor(EnginePlayer::EndOfStream));
    QVERIFY(window().isPlaying);
    QCOMPARE(window().seekSlider->value(), 400);
    // Play starts the song again.
    reports_->clear();
    window().playButton->click();
    QVERIFY(reports_->waitFor(EnginePlayer::EndOfStream));
    QCOMPARE(reports_->positions.first(), 0u);
}

void PreviewTest::secondRequestOnlyRaisesTheWindow()
{
    preview({songPath("long.mp3"), songPath("short.mp3")});
    QVERIFY(reports_->waitFor(EnginePlayer::Playing));
    reports_->clear();
    ListView::select(app_.songView(), 1);
    QVERIFY(app_.trigger("previewMenuAction"));
    QTest::qWait(100);
    QCOMPARE(window().fileNameEdit->text(), QStringLiteral("long.mp3"));
    QVERIFY(reports_->states.isEmpty());
    QVERIFY(window().isPlaying);
    window().stopButton->click();
}

void PreviewTest::closeStopsAndReopeningPlaysFromTheStart()
{
    preview({songPath("long.mp3")});
    QVERIFY(reports_->waitFor(EnginePlayer::Playing));
    QTRY_VERIFY(window().seekSlider->value() > 0);
    reports_->clear();
    window().close();
    QVERIFY(window().isHidden());
    QVERIFY(reports_->waitFor(EnginePlayer::Stopped));
    QVERIFY(!window().isPlaying);
    reports_->clear();
    QVERIFY(app_.trigger("previewAction"));
    QVERIFY(window().isVisible());
    QVERIFY(reports_->waitFor(EnginePlayer::Playing));
    QCOMPARE(reports_->positions.first(), 0u);
    window().stopButton->click();
}

QTEST_MAIN(PreviewTest)
#include "tst_preview.moc"
