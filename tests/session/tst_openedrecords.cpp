#include "session/openedrecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using session::OpenedFile;
using session::OpenedMark;
using session::OpenedRecords;

class TestOpenedRecords final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(u"settings/opened-links.json"_s); }

private Q_SLOTS:
    void init() { QFile::remove(path()); }

    // What was opened is still marked in the next run, read from the settings folder.
    void rememberedAcrossRestarts()
    {
        {
            OpenedRecords opened(path());
            QSignalSpy changed(&opened, &OpenedRecords::changed);
            opened.remember({u"btih:aa"_s, u"7"_s, u"片甲"_s});
            QCOMPARE(changed.size(), 1);
        }
        OpenedRecords again(path());
        QTRY_VERIFY(again.isLoaded());
        QCOMPARE(again.files(), (QList<OpenedFile>{{u"btih:aa"_s, u"7"_s, u"片甲"_s}}));
        QCOMPARE(again.markFor(u"7"_s, {u"btih:aa"_s}).kind, OpenedMark::Kind::Opened);
        QCOMPARE(again.markFor(u"8"_s, {u"btih:bb"_s}).kind, OpenedMark::Kind::None);
    }

    // A record whose file was opened under another title is marked as the same file, and says
    // which title; its own opening outranks that.
    void sameFileUnderAnotherTitle()
    {
        OpenedRecords opened({});
        opened.remember({u"ed2k:01"_s, u"7"_s, u"片甲"_s});
        QCOMPARE(opened.markFor(u"9"_s, {u"http://x/a"_s, u"ed2k:01"_s}),
                 (OpenedMark{OpenedMark::Kind::SameFile, u"片甲"_s}));
        opened.remember({u"http://x/a"_s, u"9"_s, u"片乙"_s});
        QCOMPARE(opened.markFor(u"9"_s, {u"http://x/a"_s, u"ed2k:01"_s}),
                 (OpenedMark{OpenedMark::Kind::Opened, u"片甲"_s}));
        QCOMPARE(opened.markFor(u"7"_s, {u"ed2k:01"_s}),
                 (OpenedMark{OpenedMark::Kind::Opened, {}}));
    }

    // The memory keeps the most recent pairs up to its bound, in the file too; opening a pair
    // again makes it the most recent.
    void bounded()
    {
        {
            OpenedRecords opened(path(), 3);
            QTRY_VERIFY(opened.isLoaded());
            for (const QString &id : {u"1"_s, u"2"_s, u"3"_s, u"1"_s, u"4"_s})
                opened.remember({u"k"_s + id, id, u"t"_s + id});
            QCOMPARE(opened.files().size(), 3);
            QCOMPARE(opened.markFor(u"2"_s, {}).kind, OpenedMark::Kind::None);
            QCOMPARE(opened.markFor(u"1"_s, {}).kind, OpenedMark::Kind::Opened);
        }
        OpenedRecords again(path(), 2);
        QTRY_VERIFY(again.isLoaded());
        QCOMPARE(again.files(),
                 (QList<OpenedFile>{{u"k1"_s, u"1"_s, u"t1"_s}, {u"k4"_s, u"4"_s, u"t4"_s}}));
    }

    // A file that is not one the memory wrote is an empty memory, and the next opening
    // replaces it.
    void corruptFileIsEmptyMemory_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("\x00\xff garbage", 10);
        QTest::newRow("cut short") << QByteArray(R"({"version":1,"opened":[["k","1","t"])");
        QTest::newRow("other version") << QByteArray(R"({"version":2,"opened":[]})");
        QTest::newRow("entry too short") << QByteArray(R"({"version":1,"opened":[["k","1"]]})");
        QTest::newRow("entry not text") << QByteArray(R"({"version":1,"opened":[["k",1,"t"]]})");
        QTest::newRow("array at the top") << QByteArray(R"([["k","1","t"]])");
    }
    void corruptFileIsEmptyMemory()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(QDir().mkpath(QFileInfo(path()).absolutePath()));
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        {
            OpenedRecords opened(path());
            QTRY_VERIFY(opened.isLoaded());
            QVERIFY(opened.files().isEmpty());
            opened.remember({u"k"_s, u"1"_s, u"t"_s});
        }
        OpenedRecords again(path());
        QTRY_VERIFY(again.isLoaded());
        QCOMPARE(again.files().size(), 1);
    }

    // The file is read off the window's thread: a link opened before it has been read is kept,
    // after what the file held, and the file is not written until then.
    void openedWhileReading()
    {
        {
            OpenedRecords opened(path());
            opened.remember({u"k1"_s, u"1"_s, u"t1"_s});
        }
        {
            OpenedRecords opened(path());
            QSignalSpy changed(&opened, &OpenedRecords::changed);
            opened.remember({u"k2"_s, u"2"_s, u"t2"_s});
            opened.remember({u"k1"_s, u"1"_s, u"t1"_s});
            QTRY_VERIFY(opened.isLoaded());
            QCOMPARE(changed.size(), 3);
            QCOMPARE(opened.markFor(u"1"_s, {}).kind, OpenedMark::Kind::Opened);
        }
        OpenedRecords again(path());
        QTRY_VERIFY(again.isLoaded());
        QCOMPARE(again.files(),
                 (QList<OpenedFile>{{u"k2"_s, u"2"_s, u"t2"_s}, {u"k1"_s, u"1"_s, u"t1"_s}}));
    }

    // A file that cannot be written is said to be, with the system's reason, once however
    // often it fails; what was opened stays marked for this run.
    void unsavedSaidOnce()
    {
        const QTemporaryDir dir;
        QFile inTheWay(dir.filePath(u"settings"_s));
        QVERIFY(inTheWay.open(QIODevice::WriteOnly));
        inTheWay.close();
        const QString file = dir.filePath(u"settings/opened-links.json"_s);
        OpenedRecords opened(file);
        QSignalSpy failed(&opened, &OpenedRecords::saveFailed);
        opened.remember({u"k1"_s, u"1"_s, u"t1"_s});
        opened.remember({u"k2"_s, u"2"_s, u"t2"_s});
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.constFirst().at(0).toString(), file);
        QVERIFY(!failed.constFirst().at(1).toString().isEmpty());
        QTRY_VERIFY(opened.isLoaded());
        QCOMPARE(opened.markFor(u"2"_s, {}).kind, OpenedMark::Kind::Opened);
    }
};

QTEST_GUILESS_MAIN(TestOpenedRecords)
#include "tst_openedrecords.moc"
