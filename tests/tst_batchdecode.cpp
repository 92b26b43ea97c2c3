// The batch decode of the main window: real songs decoded into WAV files in a chosen folder, one after another,
// with the progress texts, the summary at the end, failing songs, Stop, and changes of the list while a batch runs.
// Real windows on the offscreen platform; dialogs are answered as a user would.
#include "app/BatchProgressPanel.h"
#include "app/OptionsDialog.h"
#include "app/Program.h"
#include "platform/core/NativePath.h"
#include "shell/FileManagerVerb.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/Fixtures.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QScopeGuard>
#include <QUrl>
#include <QFileDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QTreeView>
#include "tests/support/ListView.h"

#include <functional>
#include <memory>

class BatchDecodeTest : public QObject {
    Q_OBJECT

public slots:
    // The desktop's handler of file addresses, in the tests.
    void openUrl(const QUrl& url) { opened_ << url; }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void namePatternPreviewIsThePathWritten();
    void namePreviewIsWhole();

    void threeSongsInTurn();
    void emptyList();
    void cancelledFolderDialog();
    void outputNames();
    void longNamesKeepTheWindowNarrow();
    void existingFiles_data();
    void existingFiles();
    void failingSongsAreReportedAndSkipped();
    void irregularStreamsAreWrittenAndReportedApart();
    void summaryReadsAsTunmillDecodes();
    void albumMeasuredBeforeItsSongsShowsProgress();
    void nameThatIsNotUtf8();
    void listChangesDuringABatch_data();
    void listChangesDuringABatch();
    void closingDuringABatchAsks();
    void batchEndWaitsForTheCloseQuestion_data();
    void batchEndWaitsForTheCloseQuestion();
    void stop_data();
    void stop();
    void decodeFromTheKeyboard();
    void progressStartsEmpty();
    void outputFolderDialog();
    void folderMadeForABatchThatDoesNotStartGoes();
    void previewDuringABatch();
    void selectionStaysAsTheUserLeftIt();
    void twoSongsAtOnce();
    void manySongsAtOnceStayCompact();
    void subfoldersKeepTheirStructure();
    void formatAndTagsFromTheOptions();
    void customFormatRemembered();
    void limitingChosenInOptions();
    void audioCdLengthAndCueSheet();

private:
    // Opens Tools > Options, lets `choose` set its controls, and confirms with OK.
    void chooseOptions(const std::function<void(OptionsDialog&)>& choose);
    // Adds the songs, presses "Decode Files", chooses `folder`, gives the later dialogs the `answers` ("Ok",
    // "Yes", "No", "Skip", "Close", "Cancel") in turn, and waits until the batch has ended. `atSongStart` runs as each song starts, with
    // the song's number from 1; the labels shown then are returned.
    QStringList runBatch(const QStringList& songs, const QString& folder,
                         const std::function<void(int song)>& atSongStart = {},
                         const QStringList& answers = {QStringLiteral("Close")});
    QString songPath(const QString& name) const { return songs_.filePath(name); }
    static QStringList files(const QString& folder);
    // The samples of mpg123's own decode of `song`, and of our WAV file.
    static QByteArray referenceSamples(const QString& song);

    QTemporaryDir songs_;
    ProgramFixture app_;
    QList<QUrl> opened_;
};

void BatchDecodeTest::initTestCase()
{
    ProgramFixture::setUpProcess();
    QVERIFY(QDir(songs_.path()).mkpath("A"));
    QVERIFY(QDir(songs_.path()).mkpath("B"));
    QVERIFY(Fixtures::encode(songPath("a.mp3"), {"lame", "-b", "128"}, 44100, 2, 1.0));
    QVERIFY(Fixtures::encode(songPath("b.mp3"), {"lame", "-V", "2"}, 44100, 2, 1.5));
    QVERIFY(Fixtures::encode(songPath("c.mp3"), {"lame", "-b", "32", "-m", "m"}, 16000, 1, 1.0));
    // Ten minutes, long enough to be still decoding while a dialog is answered.
    QVERIFY(Fixtures::encode(songPath("minute.mp3"), {"lame", "-b", "128"}, 44100, 2, 60.0));
    Fixtures::writeFile(songPath("long.mp3"), Fixtures::readFile(songPath("minute.mp3")).repeated(10));
    for (const char* copy : {"Track", "a.b.mp3", "A/x.mp3"})
        QVERIFY(QFile::copy(songPath("a.mp3"), songPath(copy)));
    QVERIFY(QFile::copy(songPath("b.mp3"), songPath("B/x.mp3")));
}

void BatchDecodeTest::init()
{
    app_.init();
    // One song at a time, so that the songs' order shows; twoSongsAtOnce takes two.
    QSettings().setValue(QStringLiteral("Batch/Jobs"), 1);
}

