// The signals the desktop ends a program with reach the event loop as a request to quit, and
// their default handling returns once nothing watches for them.

#include "app/quitsignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

class TestQuitSignals final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signalAsksToQuit_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM: log-out, shutdown, kill") << int(SIGTERM);
        QTest::newRow("SIGINT: Ctrl+C in the terminal") << int(SIGINT);
        QTest::newRow("SIGHUP: the terminal closed") << int(SIGHUP);
    }
    void signalAsksToQuit()
    {
        QFETCH(int, signalNumber);
        app::QuitSignals watching;
        QSignalSpy asked(&watching, &app::QuitSignals::quitRequested);
        QVERIFY(std::raise(signalNumber) == 0);
        // Nothing was done inside the handler: the request comes from the loop.
        QCOMPARE(asked.count(), 0);
        QTRY_COMPARE(asked.count(), 1);
        QCOMPARE(asked.front().front().toInt(), signalNumber);
    }

    void defaultHandlingReturns()
    {
        {
            const app::QuitSignals watching;
        }
        struct sigaction current = {};
        QCOMPARE(::sigaction(SIGTERM, nullptr, &current), 0);
        QVERIFY(current.sa_handler == SIG_DFL);
    }
};

QTEST_GUILESS_MAIN(TestQuitSignals)
#include "tst_quitsignals.moc"
