// The hidden part files of WAV files being written: which ones a batch clears from its folder as left by writers
// that were killed, and which it keeps as being written.
#include "session/WavNames.h"
#include "engine/wavfile/PartFiles.h"
#include "tests/support/Fixtures.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

class PartFilesTest : public QObject {
    Q_OBJECT

private slots:
    void staleParts_data();
    void staleParts();
};

void PartFilesTest::staleParts_data()
{
    QTest::addColumn<bool>("writerRuns");  // a process of the number in the name lives
    QTest::addColumn<bool>("changedLately");
    QTest::addColumn<bool>("held");  // a writer holds the file's lock
    QTest::addColumn<bool>("removed");
    QTest::newRow("writer ended") << false << true << false << true;
    QTest::newRow("number alive again, file an hour old") << true << false << false << true;
    QTest::newRow("number alive, file just made") << true << true << false << false;
    QTest::newRow("held by its writer, number gone") << false << false << true << false;
    QTest::newRow("held by its writer") << true << false << true << false;
}

void PartFilesTest::staleParts()
{
    QFETCH(bool, writerRuns);
    QFETCH(bool, changedLately);
    QFETCH(bool, held);
    QFETCH(bool, removed);
    QTemporaryDir folder;
    const qint64 pid = writerRuns ? QCoreApplication::applicationPid() : 999999999;
    const QString name = QString::fromStdString(PartFiles::name(pid_t(pid), 3));
    const QString path = Fixtures::writeFile(folder.filePath(name), "samples");
    if (!changedLately) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    const int writer = ::open(QFile::encodeName(path).constData(), O_RDWR);
    QVERIFY(writer >= 0);
    if (held)
        QVERIFY(PartFiles::hold(writer));
    const QString other = Fixtures::writeFile(folder.filePath("other.txt"), "not ours");
    WavNames::removeStaleParts(folder.path());
    ::close(writer);
    QCOMPARE(QFile::exists(path), !removed);
    QVERIFY(QFile::exists(other));
}

QTEST_GUILESS_MAIN(PartFilesTest)
#include "tst_partfiles.moc"