void BatchDecodeTest::cleanup()
{
    const QString problems = app_.finish();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QStringList BatchDecodeTest::runBatch(const QStringList& songs, const QString& folder,
                                      const std::function<void(int song)>& atSongStart, const QStringList& answers)
{
    for (const QString& song : songs)
        app_.addSongs({song});
    QStringList labels;
    // The range is the first report of each song, once its label is set.
    const QMetaObject::Connection connection = connect(&app_.window().conversion(), &Conversion::songRangeKnown, this, [&] {
        labels << app_.find<QLabel>("currentSongLabel")->text();
        if (atSongStart)
            atSongStart(int(labels.size()));
    });
    app_.answerer().choose({folder});
    for (const QString& answer : answers) {
        if (answer == "Cancel")
            app_.answerer().cancel();
        else
            app_.answerer().click(answer == "Yes"     ? QMessageBox::Yes
                                  : answer == "No"    ? QMessageBox::No
                                  : answer == "Skip"  ? QMessageBox::Ignore
                                  : answer == "Close" ? QMessageBox::Close
                                                      : QMessageBox::Ok);
    }
    if (!app_.trigger("decodeButton")) {
        disconnect(connection);
        QTest::qFail("no \"Decode Files\" to press", __FILE__, __LINE__);
        return labels;
    }
    [&] { QTRY_VERIFY_WITH_TIMEOUT(!app_.window().isDecoding(), 30000); }();
    disconnect(connection);
    return labels;
}

QStringList BatchDecodeTest::files(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray BatchDecodeTest::referenceSamples(const QString& song)
{
    QTemporaryDir scratch;
    const QString wav = scratch.filePath("reference.wav");
    if (QProcess::execute("mpg123", {"-q", "-w", wav, song}) != 0)
        return {};
    return Fixtures::readWav(wav).data;
}

// The preview's longest text, the reason a pattern is refused with the placeholders, has the room it needs.
void BatchDecodeTest::namePreviewIsWhole()
{
    app_.start();
    int needed = 0, given = 0, neededForPurpose = 0, givenForPurpose = 0;
    app_.answerer().answer([&](QDialog* dialog) {
        auto* options = qobject_cast<OptionsDialog*>(dialog);
        if (options == nullptr)
            return false;
        options->namePatternEdit->setText("<titel>");
        options->formatBox->setCurrentIndex(int(WavFormat::Phone));  // the longest line of what a format is for
        options->layout()->activate();
        needed = options->namePreview->heightForWidth(options->namePreview->width());
        given = options->namePreview->height();
        neededForPurpose = options->formatPurpose->heightForWidth(options->formatPurpose->width());
        givenForPurpose = options->formatPurpose->height();
        QMetaObject::invokeMethod(options, &QDialog::reject, Qt::QueuedConnection);
        return true;
    });
    QVERIFY(app_.trigger("optionsAction"));
    QVERIFY2(needed > 0 && given >= needed, qPrintable(QString("%1 pixels for %2").arg(given).arg(needed)));
    QVERIFY2(neededForPurpose > 0 && givenForPurpose >= neededForPurpose,
             qPrintable(QString("%1 pixels for %2").arg(givenForPurpose).arg(neededForPurpose)));
}

// Tools > Options shows the name the pattern gives the selected song as it is typed, and that is the file the batch
// writes; a pattern with an unknown placeholder cannot be confirmed.
void BatchDecodeTest::namePatternPreviewIsThePathWritten()
{
    app_.start();
    app_.addSongs({songPath("a.mp3")});
    QStringList previews;
    bool refused = false;
    app_.answerer().answer([&](QDialog* dialog) {
        auto* options = qobject_cast<OptionsDialog*>(dialog);
        if (options == nullptr)
            return false;
        auto* ok = options->findChild<QDialogButtonBox*>("optionsButtons")->button(QDialogButtonBox::Ok);
        options->namePatternEdit->setText("<titel>");
        refused = !ok->isEnabled();
        options->namePatternEdit->setText("<folder>/<track> <filename>: copy");
        previews << options->namePreview->text();
        options->namesForDevicesBox->setChecked(false);
        previews << options->namePreview->text();
        QMetaObject::invokeMethod(ok, &QAbstractButton::click, Qt::QueuedConnection);
        return true;
    });
    QVERIFY(app_.trigger("optionsAction"));
    QVERIFY(refused);
    const QString folder = QFileInfo(songPath("a.mp3")).dir().dirName();
    QCOMPARE(previews, (QStringList{"For example: " + folder + "/a_ copy.wav", "For example: " + folder + "/a: copy.wav"}));
    QTemporaryDir out;
    runBatch({}, out.path(), {}, {"Close"});
    QVERIFY(QFileInfo(out.filePath(previews.last().mid(int(qstrlen("For example: "))))).size() > 44);
}

void BatchDecodeTest::threeSongsInTurn()
{
    app_.start();
    QTemporaryDir out;
    QStringList rowsAtStart;
    QList<int> totalProgress;
    const QStringList labels = runBatch({songPath("a.mp3"), songPath("b.mp3"), songPath("c.mp3")}, out.path(), [&](int) {
        rowsAtStart << QString::number(ListView::rows(app_.songView()));
        QVERIFY(app_.find<QWidget>("progressPanel")->isVisible());
        // Removing the finished rows selects nothing the user did not select.
        QVERIFY(ListView::noneSelected(app_.songView()));
        QCOMPARE(app_.panelText(1), QStringLiteral("Approx. Size As WAV: [n/a]"));
        // The status bar follows the list.
        QCOMPARE(app_.panelText(0), rowsAtStart.last() + QStringLiteral(" song(s)"));
        totalProgress << app_.find<QProgressBar>("totalProgressBar")->value();
        QVERIFY(app_.find<QLabel>("batchTimeLabel")->text().startsWith("Elapsed 0:0"));
    });
    QCOMPARE(labels, (QStringList{"&Exporting: " + out.filePath("a.wav") + " (File 1 of 3)",
                                  "&Exporting: " + out.filePath("b.wav") + " (File 2 of 3)",
                                  "&Exporting: " + out.filePath("c.wav") + " (File 3 of 3)"}));
    QCOMPARE(rowsAtStart, (QStringList{"3", "2", "1"}));
    QCOMPARE(app_.answerer().texts(), QStringList{"Completed Decoding Process!"});
    QCOMPARE(app_.answerer().boxes().first().icon, QMessageBox::Information);
    QCOMPARE(app_.answerer().boxes().first().buttons, QMessageBox::Open | QMessageBox::Close);

    QVERIFY(!app_.find<QWidget>("progressPanel")->isVisible());
    QCOMPARE(ListView::rows(app_.songView()), 0);
    QCOMPARE(app_.panelText(0), QStringLiteral("0 song(s)"));
    QCOMPARE(app_.panelText(1), QStringLiteral("Approx. Size As WAV: [n/a]"));
    QCOMPARE(app_.panelText(2), QStringLiteral("Total Space Needed: [n/a]"));
    QCOMPARE(app_.panelText(3), QStringLiteral("0 minute(s) or 0 hour(s)"));
    // The batch's bar moves by playing time, never back.
    QCOMPARE(totalProgress.size(), 3);
    QVERIFY2(std::is_sorted(totalProgress.begin(), totalProgress.end()) && totalProgress.last() > 0,
             qPrintable(QString::number(totalProgress.last())));

    QCOMPARE(files(out.path()), (QStringList{"a.wav", "b.wav", "c.wav"}));
    for (const char* name : {"a", "b", "c"}) {
        const Fixtures::Wav wav = Fixtures::readWav(out.filePath(QString(name) + ".wav"));
        QVERIFY2(wav.valid, name);
        QVERIFY2(!wav.data.isEmpty() && wav.data == referenceSamples(songPath(QString(name) + ".mp3")), name);
    }
}

void BatchDecodeTest::emptyList()
{
    app_.start();
    app_.answerer().click(QMessageBox::Ok);
    QVERIFY(app_.trigger("decodeButton"));
    QCOMPARE(app_.answerer().texts(), QStringList{"No files available to decode."});
    QCOMPARE(app_.answerer().boxes().first().icon, QMessageBox::Warning);
    QVERIFY(!app_.window().isDecoding());
    QVERIFY(!app_.find<QWidget>("progressPanel")->isVisible());
}

void BatchDecodeTest::cancelledFolderDialog()
{
    app_.start();
    app_.addSongs({songPath("a.mp3")});
    const QStringList panels{app_.panelText(0), app_.panelText(1), app_.panelText(2), app_.panelText(3)};
    app_.answerer().cancel();
    QVERIFY(app_.trigger("decodeButton"));
    QVERIFY(!app_.window().isDecoding());
    QVERIFY(!app_.find<QWidget>("progressPanel")->isVisible());
    QCOMPARE(ListView::rows(app_.songView()), 1);
    QCOMPARE((QStringList{app_.panelText(0), app_.panelText(1), app_.panelText(2), app_.panelText(3)}), panels);
    QCOMPARE(app_.find<QLabel>("currentSongLabel")->text(), QStringLiteral("&Current File:"));
}

// A song's long path in the progress area never widens the window past a small screen at twice the scale
// (640 of the window's own pixels on a 1280-pixel screen); the whole path is in the label's tooltip.
void BatchDecodeTest::longNamesKeepTheWindowNarrow()
{
    app_.start();
    QTemporaryDir out;
    const QString folder = out.filePath(QString(120, u'n') + "/" + QString(120, u'm'));
    QVERIFY(QDir().mkpath(folder));
    int widest = 0;
    QString tip;
    runBatch({songPath("a.mp3")}, folder, [&](int) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);  // the label's new text laid out
        widest = std::max(widest, app_.window().minimumSizeHint().width());
        tip = app_.find<QLabel>("currentSongLabel")->toolTip();
    });
    QVERIFY2(widest > 0 && widest <= 620, qPrintable(QString::number(widest)));
    QVERIFY2(tip.contains(folder + "/a.wav"), qPrintable(tip));
}

