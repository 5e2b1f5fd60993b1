#include "widgets/schemeprograms.h"
#include "widgets/shell.h"

#include "support/fakedesktop.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using widgets::HandOverResult;
using Kind = widgets::HandOverResult::Kind;
using widgets::SchemeProgram;

class TestShell final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The hand-over tells how the desktop's opener ended, exactly once, without the window
    // waiting: an opener that stays past the patience given counts as having passed the address
    // on, and its end is not told again.
    void handOverOutcome_data()
    {
        QTest::addColumn<QByteArray>("opener");
        QTest::addColumn<HandOverResult>("result");
        QTest::newRow("succeeds") << QByteArray("exit 0") << HandOverResult{Kind::Opened, 0};
        QTest::newRow("no method, 3") << QByteArray("exit 3") << HandOverResult{Kind::Failed, 3};
        QTest::newRow("killed") << QByteArray("kill -9 $$") << HandOverResult{Kind::Failed, -1};
        QTest::newRow("missing") << QByteArray() << HandOverResult{Kind::NoOpener, 0};
        QTest::newRow("hangs") << QByteArray("exec sleep 60")
                               << HandOverResult{Kind::StillRunning, 0};
    }
    void handOverOutcome()
    {
        QFETCH(QByteArray, opener);
        QFETCH(HandOverResult, result);
        testing::FakeDesktop desktop;
        if (opener.isEmpty())
            desktop.removeOpener();
        else
            desktop.setOpener(opener);
        QObject owner;
        const bool hangs = result.kind == Kind::StillRunning;
        auto *handOver =
            new widgets::HandOver(u"magnet:?xt=urn:btih:AB&dn=名"_s, hangs ? 50ms : 60s, &owner);
        QSignalSpy finished(handOver, &widgets::HandOver::finished);
        QCOMPARE(finished.size(), 0);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.constFirst().constFirst().value<HandOverResult>(), result);
        if (!opener.isEmpty())
            QTRY_COMPARE(desktop.arguments(), u"magnet:?xt=urn:btih:AB&dn=名\n"_s);
    }

    // Case-sensitive payloads reach the opener exactly as written, as one argument.
    void addressesReachTheOpenerIntact_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("thunder") << u"thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg=="_s;
        QTest::newRow("ed2k")
            << u"ed2k://|file|电影 a.mkv|123|0123456789ABCDEF0123456789ABCDEF|/"_s;
        QTest::newRow("shell characters") << u"http://dl.example/a;rm -rf x$(id)`id`"_s;
    }
    void addressesReachTheOpenerIntact()
    {
        QFETCH(QString, address);
        testing::FakeDesktop desktop;
        QObject owner;
        auto *handOver = new widgets::HandOver(address, 60s, &owner);
        QSignalSpy finished(handOver, &widgets::HandOver::finished);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(desktop.arguments(), address + u'\n');
    }

    // The program per scheme comes from xdg-mime and the desktop entry it names, asked once;
    // a scheme without one has none.
    void schemePrograms()
    {
        testing::FakeDesktop desktop;
        desktop.setSchemeProgram(u"magnet"_s, u"fake-torrent.desktop"_s, u"Fake Torrent"_s);
        widgets::SchemePrograms programs(60s);
        QSignalSpy found(&programs, &widgets::SchemePrograms::found);
        QCOMPARE(programs.program(u"MAGNET"_s).state, SchemeProgram::State::LookingUp);
        QCOMPARE(programs.program(u"ed2k"_s).state, SchemeProgram::State::LookingUp);
        QTRY_COMPARE(found.size(), 2);
        QCOMPARE(programs.program(u"magnet"_s),
                 (SchemeProgram{SchemeProgram::State::Known, u"Fake Torrent"_s}));
        QCOMPARE(programs.program(u"ed2k"_s).state, SchemeProgram::State::None);
        QCOMPARE(programs.program(u"a b"_s).state, SchemeProgram::State::None);
        QCOMPARE(found.size(), 2);
    }

    // A look-up that does not answer in time leaves the program unknown, and is stopped.
    void schemeProgramLookUpHangs()
    {
        testing::FakeDesktop desktop;
        desktop.setMimeQuery("exec sleep 60");
        widgets::SchemePrograms programs(30ms);
        QSignalSpy found(&programs, &widgets::SchemePrograms::found);
        QCOMPARE(programs.program(u"magnet"_s).state, SchemeProgram::State::LookingUp);
        QTRY_COMPARE(found.size(), 1);
        QCOMPARE(programs.program(u"magnet"_s).state, SchemeProgram::State::Unknown);
    }

    // An owner dropped while its helper program still runs returns without waiting for that
    // program: it is stopped, and reaped and deleted once it has ended, by the event loop.
    void droppedWhileRunningWaitsForNothing()
    {
        testing::FakeDesktop desktop;
        desktop.setOpener("exec sleep 60");
        desktop.setMimeQuery("exec sleep 60");
        auto owner = std::make_unique<QObject>();
        auto *handOver = new widgets::HandOver(u"magnet:?xt=urn:btih:AB"_s, 60s, owner.get());
        auto programs = std::make_unique<widgets::SchemePrograms>(60s);
        QCOMPARE(programs->program(u"magnet"_s).state, SchemeProgram::State::LookingUp);
        const QPointer<QProcess> opener = handOver->findChild<QProcess *>();
        const QPointer<QProcess> query = programs->findChild<QProcess *>();
        QVERIFY(opener && query);
        QTRY_VERIFY(opener->state() == QProcess::Running && query->state() == QProcess::Running);

        owner.reset();
        programs.reset();
        QVERIFY(opener && query);
        QTRY_VERIFY(!opener && !query);
    }

    // The name in the interface language where the entry has one, from its main group only.
    void desktopEntryName_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("name");
        const QByteArray both = "[Desktop Entry]\nName=Torrent\nName[zh_CN]=种子\n";
        QTest::newRow("localised") << both << u"种子"_s;
        QTest::newRow("language only")
            << QByteArray("[Desktop Entry]\nName[zh]=种子\nName=Torrent\n") << u"种子"_s;
        QTest::newRow("plain") << QByteArray("[Desktop Entry]\nName = Torrent \n") << u"Torrent"_s;
        QTest::newRow("action's name ignored")
            << QByteArray("[Desktop Action x]\nName=Other\n[Desktop Entry]\nName=Torrent\n")
            << u"Torrent"_s;
        QTest::newRow("none") << QByteArray("garbage\0\xff", 9) << QString();
    }
    void desktopEntryName()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, name);
        QCOMPARE(widgets::desktopEntryName(entry, u"zh_CN"_s), name);
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
