// The read-error message boxes as the windows give them to the MPEG reader and the playlist loader.
#include "app/ReadErrorBoxes.h"
#include "mpeg/MpegAudioFile.h"
#include "mpeg/PlsPlaylist.h"
#include "tests/support/DialogAnswerer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

// Scripts the answers to the read-error message boxes, then checks both ends: what each box showed
// and what the caller made of the answer. A test queues its clicks on a DialogAnswerer before the
// call that asks, because that call returns the chosen answer and so cannot finish while a box is
// open. The boxes are reached by way of the hooks handed to an MpegAudioFile, the callback handed
// to a PlsPlaylist, or a direct call.
class ReadErrorBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void readErrorBox_data();
    void readErrorBox();
    void systemErrorNamesItsReason();
    void fileWithoutMpegAudioAsksNothing();
    void listErrorBox_data();
    void listErrorBox();
};

void ReadErrorBoxesTest::readErrorBox_data()
{
    QTest::addColumn<int>("retries");
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << 0 << false;
    QTest::newRow("Retry twice, then Cancel") << 2 << false;
    QTest::newRow("closed with Escape counts as Cancel") << 0 << true;
}

void ReadErrorBoxesTest::readErrorBox()
{
    QFETCH(int, retries);
    QFETCH(bool, escape);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing.mp3"));
    DialogAnswerer answerer;
    // Each Retry leads to another failed open and another box, so two of them and the closing
    // Cancel make the three boxes counted below.
    for (int i = 0; i < retries; ++i)
        answerer.click(QMessageBox::Retry);
    if (escape)
        answerer.escape();
    else
        answerer.click(QMessageBox::Cancel);

    MpegAudioFile audio(windowReadHooks());
    // The explicit readData() is the one read that the box count allows for; a load from
    // setFileName() as well would use up the queued answers.
    audio.setAutoLoad(false);
    audio.setFileName(path);
    QCOMPARE(audio.readData(), FileStatus::cancelled());
    QCOMPARE(answerer.unanswered(), 0);
    QVERIFY(answerer.unexpected().isEmpty());
    QCOMPARE(answerer.boxes().size(), retries + 1);
    const DialogAnswerer::Seen& box = answerer.boxes().first();
    QCOMPARE(box.title, QStringLiteral("Tunmill"));
    QCOMPARE(box.text, QStringLiteral("Error opening file: ") + path);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::Cancel | QMessageBox::Retry);
    QCOMPARE(box.defaultButton, QMessageBox::Cancel);  // Enter never asks again about a file that did not change
}

void ReadErrorBoxesTest::systemErrorNamesItsReason()
{
    DialogAnswerer answerer;
    answerer.click(QMessageBox::Cancel);
    AudioData data;
    data.fileName = QStringLiteral("/music/a.mp3");
    // Called directly with a made-up path, so the outcome does not depend on the rights of the
    // user running the test.
    QCOMPARE(askAfterReadError(data, FileStatus::systemError(EACCES)), ReadAnswer::Cancel);
    // The wording of strerror() varies with system and locale, so the expected text is built from
    // the same call.
    QCOMPARE(answerer.boxes().first().text,
             QStringLiteral("Error opening file: /music/a.mp3\n\n") + QString::fromLocal8Bit(std::strerror(EACCES)));
}

// A file that is there and holds no MPEG audio reads the same after a retry: the reader asks nothing, and its
// owner names the file once.
void ReadErrorBoxesTest::fileWithoutMpegAudioAsksNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.mp3"));
    QFile file(path);
    // An MPEG frame header starts with a 0xFF byte, and a file of nothing but 'x' has none.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(4096, 'x')) == 4096);
    // Flushes the buffered bytes to disk before the reader opens the file by its path.
    file.close();
    DialogAnswerer answerer;
    MpegAudioFile audio(windowReadHooks());
    audio.setAutoLoad(false);
    audio.setFileName(path);
    QCOMPARE(audio.readData(), FileStatus::notMpeg());
    QVERIFY(answerer.boxes().isEmpty());
}

void ReadErrorBoxesTest::listErrorBox_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("Cancel") << int(QMessageBox::Cancel);
    QTest::newRow("Ignore") << int(QMessageBox::Ignore);
}

// A playlist that opens but cannot be read (the process's own memory file fails its first read).
void ReadErrorBoxesTest::listErrorBox()
{
    QFETCH(int, button);
    DialogAnswerer answerer;
    answerer.click(QMessageBox::Retry);
    answerer.click(QMessageBox::StandardButton(button));
    QList<ReadAnswer> answers;
    // emplace_back() returns the new element, so one expression both records the answer and hands
    // it to the loader.
    PlsPlaylist list({}, [&answers](const QString& playlist) { return answers.emplace_back(askAfterListError(playlist)); });
    // Reading starts at offset 0, an address the process has not mapped, hence the failure after a
    // successful open.
    QCOMPARE(list.loadPlaylist(QStringLiteral("/proc/self/mem")), PlsPlaylist::Loaded::Unreadable);
    QCOMPARE(answers, (QList<ReadAnswer>{ReadAnswer::Retry, button == QMessageBox::Cancel ? ReadAnswer::Cancel : ReadAnswer::Ignore}));
    QCOMPARE(answerer.boxes().size(), 2);
    QVERIFY(answerer.unexpected().isEmpty());
    QCOMPARE(answerer.boxes().first().text, QStringLiteral("Error opening file: /proc/self/mem"));
    QCOMPARE(answerer.boxes().first().buttons, QMessageBox::Cancel | QMessageBox::Retry | QMessageBox::Ignore);
}

QTEST_MAIN(ReadErrorBoxesTest)
#include "tst_readerrorboxes.moc"