void BatchDecodeTest::outputNames()
{
    app_.start();
    QTemporaryDir out;
    const QStringList labels = runBatch({songPath("Track"), songPath("a.b.mp3"), songPath("A/x.mp3"), songPath("B/x.mp3")}, out.path());
    QCOMPARE(labels.size(), 4);
    QVERIFY(labels[0].contains(out.filePath("Track.wav") + " (File 1 of 4)"));
    QVERIFY(labels[1].contains(out.filePath("a.b.wav") + " (File 2 of 4)"));
    // Two songs of one name never share a file: the second one's is numbered, and the end says so.
    QVERIFY(labels[2].contains(out.filePath("x.wav") + " (File 3 of 4)"));
    QVERIFY(labels[3].contains(out.filePath("x (2).wav") + " (File 4 of 4)"));
    QCOMPARE(files(out.path()), (QStringList{"Track.wav", "a.b.wav", "x (2).wav", "x.wav"}));
    QCOMPARE(Fixtures::readWav(out.filePath("x.wav")).data, referenceSamples(songPath("A/x.mp3")));
    QCOMPARE(Fixtures::readWav(out.filePath("x (2).wav")).data, referenceSamples(songPath("B/x.mp3")));
    QCOMPARE(app_.answerer().texts(), QStringList{"Completed Decoding Process!\n\n"
                                                  "Written under a numbered name, as the name was taken (1):\n"
                                                  "x.mp3 → x (2).wav"});
}

// WAV files of the batch already in the folder: asked once, before the first song.
void BatchDecodeTest::existingFiles_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("oldA");  // what a.wav holds afterwards: the old bytes, or none
    QTest::addColumn<QString>("summary");
    QTest::addColumn<int>("rowsLeft");
    const QString done = QStringLiteral("Completed Decoding Process!");
    QTest::newRow("overwrite") << QStringList{"Yes", "Close"} << QStringList{"a.wav", "b.wav", "c.wav", "keep.txt"} << "" << done << 0;
    QTest::newRow("keep both") << QStringList{"No", "Close"}
                               << QStringList{"a (2).wav", "a.wav", "b (2).wav", "b.wav", "c.wav", "keep.txt"} << "old a"
                               << done + "\n\nWritten under a numbered name, as the name was taken (2):\na.mp3 → a (2).wav\n"
                                         "b.mp3 → b (2).wav"
                               << 0;
    QTest::newRow("skip existing: their songs stay listed")
        << QStringList{"Skip", "Close"} << QStringList{"a.wav", "b.wav", "c.wav", "keep.txt"} << "old a"
        << "Decoded 1 of 3 songs\n\nSkipped, as their WAV file exists (2):\na.mp3\nb.mp3" << 2;
    QTest::newRow("cancel") << QStringList{"Cancel"} << QStringList{"a.wav", "b.wav", "keep.txt"} << "old a" << "" << 3;
}

void BatchDecodeTest::existingFiles()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, files);
    QFETCH(QString, oldA);
    QFETCH(QString, summary);
    QFETCH(int, rowsLeft);
    const QString answer = answers.first();
    app_.start();
    QTemporaryDir out;
    Fixtures::writeFile(out.filePath("a.wav"), "old a");
    Fixtures::writeFile(out.filePath("b.wav"), "old b");
    Fixtures::writeFile(out.filePath("keep.txt"), "other");
    // A part file left by a writer that has ended goes; one of a running writer (this process) stays until it ends.
    Fixtures::writeFile(out.filePath(".a.wav.part-999999999-0"), "stale");
    const QString running = QStringLiteral(".b.wav.part-%1-7").arg(QCoreApplication::applicationPid());
    Fixtures::writeFile(out.filePath(running), "being written");
    files << running;
    runBatch({songPath("a.mp3"), songPath("b.mp3"), songPath("c.mp3")}, out.path(), {}, answers);
    const QString question = app_.answerer().texts().value(0);
    QVERIFY2(question.startsWith("2 of the WAV files to be written already exist in " + out.path()), qPrintable(question));
    QCOMPARE(app_.answerer().boxes().first().icon, QMessageBox::Question);
    // Enter keeps both; nothing is overwritten by a key pressed in haste.
    QCOMPARE(app_.answerer().boxes().first().defaultButton, QMessageBox::No);
    QCOMPARE(app_.answerer().texts().size(), summary.isEmpty() ? 1 : 2);
    if (!summary.isEmpty()) {
        QCOMPARE(app_.answerer().texts().last(), summary);
        // Numbered names are for information; songs skipped are to look at.
        QCOMPARE(app_.answerer().boxes().last().icon, answer == "Skip" ? QMessageBox::Warning : QMessageBox::Information);
    }
    QCOMPARE(ListView::rows(app_.songView()), rowsLeft);
    files.sort();
    QCOMPARE(BatchDecodeTest::files(out.path()), files);
    QCOMPARE(Fixtures::readFile(out.filePath("a.wav")) == "old a", oldA == "old a");
    if (answer == "No")
        QCOMPARE(Fixtures::readWav(out.filePath("a (2).wav")).data, referenceSamples(songPath("a.mp3")));
}

void BatchDecodeTest::failingSongsAreReportedAndSkipped()
{
    app_.start();
    QTemporaryDir out, scratch;
    // Listed while valid, spoilt before the batch: no MPEG audio any more, and gone.
    const QString spoilt = scratch.filePath("spoilt.mp3");
    const QString gone = scratch.filePath("gone.mp3");
    QVERIFY(QFile::copy(songPath("a.mp3"), spoilt));
    QVERIFY(QFile::copy(songPath("a.mp3"), gone));
    // A folder stands under c.wav: c.mp3 is written beside it under a numbered name.
    QVERIFY(QDir(out.path()).mkdir("c.wav"));
    for (const QString& song : {spoilt, gone})
        app_.addSongs({song});
    Fixtures::writeFile(spoilt, QByteArray(5000, 'x'));
    QVERIFY(QFile::remove(gone));

    // One summary: how many were written, the renamed song and the failures with their reasons.
    runBatch({songPath("a.mp3"), songPath("c.mp3"), songPath("b.mp3")}, out.path());
    QCOMPARE(app_.answerer().texts().size(), 1);
    const QString report = app_.answerer().texts().first();
    QCOMPARE(app_.answerer().boxes().first().icon, QMessageBox::Warning);
    QVERIFY2(report.startsWith("Decoded 3 of 5 songs\n\nWritten under a numbered name, as the name was taken (1):\n"
                               "c.mp3 → c (2).wav\n\nFailed; no WAV file was written (2):\n"),
             qPrintable(report));
    QVERIFY2(report.contains("\nspoilt.mp3: no MPEG audio"), qPrintable(report));
    QVERIFY2(report.contains("\ngone.mp3: cannot open " + gone + ": No such file or directory"), qPrintable(report));
    // The failed songs stay in the list with their reasons; the status bar counts them.
    QCOMPARE(ListView::rows(app_.songView()), 2);
    QCOMPARE(ListView::text(app_.songView(), 0, 0), spoilt);
    QVERIFY(ListView::text(app_.songView(), 0, 4).startsWith("Failed: no MPEG audio"));
    QCOMPARE(ListView::text(app_.songView(), 1, 4), "Failed: cannot open " + gone + ": No such file or directory");
    QCOMPARE(app_.panelText(0), QStringLiteral("2 song(s)"));
    // Nothing partial: the three good songs, and the folder that was in the way, as it was.
    QCOMPARE(files(out.path()), (QStringList{"a.wav", "b.wav", "c (2).wav", "c.wav"}));
    QVERIFY(QFileInfo(out.filePath("c.wav")).isDir());
    QVERIFY(QDir(out.filePath("c.wav")).isEmpty());
}

