// What the window remembers is written whole or said not to be, and a settings file that
// cannot be read is kept beside the new one rather than written over.

#include "app/windowstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

// Each test that needs files builds them in a QTemporaryDir of its own, so the cases neither see
// each other's leftovers nor touch a real settings file.
class TestWindowState final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void written_data()
    {
        QTest::addColumn<QByteArray>("before");
        // Empty means that no ".bad" file may appear; otherwise these are the exact bytes it must
        // hold.
        QTest::addColumn<QByteArray>("keptAsBad");
        QTest::newRow("no file yet") << QByteArray() << QByteArray();
        QTest::newRow("settings of its own are kept in place")
            << QByteArray("[General]\nbase-url=http://a.example/\n") << QByteArray();
        // Neither byte can stand here in UTF-8: B5 only continues a character already begun, and
        // FF never occurs.
        QTest::newRow("bytes that are no text are kept aside")
            << QByteArray("[window]\nsearch-field=\xB5\xFF\n")
            << QByteArray("[window]\nsearch-field=\xB5\xFF\n");
    }
    void written()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, keptAsBad);
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(u"qelvo.conf"_s);
        // An empty `before` leaves the path without a file, so that row covers the first write
        // ever made.
        if (!before.isEmpty()) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(before) == before.size());
        }
        app::WindowState state;
        state.searchField = 1;
        state.stripGrowth = 12;
        // An empty string is the success result; a failure comes back as its message.
        QCOMPARE(app::writeWindowState(file, state), QString());
        const app::WindowState read = app::readWindowState(file);
        QCOMPARE(read.searchField, 1);
        QCOMPARE(read.stripGrowth, 12);
        // The suffix goes after the whole name, giving "qelvo.conf.bad" in the same folder.
        QFile bad(file + u".bad"_s);
        QCOMPARE(bad.exists(), !keptAsBad.isEmpty());
        if (!keptAsBad.isEmpty()) {
            QVERIFY(bad.open(QIODevice::ReadOnly));
            QCOMPARE(bad.readAll(), keptAsBad);
        }
    }

    // A file that cannot be written is said to be, with the file and the system's reason.
    void unwritableIsSaid()
    {
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // A plain file takes the name the settings folder needs. Unlike permission bits, this
        // stops the write even when the tests run as root.
        QFile inTheWay(folder.filePath(u"Qelvo"_s));
        QVERIFY(inTheWay.open(QIODevice::WriteOnly));
        inTheWay.close();
        const QString file = folder.filePath(u"Qelvo/qelvo.conf"_s);
        const QString failure = app::writeWindowState(file, app::WindowState());
        QVERIFY2(failure.startsWith(u"cannot write "_s + file + u": "_s), qPrintable(failure));
        // The reason's wording differs between systems and languages, so it only has to be there,
        // after the prefix.
        QVERIFY2(failure.size() > (u"cannot write "_s + file + u": "_s).size(),
                 qPrintable(failure));
    }

    // What stands in the way of the file is found without writing it, in the system's words.
    void unwritableFoundBeforehand_data()
    {
        QTest::addColumn<QString>("file");
        // The errno value whose text is expected, or 0 where nothing stands in the way.
        QTest::addColumn<int>("error");
        QTest::newRow("folders still to be made") << u"Made/Qelvo/qelvo.conf"_s << 0;
        QTest::newRow("the file there") << u"Here/qelvo.conf"_s << 0;
        QTest::newRow("a file where the folder goes") << u"File/qelvo.conf"_s << ENOTDIR;
        QTest::newRow("a file above the folder") << u"File/Qelvo/qelvo.conf"_s << ENOTDIR;
        QTest::newRow("a folder where the file goes") << u"Here/folder.conf"_s << EISDIR;
    }
    void unwritableFoundBeforehand()
    {
        QFETCH(QString, file);
        QFETCH(int, error);
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // This also makes "Here", which must exist before the file inside it can be opened below.
        QVERIFY(QDir(folder.path()).mkpath(u"Here/folder.conf"_s));
        QFile here(folder.filePath(u"Here/qelvo.conf"_s));
        QVERIFY(here.open(QIODevice::WriteOnly));
        QFile inTheWay(folder.filePath(u"File"_s));
        QVERIFY(inTheWay.open(QIODevice::WriteOnly));
        const QString reason = app::whyUnwritable(folder.filePath(file));
        // Both sides take their words from the same errno, so the comparison holds in any locale.
        QCOMPARE(reason, error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error)));
        // Nothing was made on the way.
        QVERIFY(!QFileInfo::exists(folder.filePath(u"Made"_s)));
    }

    // An empty path means there is no settings file: writing and checking report no failure, and
    // reading gives a search field of -1.
    void noFileNothingWritten()
    {
        QCOMPARE(app::writeWindowState(QString(), app::WindowState()), QString());
        QCOMPARE(app::whyUnwritable(QString()), QString());
        QCOMPARE(app::readWindowState(QString()).searchField, -1);
    }
};

QTEST_GUILESS_MAIN(TestWindowState)
#include "tst_windowstate.moc"