// Damage and a change of format: the WAV files hold the sound, and one box before the completion names both.
void BatchDecodeTest::irregularStreamsAreWrittenAndReportedApart()
{
    app_.start();
    QTemporaryDir out, scratch;
    QByteArray damaged = Fixtures::readFile(songPath("minute.mp3"));  // long enough to decode in segments
    damaged.replace(damaged.size() / 2, 4000, QByteArray(4000, '\0'));
    const QString damagedSong = Fixtures::writeFile(scratch.filePath("damaged.mp3"), damaged);
    const QString spliced = Fixtures::writeFile(scratch.filePath("spliced.mp3"), Fixtures::readFile(songPath("a.mp3")) + Fixtures::readFile(songPath("c.mp3")));

    runBatch({damagedSong, spliced, songPath("b.mp3")}, out.path());
    QCOMPARE(app_.answerer().texts().size(), 1);
    const QString report = app_.answerer().texts().first();
    QCOMPARE(app_.answerer().boxes().first().icon, QMessageBox::Warning);
    QVERIFY2(report.startsWith("Completed Decoding Process!\n\nWritten with an irregular stream (damage, or a change of format); "
                               "the WAV files hold all the sound that could be decoded (2):"),
             qPrintable(report));
    const QRegularExpressionMatch damage = QRegularExpression("\ndamaged\\.mp3: (1\\d) damaged frames skipped at 0:29\n").match(report);
    QVERIFY2(damage.hasMatch(), qPrintable(report));
    QVERIFY2(report.contains("\nspliced.mp3: the stream changes to 16000 Hz mono at 0:01 (converted to 44100 Hz stereo)"), qPrintable(report));
    QCOMPARE(files(out.path()), (QStringList{"b.wav", "damaged.wav", "spliced.wav"}));
    const QByteArray ours = Fixtures::readWav(out.filePath("damaged.wav")).data;
    QVERIFY(ours.startsWith(referenceSamples(damagedSong)));
    // All but the frames the report names (give or take one: the end's padding).
    const double lost = (referenceSamples(songPath("minute.mp3")).size() - ours.size()) / (1152.0 * 4);
    QVERIFY2(qAbs(lost - damage.captured(1).toInt()) <= 1.0, qPrintable(QString::number(lost)));
}

// One report, two readers: the window's summary and tunmill-decode's name the same sections and lines (a song
// written under a numbered name, the gains of equal loudness, a song that fails), the window by file name.
void BatchDecodeTest::summaryReadsAsTunmillDecodes()
{
    QTemporaryDir work, windowOut, commandLineOut;
    QStringList songs;
    for (const QString& name : {QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("broken.mp3")}) {
        songs << work.filePath(name);
        QVERIFY(QFile::copy(songPath(name == "broken.mp3" ? "c.mp3" : name), songs.last()));
    }
    for (const QTemporaryDir* out : {&windowOut, &commandLineOut})
        Fixtures::writeFile(out->filePath("a.wav"), "old");
    QSettings().setValue("Batch/Loudness", "track");
    app_.start();
    app_.addSongs(songs);
    Fixtures::writeFile(songs.last(), QByteArray(3000, 'x'));  // listed as a song, then no longer one
    runBatch({}, windowOut.path(), {}, {"No", "Close"});
    const QString summary = app_.answerer().texts().last();

    QProcess decode;
    decode.start(QStringLiteral(TUNMILL_DECODE), QStringList{"--loudness", "track", "-o", commandLineOut.path()} + songs);
    QVERIFY(decode.waitForFinished(60000));
    QCOMPARE(decode.exitCode(), 1);
    const QString errors = QString::fromUtf8(decode.readAllStandardError());
    QStringList printed = errors.mid(errors.indexOf("Converted 2 of 3 song(s).\n")).split(u'\n', Qt::SkipEmptyParts).mid(1);
    for (QString& line : printed)
        line = line.replace("  " + work.path() + "/", QString());
    QVERIFY2(summary.startsWith("Decoded 2 of 3 songs\n\n"), qPrintable(summary));
    const QStringList shown = summary.split(u'\n', Qt::SkipEmptyParts).mid(1);
    QCOMPARE(shown, printed);
    QCOMPARE(shown.filter(QRegularExpression("^(Written under|Brought to|Failed)")).size(), 3);
    QVERIFY2(shown.filter(QRegularExpression("^b\\.mp3: [-+][0-9]+\\.[0-9]{2} dB \\(from [-+][0-9]+\\.[0-9] LUFS\\)$")).size() == 1, qPrintable(summary));
}

// Album loudness measures every song before the first is written: the progress area counts them, and the
// batch's progress (and so its time left) counts the measuring as half the work.
void BatchDecodeTest::albumMeasuredBeforeItsSongsShowsProgress()
{
    QSettings().setValue("Batch/Loudness", "album");
    app_.start();
    QTemporaryDir out;
    QStringList measuring;
    Conversion::Seconds atFirstSong;
    connect(&app_.window().conversion(), &Conversion::songMeasured, this,
            [&] { measuring << app_.find<QLabel>("currentSongLabel")->text(); });
    connect(&app_.window().conversion(), &Conversion::phaseChanged, this, [&](Conversion::Phase phase) {
        if (phase == Conversion::Phase::Decoding)
            atFirstSong = app_.window().conversion().progress();
    });
    runBatch({songPath("a.mp3"), songPath("b.mp3"), songPath("c.mp3")}, out.path(), {}, {"Close"});
    QCOMPARE(measuring, (QStringList{"Measuring loudness: 1 of 3 songs", "Measuring loudness: 2 of 3 songs", "Measuring loudness: 3 of 3 songs"}));
    QVERIFY2(atFirstSong.done > 0 && atFirstSong.done == atFirstSong.left, qPrintable(QString("%1 done, %2 left").arg(atFirstSong.done).arg(atFirstSong.left)));
    QCOMPARE(files(out.path()), (QStringList{"a.wav", "b.wav", "c.wav"}));
}

// A song whose name is Latin-1 on disk: its WAV file's name has the same bytes.
void BatchDecodeTest::nameThatIsNotUtf8()
{
    app_.start();
    Fixtures::ByteNamedDir out, scratch;
    const QByteArray raw = Fixtures::writeFileNamed(scratch.path(), "caf\xE9.mp3", Fixtures::readFile(songPath("b.mp3")));

    const QStringList labels = runBatch({NativePath::fromNative(raw)}, out.path());
    QCOMPARE(labels, QStringList{"&Exporting: " + out.path() + "/caf\uFFFD.wav (File 1 of 1)"});
    QCOMPARE(app_.answerer().texts(), QStringList{"Completed Decoding Process!"});
    QFile wav;
    QCOMPARE(NativePath::openToRead(&wav, NativePath::fromNative(QFile::encodeName(out.path()) + "/caf\xE9.wav")), QString());
    QVERIFY(wav.readAll().endsWith(referenceSamples(songPath("b.mp3"))));
}

void BatchDecodeTest::listChangesDuringABatch_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<QStringList>("wavs");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("boxes");

    const QString done = QStringLiteral("Completed Decoding Process!");
    const QStringList ok{"Close"};
    QTest::newRow("a waiting song removed is not decoded")
        << "remove b" << "a" << QStringList{"(File 1 of 3)", "(File 2 of 2)"} << QStringList{"a.wav", "c.wav"} << ok << QStringList{done};
    QTest::newRow("the song being decoded removed: it is finished, and no other row goes")
        << "remove a" << "a" << QStringList{"(File 1 of 3)", "(File 2 of 3)", "(File 3 of 3)"}
        << QStringList{"a.wav", "b.wav", "c.wav"} << ok << QStringList{done};
    QTest::newRow("the list cleared: the song being decoded is finished, then the batch ends")
        << "clear" << "long" << QStringList{"(File 1 of 3)"} << QStringList{"long.wav"} << QStringList{"Yes", "Close"}
        << QStringList{"Are you sure you would like to clear all files?", done};
    QTest::newRow("a song added joins the batch")
        << "add" << "a" << QStringList{"(File 1 of 3)", "(File 2 of 4)", "(File 3 of 4)", "(File 4 of 4)"}
        << QStringList{"Track.wav", "a.wav", "b.wav", "c.wav"} << ok << QStringList{done};
    QTest::newRow("Decode Files pressed again is ignored")
        << "decode" << "a" << QStringList{"(File 1 of 3)", "(File 2 of 3)", "(File 3 of 3)"}
        << QStringList{"a.wav", "b.wav", "c.wav"} << ok << QStringList{done};
    // A long first song: the batch still runs while the folder dialog is answered.
    QTest::newRow("a cancelled Add Directory keeps the batch's folder")
        << "cancel directory" << "long" << QStringList{"(File 1 of 3)", "(File 2 of 3)", "(File 3 of 3)"}
        << QStringList{"b.wav", "c.wav", "long.wav"} << QStringList{"Cancel", "Close"} << QStringList{done};
}

void BatchDecodeTest::listChangesDuringABatch()
{
    QFETCH(QString, change);
    QFETCH(QString, first);
    QFETCH(QStringList, counts);
    QFETCH(QStringList, wavs);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, boxes);
    app_.start();
    QTemporaryDir out;
    const auto select = [this](const QString& song) {
        const int row = ListView::find(app_.songView(), song);
        QVERIFY(row >= 0);
        ListView::select(app_.songView(), row);
    };
    const auto trigger = [this](const char* action) { QVERIFY(app_.trigger(action)); };
    const QStringList labels = runBatch({songPath(first + ".mp3"), songPath("b.mp3"), songPath("c.mp3")}, out.path(), [&](int song) {
        if (song != 1)
            return;
        if (change == "remove b" || change == "remove a") {
            select(songPath(change.back() + QStringLiteral(".mp3")));
            trigger("removeSongAction");
        } else if (change == "clear") {
            trigger("clearAllSongsAction");
        } else if (change == "add") {
            app_.addSongs({songPath("Track")});
        } else if (change == "decode") {
            trigger("decodeButton");
        } else if (change == "cancel directory") {
            trigger("addDirectoryButton");
        }
    }, answers);
    QCOMPARE(labels.size(), counts.size());
    for (int i = 0; i < counts.size(); ++i)
        QVERIFY2(labels[i].endsWith(counts[i]), qPrintable(labels[i]));
    QVERIFY2(labels.first().contains(out.filePath(first + ".wav")), qPrintable(labels.first()));
    QCOMPARE(files(out.path()), wavs);
    QCOMPARE(app_.answerer().texts(), boxes);
    QCOMPARE(ListView::rows(app_.songView()), 0);
}

// Closing asks first; No keeps the batch going, Yes stops it: the song being decoded leaves no file, and no
// summary holds up the way out.
void BatchDecodeTest::closingDuringABatchAsks()
{
    app_.start();
    QTemporaryDir out;
    for (const char* song : {"long.mp3", "b.mp3"})
        app_.addSongs({songPath(song)});
    int attempts = 0;
    bool closed = false;
    bool asking = false;  // progress goes on while the question is open: one question at a time
    connect(&app_.window().conversion(), &Conversion::songProgress, this, [&] {
        if (attempts < 2 && !asking) {
            ++attempts;
            asking = true;
            closed = app_.window().close();
            asking = false;
        }
    });
    app_.answerer().choose({out.path()});
    app_.answerer().click(QMessageBox::No);
    app_.answerer().click(QMessageBox::Yes);
    QVERIFY(app_.trigger("decodeButton"));
    QTRY_VERIFY_WITH_TIMEOUT(attempts == 2, 10000);
    QVERIFY(closed);
    QCOMPARE(app_.answerer().texts(), QStringList(2, "Stop decoding and quit?"));
    // The song being decoded ends when the engine has dropped its file.
    QTRY_VERIFY(!app_.window().isDecoding());
    QCOMPARE(ListView::rows(app_.songView()), 2);
    app_.stop();
    QCOMPARE(files(out.path()), QStringList());
}

void BatchDecodeTest::batchEndWaitsForTheCloseQuestion_data()
{
    QTest::addColumn<bool>("quit");
    QTest::newRow("No: the summary comes after the question") << false;
    QTest::newRow("Yes: the program ends without a summary") << true;
}

// A batch that ends while "Stop decoding and quit?" is open holds its end until the question is answered: the
// summary never stands over the question.
void BatchDecodeTest::batchEndWaitsForTheCloseQuestion()
{
    QFETCH(bool, quit);
    app_.start();
    QTemporaryDir out;
    app_.addSongs({songPath("long.mp3")});  // long enough for the question to come first
    bool asked = false;
    connect(&app_.window().conversion(), &Conversion::songRangeKnown, this, [&] {
        if (!std::exchange(asked, true))
            QMetaObject::invokeMethod(&app_.window(), &QWidget::close, Qt::QueuedConnection);
    });
    bool endedUnderTheQuestion = false;
    QStringList openWhenTheSummaryCame;
    app_.answerer().choose({out.path()});
    // The question is answered only once the batch has ended behind it.
    app_.answerer().answer([&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (box == nullptr || box->text() != "Stop decoding and quit?")
            return false;
        auto* answerWhenEnded = new QTimer(box);
        connect(answerWhenEnded, &QTimer::timeout, box, [&, box] {
            if (app_.window().conversion().running())
                return;
            endedUnderTheQuestion = true;
            box->button(quit ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        answerWhenEnded->start(10);
        return true;
    });
    if (!quit)
        app_.answerer().answer([&](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (box == nullptr)
                return false;
            for (const QWidget* widget : QApplication::topLevelWidgets())
                if (qobject_cast<const QMessageBox*>(widget) != nullptr && widget->isVisible())
                    openWhenTheSummaryCame << qobject_cast<const QMessageBox*>(widget)->text();
            QMetaObject::invokeMethod(box->button(QMessageBox::Close), &QAbstractButton::click, Qt::QueuedConnection);
            return true;
        });
    QVERIFY(app_.trigger("decodeButton"));
    QTRY_VERIFY_WITH_TIMEOUT(endedUnderTheQuestion && app_.answerer().unanswered() == 0, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(app_.window().isVisible() == !quit, 10000);
    QCOMPARE(files(out.path()), QStringList{"long.wav"});
    if (!quit)
        QCOMPARE(openWhenTheSummaryCame, QStringList{"Completed Decoding Process!"});
    QCOMPARE(ListView::rows(app_.songView()), 0);
}

// Stop (the button, or Esc) during the first or the last song: that song leaves no file, the songs not written stay
// listed, and the summary says how many were written.
void BatchDecodeTest::stop_data()
{
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<bool>("escape");
    QTest::newRow("the button, during the first song") << 1 << false;
    QTest::newRow("Esc, during the last song") << 3 << true;
}

void BatchDecodeTest::stop()
{
    QFETCH(int, stopAt);
    QFETCH(bool, escape);
    app_.start();
    QTemporaryDir out;
    bool paused = false;
    runBatch({songPath("a.mp3"), songPath("b.mp3"), songPath("long.mp3")}, out.path(), [&](int song) {
        if (song != stopAt)
            return;
        // Paused first (the button, or its shortcut): the song waits where it is; Stop ends it all the same.
        auto* pause = app_.find<QPushButton>("pauseButton");
        if (escape) {
            app_.window().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&app_.window()));
            QTest::keyClick(&app_.window(), Qt::Key_U, Qt::ControlModifier);
        } else {
            pause->click();
        }
        paused = app_.window().conversion().paused() && pause->text() == QStringLiteral("Res&ume")
            && app_.find<QAction>("pauseAction")->text() == QStringLiteral("Res&ume");
        if (escape)
            QTest::keyClick(&app_.window(), Qt::Key_Escape);
        else
            app_.find<QPushButton>("stopButton")->click();
    });
    QVERIFY(paused);
    QStringList written{"a.wav", "b.wav"};
    written = written.mid(0, stopAt - 1);
    QCOMPARE(files(out.path()), written);
    QCOMPARE(ListView::rows(app_.songView()), 3 - (stopAt - 1));
    QCOMPARE(app_.answerer().texts(), QStringList{QStringLiteral("Stopped: %1 of 3 songs written").arg(stopAt - 1)});
    QCOMPARE(app_.panelText(0), QStringLiteral("%1 song(s)").arg(3 - (stopAt - 1)));
}

// Decode Files stands in the Decode menu with its shortcut, beside Pause and Stop with theirs (usable only while
// a batch runs); Ctrl+D starts a batch with the focus in the list.
void BatchDecodeTest::decodeFromTheKeyboard()
{
    app_.start();
    const QMenu* menu = app_.find<QMenu>("decodeMenu");
    QStringList items;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            items << action->text() + u'|' + action->shortcut().toString() + u'|' + (action->isEnabled() ? "on" : "off");
    QCOMPARE(items, (QStringList{"&Decode Files|Ctrl+D|on", "Pa&use|Ctrl+U|off", "&Stop|Esc|off"}));
    QTemporaryDir out;
    app_.addSongs({songPath("a.mp3")});
    bool enabledDuringTheBatch = false;
    connect(&app_.window().conversion(), &Conversion::songRangeKnown, this, [&] {
        enabledDuringTheBatch = app_.find<QAction>("pauseAction")->isEnabled() && app_.find<QAction>("stopAction")->isEnabled();
    });
    app_.answerer().choose({out.path()});
    app_.answerer().click(QMessageBox::Close);
    app_.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&app_.window()));
    app_.songView()->setFocus();
    QTest::keyClick(app_.songView(), Qt::Key_D, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!app_.window().isDecoding() && files(out.path()) == QStringList{"a.wav"}, 30000);
    QVERIFY(enabledDuringTheBatch);
    QVERIFY(!app_.find<QAction>("stopAction")->isEnabled());
}

// A second batch shows none of the first one's progress while its questions are open: empty bars, no song, no
// time taken.
void BatchDecodeTest::progressStartsEmpty()
{
    app_.start();
    QTemporaryDir out;
    runBatch({songPath("a.mp3"), songPath("b.mp3")}, out.path(), {}, {"Close"});
    QStringList shown;
    app_.addSongs({songPath("a.mp3")});
    app_.answerer().choose({out.path()});
    app_.answerer().answer([&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (box == nullptr)
            return false;
        // A second of the question: the clock shows the time again.
        QMetaObject::invokeMethod(app_.find<QTimer>("batchClock"), "timeout", Qt::DirectConnection);
        shown << app_.find<QLabel>("currentSongLabel")->text() << app_.find<QLabel>("batchTimeLabel")->text()
              << QString::number(app_.find<QProgressBar>("totalProgressBar")->value())
              << QString::number(app_.find<QProgressBar>("songProgressBar")->value());
        QMetaObject::invokeMethod(box->button(QMessageBox::Cancel), &QAbstractButton::click, Qt::QueuedConnection);
        return true;
    });
    QVERIFY(app_.trigger("decodeButton"));
    QTRY_VERIFY_WITH_TIMEOUT(app_.answerer().unanswered() == 0 && !app_.window().isDecoding(), 30000);
    QCOMPARE(shown, (QStringList{"&Current File:", "Elapsed 0:00", "0", "0"}));
}

// The folder for the WAV files is asked under its own title and starts in the last one used; the summary's
// Open Folder shows it in the file manager.
void BatchDecodeTest::outputFolderDialog()
{
    app_.start();
    QTemporaryDir first, second;
    QStringList seen;
    const auto choose = [&](const QString& folder, QMessageBox::StandardButton summaryAnswer) {
        app_.answerer().answer([&seen, folder](QDialog* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            if (files == nullptr)
                return false;
            seen << files->windowTitle() + u'|' + files->directory().absolutePath();
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(folder);
            QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
            return true;
        });
        app_.answerer().click(summaryAnswer);
        app_.addSongs({songPath("c.mp3")});
        QVERIFY(app_.trigger("decodeButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!app_.window().isDecoding(), 30000);
    };
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    choose(first.path(), QMessageBox::Close);
    QVERIFY(opened_.isEmpty());
    choose(second.path(), QMessageBox::Open);
    QCOMPARE(opened_, QList<QUrl>{QUrl::fromLocalFile(second.path())});
    QCOMPARE(seen.size(), 2);
    QVERIFY(seen[0].startsWith(QStringLiteral("Choose the folder for the WAV files|")));
    QCOMPARE(seen[1], QStringLiteral("Choose the folder for the WAV files|") + first.path());
    QCOMPARE(files(second.path()), QStringList{"c.wav"});
}

// The folder dialog makes a folder typed that is not there; when the batch it was made for does not start (No to
// the CD's length), the folders it made go again, and the folder they were made in stays.
void BatchDecodeTest::folderMadeForABatchThatDoesNotStartGoes()
{
    QTemporaryDir in, out;
    const QString longSong = Fixtures::writeFile(in.filePath("claims75.mp3"), Fixtures::xingFrame(0xFFFB9064, 417, 36, 0x1, 75 * 60 * 44100 / 1152)
                                                                               + Fixtures::frames(0xFFFB9064, 417, 4));
    QSettings().setValue(QStringLiteral("Batch/WavFormat"), QStringLiteral("cd"));
    QSettings().setValue(QStringLiteral("Batch/DiscMinutes"), 74);
    app_.start();
    app_.addSongs({longSong});
    app_.answerer().choose({out.filePath("new/cd")});
    app_.answerer().click(QMessageBox::Yes);  // make it
    app_.answerer().click(QMessageBox::No);   // too long for the CD: no batch
    QVERIFY(app_.trigger("decodeButton"));
    QTRY_COMPARE_WITH_TIMEOUT(app_.answerer().unanswered(), 0, 30000);
    QVERIFY2(app_.answerer().texts().first().startsWith("The folder " + out.filePath("new/cd") + " does not exist."),
             qPrintable(app_.answerer().texts().join(" | ")));
    QVERIFY(!app_.window().isDecoding());
    QCOMPARE(files(out.path()), QStringList());
    QVERIFY(QFileInfo(out.path()).isDir());
}

// The preview plays with its own engine player: a song previewed while the batch decodes it, and another, leave
// the batch's WAV files as they would be without.
void BatchDecodeTest::previewDuringABatch()
{
    app_.start();
    QTemporaryDir out;
    QList<int> previewStates;
    connect(&app_.program().previewWindow.player, &EnginePlayer::stateChanged, this,
            [&](int state) { previewStates << state; });
    runBatch({songPath("minute.mp3"), songPath("b.mp3")}, out.path(), [&](int song) {
        QTreeView* list = app_.songView();
        ListView::select(list, song == 1 ? 0 : ListView::rows(list) - 1);
        QVERIFY(app_.trigger("previewAction"));
        if (song == 1) {
            app_.addSongs({songPath("c.mp3")});  // previewed while the batch decodes b.mp3
        } else {
            app_.program().previewWindow.close();
        }
    });
    // It played: the dummy output of the tests may take a short song to its end before Playing is seen.
    QVERIFY(previewStates.contains(EnginePlayer::Playing) || previewStates.contains(EnginePlayer::EndOfStream));
    QCOMPARE(files(out.path()), (QStringList{"b.wav", "c.wav", "minute.wav"}));
    for (const char* name : {"minute", "b", "c"})
        QVERIFY2(Fixtures::readWav(out.filePath(QString(name) + ".wav")).data == referenceSamples(songPath(QString(name) + ".mp3")), name);
}

void BatchDecodeTest::selectionStaysAsTheUserLeftIt()
{
    app_.start();
    QTemporaryDir out;
    QStringList selected;
    runBatch({songPath("a.mp3"), songPath("b.mp3"), songPath("c.mp3")}, out.path(), [&](int song) {
        QTreeView* list = app_.songView();
        if (song == 1)
            list->selectionModel()->select(list->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const QModelIndexList rows = list->selectionModel()->selectedRows();
        selected << (rows.isEmpty() ? QString() : rows.first().data().toString());
    });
    QCOMPARE(selected, (QStringList{songPath("c.mp3"), songPath("c.mp3"), songPath("c.mp3")}));
}

// Two engines side by side: both songs show, the rows leave in the list's order, and the WAV files are mpg123's.
void BatchDecodeTest::twoSongsAtOnce()
{
    QSettings().setValue(QStringLiteral("Batch/Jobs"), 2);
    app_.start();
    QTemporaryDir out;
    QStringList secondLabels;
    QStringList firstRows;
    connect(&app_.window().conversion(), &Conversion::songProgress, this, [&](int job) {
        if (job == 1)
            secondLabels << app_.find<QLabel>("currentSongLabel2")->text();
        firstRows << (ListView::rows(app_.songView()) > 0 ? ListView::text(app_.songView(), 0, 0) : QString());
    });
    runBatch({songPath("minute.mp3"), songPath("a.mp3"), songPath("b.mp3")}, out.path());
    QVERIFY(!secondLabels.isEmpty());
    QVERIFY2(secondLabels.first().startsWith("Exporting: " + out.filePath("a.wav") + " (File 2 of 3)"), qPrintable(secondLabels.first()));
    // a.mp3 ends long before minute.mp3, but minute.mp3's row leaves first.
    firstRows.removeDuplicates();
    QCOMPARE(firstRows.first(), songPath("minute.mp3"));
    QVERIFY2(!firstRows.contains(songPath("b.mp3")) || firstRows.indexOf(songPath("b.mp3")) > firstRows.indexOf(songPath("minute.mp3")),
             qPrintable(firstRows.join(", ")));
    QCOMPARE(app_.answerer().texts(), QStringList{"Completed Decoding Process!"});
    QCOMPARE(ListView::rows(app_.songView()), 0);
    QCOMPARE(files(out.path()), (QStringList{"a.wav", "b.wav", "minute.wav"}));
    for (const char* name : {"minute", "a", "b"})
        QVERIFY2(Fixtures::readWav(out.filePath(QString(name) + ".wav")).data == referenceSamples(songPath(QString(name) + ".mp3")), name);
}

// With more engines than the progress area shows bars for (Batch/Jobs 8), the songs beyond the first two are
// counted in one line, and every song is written as it would be alone.
void BatchDecodeTest::manySongsAtOnceStayCompact()
{
    QSettings().setValue(QStringLiteral("Batch/Jobs"), 8);
    app_.start();
    QTemporaryDir out;
    QStringList counted;
    connect(&app_.window().conversion(), &Conversion::songStarted, this, [&](int job) {
        if (job >= 2)
            counted << app_.find<QLabel>("moreSongsLabel")->text();
    });
    const QStringList names{"minute", "a", "b", "c"};
    QStringList songs;
    for (const QString& name : names)
        songs << songPath(name + ".mp3");
    runBatch(songs, out.path());
    QCOMPARE(counted, (QStringList{"... and 1 more song(s) being decoded", "... and 2 more song(s) being decoded"}));
    QCOMPARE(app_.window().findChildren<QProgressBar*>(QRegularExpression("^songProgressBar")).size(), 2);
    QVERIFY(app_.find<QLabel>("moreSongsLabel")->isHidden());
    QCOMPARE(app_.answerer().texts(), QStringList{"Completed Decoding Process!"});
    for (const QString& name : names)
        QVERIFY2(Fixtures::readWav(out.filePath(name + ".wav")).data == referenceSamples(songPath(name + ".mp3")), qPrintable(name));
}

void BatchDecodeTest::chooseOptions(const std::function<void(OptionsDialog&)>& choose)
{
    app_.answerer().answer([choose](QDialog* dialog) {
        auto* options = qobject_cast<OptionsDialog*>(dialog);
        if (options == nullptr)
            return false;
        choose(*options);
        QMetaObject::invokeMethod(options, &QDialog::accept, Qt::QueuedConnection);
        return true;
    });
    QVERIFY(app_.trigger("optionsAction"));
}

// The options' "Include subfolders" and "Keep the folder structure", remembered: a folder's subfolders are scanned, and their
// WAV files go into the same subfolders of the output folder.
void BatchDecodeTest::subfoldersKeepTheirStructure()
{
    QTemporaryDir in, out;
    QVERIFY(QDir(in.path()).mkpath("A"));
    QVERIFY(QDir(in.path()).mkpath("B"));
    QVERIFY(QFile::copy(songPath("A/x.mp3"), in.filePath("A/x.mp3")));
    QVERIFY(QFile::copy(songPath("B/x.mp3"), in.filePath("B/x.mp3")));
    QVERIFY(QFile::copy(songPath("c.mp3"), in.filePath("c.mp3")));
    app_.start();
    chooseOptions([](OptionsDialog& options) {
        for (QCheckBox* box : {options.includeSubfoldersBox, options.keepFolderStructureBox}) {
            QVERIFY(!box->isChecked());
            box->click();
        }
    });
    QCOMPARE(QSettings().value("Scan/Subfolders").toBool(), true);
    QCOMPARE(QSettings().value("Batch/KeepFolderStructure").toBool(), true);
    app_.answerer().choose({in.path()});
    QVERIFY(app_.trigger("addDirectoryAction"));
    QCOMPARE(ListView::rows(app_.songView()), 3);
    runBatch({}, out.path());
    QCOMPARE(app_.answerer().texts().last(), QStringLiteral("Completed Decoding Process!"));
    QCOMPARE(files(out.path()), (QStringList{"A", "B", "c.wav"}));
    QCOMPARE(Fixtures::readWav(out.filePath("A/x.wav")).data, referenceSamples(songPath("A/x.mp3")));
    QCOMPARE(Fixtures::readWav(out.filePath("B/x.wav")).data, referenceSamples(songPath("B/x.mp3")));
}

// The format and the tags chosen in the options: remembered, the status bar's estimate follows the format at once,
// and the batch writes it, with the song's title in the file.
void BatchDecodeTest::formatAndTagsFromTheOptions()
{
    QTemporaryDir work, out;
    const QString tagged = work.filePath("tagged.mp3");
    QVERIFY(Fixtures::encode(tagged, {"lame", "-b", "32", "-m", "m", "--tt", "Options Title"}, 16000, 1, 1.0));
    app_.start();
    app_.addSongs({tagged});
    // One second of 16 kHz mono: 32,044 bytes as the song is; 176,444 as Audio CD (44,100 Hz, 4 bytes a frame).
    QCOMPARE(app_.panelText(2), QStringLiteral("Total Space Needed: 31 kb"));
    chooseOptions([](OptionsDialog& options) {
        QCOMPARE(options.formatBox->currentIndex(), 0);
        QVERIFY(options.copyTagsBox->isChecked());
        // What is for a burner alone goes with the Audio CD format alone.
        QVERIFY(!options.cueSheetBox->isEnabled() && !options.cdSectorsBox->isEnabled() && !options.discBox->isEnabled());
        options.formatBox->setCurrentIndex(int(WavFormat::AudioCd));
        QVERIFY(options.cueSheetBox->isEnabled() && options.cdSectorsBox->isEnabled() && options.discBox->isEnabled());
    });
    QCOMPARE(QSettings().value("Batch/WavFormat").toString(), QStringLiteral("cd"));
    QCOMPARE(app_.panelText(2), QStringLiteral("Total Space Needed: 172 kb"));
    runBatch({}, out.path());
    const Fixtures::Wav wav = Fixtures::readWav(out.filePath("tagged.wav"));
    QVERIFY(wav.valid);
    QCOMPARE((QList<int>{wav.rate, wav.channels, wav.bits}), (QList<int>{44100, 2, 16}));
    QVERIFY(Fixtures::readFile(out.filePath("tagged.wav")).contains("Options Title"));
}

// A custom format chosen in the options (22,050 Hz, mono, A-law) is remembered, shown again as chosen, and
// written, as ffprobe reads the file.
void BatchDecodeTest::customFormatRemembered()
{
    QTemporaryDir out;
    app_.start();
    chooseOptions([](OptionsDialog& options) {
        QVERIFY(!options.customRateBox->isVisible());
        options.formatBox->setCurrentIndex(int(WavFormatCount));  // "Custom", the last
        QVERIFY(options.customRateBox->isVisible() && !options.formatPurpose->isVisible());
        options.customRateBox->setCurrentIndex(options.customRateBox->findData(22050));
        options.customChannelsBox->setCurrentIndex(1);
        options.customSamplesBox->setCurrentIndex(options.customSamplesBox->findData(int(MPG123_ENC_ALAW_8)));
    });
    QSettings settings;
    QCOMPARE((QStringList{settings.value("Batch/WavFormat").toString(), settings.value("Batch/CustomRate").toString(),
                          settings.value("Batch/CustomChannels").toString(), settings.value("Batch/CustomSamples").toString()}),
             (QStringList{"custom", "22050", "1", "alaw"}));
    chooseOptions([](OptionsDialog& options) {
        QCOMPARE(options.formatBox->currentIndex(), int(WavFormatCount));
        QCOMPARE(options.customRateBox->currentData().toInt(), 22050);
        QCOMPARE(options.customChannelsBox->currentIndex(), 1);
        QCOMPARE(options.customSamplesBox->currentData().toInt(), int(MPG123_ENC_ALAW_8));
    });
    runBatch({songPath("a.mp3")}, out.path());
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-show_entries", "stream=codec_name,sample_rate,channels", "-of", "csv=p=0", out.filePath("a.wav")});
    QVERIFY(probe.waitForFinished());
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), QStringLiteral("pcm_alaw,22050,1"));
}

// Options > Volume: limiting the peaks, chosen where a gain is, remembered and shown again; the batch reaches the
// target with the song's true peak at the ceiling, as ffmpeg measures the file.
void BatchDecodeTest::limitingChosenInOptions()
{
    QTemporaryDir in, out;
    const QString wav = Fixtures::writeFile(in.filePath("burst.wav"), Fixtures::quietWithABurst(6.0, -30, -0.5, 44100, true));
    QCOMPARE(Fixtures::run("lame", {"--quiet", "-b", "192", wav, in.filePath("burst.mp3")}).exitCode, 0);
    app_.start();
    chooseOptions([](OptionsDialog& options) {
        QVERIFY(!options.peaksBox->isEnabled());  // no gain, nothing to limit
        options.loudnessBox->setCurrentIndex(int(Loudness::Track));
        options.loudnessTargetBox->setCurrentIndex(options.loudnessTargetBox->findData("streaming"));
        QVERIFY(options.peaksBox->isEnabled());
        options.peaksBox->setCurrentIndex(1);
    });
    QVERIFY(QSettings().value("Batch/LimitPeaks").toBool());
    chooseOptions([](OptionsDialog& options) { QCOMPARE(options.peaksBox->currentIndex(), 1); });
    runBatch({in.filePath("burst.mp3")}, out.path());
    const double lufs = Fixtures::lufsOf(out.filePath("burst.wav")), peak = Fixtures::truePeakOf(out.filePath("burst.wav"));
    QVERIFY2(qAbs(lufs + 14) <= 0.5 && peak <= -1.0, qPrintable(QString("%1 LUFS, %2 dBTP").arg(lufs).arg(peak)));
}

// Audio CD from the options, remembered: songs longer than the chosen CD are asked about first (No writes
// nothing); a batch that fits writes WAV files of whole CD sectors and its cue sheet beside them.
void BatchDecodeTest::audioCdLengthAndCueSheet()
{
    QTemporaryDir in, out;
    // A song whose Xing header claims 75 minutes: more than a 74-minute CD with the pause before it.
    const QString longSong = Fixtures::writeFile(in.filePath("claims75.mp3"), Fixtures::xingFrame(0xFFFB9064, 417, 36, 0x1, 75 * 60 * 44100 / 1152)
                                                                               + Fixtures::frames(0xFFFB9064, 417, 4));
    app_.start();
    chooseOptions([](OptionsDialog& options) {
        options.formatBox->setCurrentIndex(int(WavFormat::AudioCd));
        options.discBox->setCurrentIndex(options.discBox->findData(74));
        options.cueSheetBox->setChecked(true);
        options.cdSectorsBox->setChecked(true);
    });
    QCOMPARE(QSettings().value("Batch/DiscMinutes").toInt(), 74);
    app_.addSongs({longSong});
    app_.answerer().choose({out.path()});
    app_.answerer().click(QMessageBox::No);
    QVERIFY(app_.trigger("decodeButton"));
    QTRY_COMPARE_WITH_TIMEOUT(app_.answerer().unanswered(), 0, 30000);
    QCOMPARE(app_.answerer().texts().last(), "The songs take 75:02 of a CD with the pause before the first track, but a CD of 74 "
                                             "minutes holds 74:00.\n\nDecode anyway?");
    QVERIFY(!app_.window().isDecoding());
    QCOMPARE(files(out.path()), QStringList());

    app_.answerer().click(QMessageBox::Yes);
    QVERIFY(app_.trigger("clearAllSongsAction"));
    QCOMPARE(ListView::rows(app_.songView()), 0);
    // The songs are shorter than a CD track may be: asked about, and padded.
    runBatch({songPath("b.mp3"), songPath("a.mp3")}, out.path(), {}, {"Yes", "Close"});
    QVERIFY2(app_.answerer().texts().contains("2 song(s) shorter than the 4 seconds a CD track lasts at least: padded with silence to 4 "
                                              "seconds.\n\nDecode anyway?"),
             qPrintable(app_.answerer().texts().join(" | ")));
    const QString sheet = QDir(out.path()).dirName() + ".cue";
    QCOMPARE(files(out.path()), (QStringList{"a.wav", "b.wav", sheet}));
    QVERIFY(Fixtures::readFile(out.filePath(sheet)).startsWith("FILE \"b.wav\" WAVE\n"));
    for (const QString wav : {"a.wav", "b.wav"}) {
        const Fixtures::Wav written = Fixtures::readWav(out.filePath(wav));
        QVERIFY2(written.valid && written.data.size() % (588 * 4) == 0, qPrintable(wav));
        QVERIFY2(written.data.size() >= 4 * 44100 * 4, qPrintable(wav));
    }
}

QTEST_MAIN(BatchDecodeTest)
#include "tst_batchdecode.moc"
