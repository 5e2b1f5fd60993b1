#include "session/browsingsession.h"
#include "session/recordfilter.h"
#include "session/statusreport.h"
#include "session/statustext.h"
#include "support/httpfixture.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using session::BrowsingSession;
using session::LinkOutcome;
using session::LinkReport;
using session::StatusMessage;
using session::StatusReport;
using testsupport::HttpFixture;

namespace QTest {
template <> char *toString(const StatusMessage &message)
{
    return QTest::toString(message.text + (message.isFailure() ? u" (failure)"_s : QString()));
}
} // namespace QTest

namespace {

QByteArray record(const QString &title)
{
    return (QStringList{u"电影-动作"_s, title, u"备注"_s, u"2026-12-01 10:00"_s,
                        u"A/*/http://dl.example/a/**/"_s, u"1"_s}
                .join(QChar(2)) +
            QChar(1))
        .toUtf8();
}

// Two pages of two records: "one", "two" on each.
HttpFixture::Response twoPages(const QByteArray &)
{
    return HttpFixture::Response::ok(record(u"one"_s) + record(u"two"_s) + "?TtbBa?4?2");
}

StatusMessage information(const QString &text)
{
    return {text, StatusMessage::Kind::Information, {}};
}
StatusMessage failure(const QString &text)
{
    return {text, StatusMessage::Kind::Failure, {}};
}
LinkReport link(LinkOutcome outcome, const QString &program = {}, int exitStatus = 0,
                const QString &reason = {})
{
    return {outcome, u"magnet:?xt=urn:btih:AB"_s, program, exitStatus, reason};
}

const QString Refused = u"此链接不会交给系统打开：本地文件、脚本和数据地址一律不打开"_s;
const QString NoProgram = u"系统中没有能打开此链接的程序"_s;

} // namespace

class TestStatusReport final : public QObject
{
    Q_OBJECT

    std::unique_ptr<HttpFixture> server;
    std::unique_ptr<BrowsingSession> browsing;
    std::unique_ptr<StatusReport> report;

    [[nodiscard]] bool andWait(const std::function<void()> &action) const
    {
        QSignalSpy finished(browsing.get(), &BrowsingSession::loadFinished);
        action();
        return finished.wait(10'000) && finished.size() == 1;
    }

    [[nodiscard]] bool start()
    {
        server->setHandler(twoPages);
        return andWait([this] { browsing->start(); });
    }

private Q_SLOTS:
    void init()
    {
        server = std::make_unique<HttpFixture>();
        browsing = std::make_unique<BrowsingSession>(
            catalogue::Endpoint::at(server->url(u"/qelvo/"_s).toString()));
        browsing->setPrefetching(false);
        // A "second" of 20 ms, so that a slow load is slow without waiting seconds for it.
        report = std::make_unique<StatusReport>(*browsing, 20ms);
    }
    void cleanup()
    {
        report.reset();
        browsing.reset();
        server.reset();
    }

    // A count informs; a failure is marked as one, and so is a saved copy shown for want of
    // the service.
    void failuresMarked()
    {
        QCOMPARE(report->message(), information(QString()));
        QVERIFY(start());
        QCOMPARE(report->message(), information(u"Qelvo共有 4 个资源"_s));
        server->setHandler([](const QByteArray &) { return HttpFixture::Response::error(503); });
        QSignalSpy changed(report.get(), &StatusReport::messageChanged);
        QVERIFY(andWait([this] { browsing->nextPage(); }));
        QCOMPARE(report->message(), failure(u"服务器返回了错误（HTTP 503），按 F5 重试"_s));
        QCOMPARE(changed.constLast().constFirst().value<StatusMessage>(), report->message());
    }

    // An attempt the session makes on its own while the service is away is told as the failure
    // it still is, not as a load the user waits for.
    void reconnectAttemptIsAFailure()
    {
        server->setHandler([](const QByteArray &) { return HttpFixture::Response::reset(); });
        browsing->setReconnectDelays({20ms});
        QVERIFY(andWait([this] { browsing->start(); }));
        bool arrived = false;
        server->setHandler([&arrived](const QByteArray &target) {
            arrived = true;
            return HttpFixture::Response::held(twoPages(target).body);
        });
        QTRY_VERIFY(arrived);
        QVERIFY(browsing->isReconnectAttempt());
        QCOMPARE(report->message(), failure(u"无法连接服务器，正在自动重试…"_s));
        QVERIFY(andWait([this] { QCOMPARE(server->releaseHeld(), 1); }));
        QCOMPARE(report->message(), information(u"Qelvo共有 4 个资源"_s));
    }

    // A load that gave up waiting says after how long: the transfer's time limit, in seconds.
    void timeOutStatesItsTime()
    {
        QCOMPARE(session::statusText(session::LoadStatus::failed(session::FailureReason::TimedOut),
                                     std::chrono::seconds(30)),
                 u"服务器 30 秒内没有响应，已停止等待，按 F5 重试"_s);
        QCOMPARE(browsing->transfer().timeout(), std::chrono::milliseconds(30'000));
    }

    // While the filter narrows the page on screen, the line counts what it shows; a failure
    // is not hidden by it, and the load status comes back when the filter is cleared.
    void filterCounts()
    {
        QVERIFY(start());
        browsing->filter()->setText(u"ONE"_s);
        QCOMPARE(report->message(), information(u"本页 2 个资源中显示 1 个"_s));
        QVERIFY(andWait([this] { browsing->nextPage(); }));
        QCOMPARE(report->message(), information(u"本页 2 个资源中显示 1 个"_s));
        server->setHandler([](const QByteArray &) { return HttpFixture::Response::error(404); });
        QVERIFY(andWait([this] { browsing->reload(); }));
        QCOMPARE(report->message(), failure(u"服务器返回了错误（HTTP 404），按 F5 重试"_s));
        server->setHandler(twoPages);
        QVERIFY(andWait([this] { browsing->reload(); }));
        browsing->filter()->setText({});
        QCOMPARE(report->message(), information(u"当前共有 4 个资源"_s));
    }

    // Every step of a hand-over is told with the program that takes the link where it is
    // known, a failure with the opener's exit status, and always with the address to copy.
    void linkReported_data()
    {
        QTest::addColumn<LinkReport>("told");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isFailure");
        QTest::newRow("opening, named") << link(LinkOutcome::Opening, u"Fake Torrent"_s)
                                        << u"正在交给 Fake Torrent 打开…"_s << false;
        QTest::newRow("opening") << link(LinkOutcome::Opening) << u"正在交给系统打开…"_s << false;
        QTest::newRow("opened, named") << link(LinkOutcome::Opened, u"Fake Torrent"_s)
                                       << u"已交给 Fake Torrent 打开"_s << false;
        QTest::newRow("opened") << link(LinkOutcome::Opened) << u"已交给系统打开"_s << false;
        QTest::newRow("failed, named") << link(LinkOutcome::Failed, u"Fake Torrent"_s, 4)
                                       << u"Fake Torrent 打开失败（xdg-open 退出状态 4）"_s << true;
        QTest::newRow("failed, no method")
            << link(LinkOutcome::Failed, {}, 3) << u"打开失败（xdg-open 退出状态 3）"_s << true;
        QTest::newRow("no opener") << link(LinkOutcome::NoProgram) << NoProgram << true;
        QTest::newRow("undecodable")
            << link(LinkOutcome::Undecodable, {}, 0, u"坏"_s) << u"坏"_s << true;
    }
    void linkReported()
    {
        QFETCH(LinkReport, told);
        QFETCH(QString, text);
        QFETCH(bool, isFailure);
        QVERIFY(start());
        report->reportLink(told);
        const StatusMessage said = report->message();
        QCOMPARE(said.text, text);
        QCOMPARE(said.isFailure(), isFailure);
        QCOMPARE(said.linkAddress, u"magnet:?xt=urn:btih:AB"_s);
    }

    // A link refused or left unopened says so, marked as a failure, until the user's next
    // action: another record, a change of the filter, a load, or a link that opens. A question
    // the user declined says nothing and leaves the line as it was.
    void linkFailureClearedByNextAction_data()
    {
        QTest::addColumn<LinkReport>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::function<void(BrowsingSession &, StatusReport &)>>("action");
        using Action = std::function<void(BrowsingSession &, StatusReport &)>;
        const Action otherRecord = [](BrowsingSession &s, StatusReport &) {
            s.setCurrentRecord(1);
        };
        const Action sameRecordAgain = [](BrowsingSession &s, StatusReport &) {
            s.setCurrentRecord(0);
        };
        const Action filter = [](BrowsingSession &s, StatusReport &) {
            s.filter()->setText(u"o"_s);
        };
        const Action opened = [](BrowsingSession &, StatusReport &r) {
            r.reportLink(link(LinkOutcome::Opened));
        };
        QTest::newRow("refused, another record")
            << link(LinkOutcome::Refused) << Refused << otherRecord;
        QTest::newRow("refused, same record again")
            << link(LinkOutcome::Refused) << Refused << sameRecordAgain;
        QTest::newRow("no program, filter") << link(LinkOutcome::NoProgram) << NoProgram << filter;
        QTest::newRow("no program, a link opens")
            << link(LinkOutcome::NoProgram) << NoProgram << opened;
    }
    void linkFailureClearedByNextAction()
    {
        QFETCH(LinkReport, outcome);
        QFETCH(QString, text);
        QFETCH(std::function<void(BrowsingSession &, StatusReport &)>, action);
        QVERIFY(start());
        browsing->setCurrentRecord(0);
        const StatusMessage before = report->message();
        report->reportLink(link(LinkOutcome::Declined));
        QCOMPARE(report->message(), before);
        report->reportLink(outcome);
        QCOMPARE(report->message(),
                 (StatusMessage{text, StatusMessage::Kind::Failure, u"magnet:?xt=urn:btih:AB"_s}));
        action(*browsing, *report);
        QVERIFY(!report->message().isFailure());
        QVERIFY(report->message().text != text);
    }

    // A load clears a link's failure too, as soon as it starts.
    void linkFailureClearedByLoad()
    {
        QVERIFY(start());
        report->reportLink(link(LinkOutcome::Refused));
        QVERIFY(andWait([this] { browsing->nextPage(); }));
        QCOMPARE(report->message(), information(u"当前共有 4 个资源"_s));
    }

    // Settings that could not be written are a failure said until the user's next action:
    // neither the seconds a load waits nor the count it brings take their place; a choice of
    // another row does. Each file is said once.
    void unsavedSettingsStandUntilAction()
    {
        QVERIFY(start());
        bool arrived = false;
        server->setHandler([&arrived](const QByteArray &target) {
            arrived = true;
            return HttpFixture::Response::held(twoPages(target).body);
        });
        browsing->nextPage();
        const StatusMessage unsaved =
            failure(u"设置无法保存到 /home/u/.config/Qelvo/watches.json：Permission denied"_s);
        report->reportUnsaved(u"/home/u/.config/Qelvo/watches.json"_s, u"Permission denied"_s);
        QCOMPARE(report->message(), unsaved);
        QTRY_VERIFY(report->isSlowLoad());
        QCOMPARE(report->message(), unsaved);
        QTRY_VERIFY(arrived);
        QVERIFY(andWait([this] { QCOMPARE(server->releaseHeld(), 1); }));
        QCOMPARE(report->message(), unsaved);

        browsing->setCurrentRecord(1);
        QCOMPARE(report->message(), information(u"当前共有 4 个资源"_s));
        QSignalSpy changed(report.get(), &StatusReport::messageChanged);
        report->reportUnsaved(u"/home/u/.config/Qelvo/watches.json"_s, u"Permission denied"_s);
        QCOMPARE(changed.size(), 0);
        report->reportUnsaved(u"/home/u/.config/Qelvo/qelvo.conf"_s, u"Read-only file system"_s);
        QCOMPARE(
            report->message(),
            failure(u"设置无法保存到 /home/u/.config/Qelvo/qelvo.conf：Read-only file system"_s));
    }

    // A load the user asks for is the next action too.
    void unsavedSettingsGoWithALoad()
    {
        QVERIFY(start());
        report->reportUnsaved(u"/home/u/.config/Qelvo/qelvo.conf"_s, u"Permission denied"_s);
        QVERIFY(andWait([this] { browsing->nextPage(); }));
        QCOMPARE(report->message(), information(u"当前共有 4 个资源"_s));
    }

    // A load that runs past a second says so, with the seconds waited; it stops counting when
    // the load ends.
    void slowLoadCounted()
    {
        QVERIFY(start());
        bool arrived = false;
        server->setHandler([&arrived](const QByteArray &target) {
            arrived = true;
            return HttpFixture::Response::held(twoPages(target).body);
        });
        QSignalSpy slow(report.get(), &StatusReport::slowLoadChanged);
        browsing->nextPage();
        QCOMPARE(report->message(), information(u"正在加载…"_s));
        QVERIFY(!report->isSlowLoad());
        QTRY_VERIFY(report->isSlowLoad());
        QCOMPARE(slow.size(), 1);
        // The count goes on with every "second"; which one this is depends on the test's pace.
        QVERIFY(QRegularExpression(u"^正在加载…已等待 [1-9][0-9]* 秒$"_s)
                    .match(report->message().text)
                    .hasMatch());
        QVERIFY(!report->message().isFailure());
        QCOMPARE(slow.constFirst().constFirst().toBool(), true);

        QTRY_VERIFY(arrived);
        QVERIFY(andWait([this] { QCOMPARE(server->releaseHeld(), 1); }));
        QCOMPARE(slow.size(), 2);
        QCOMPARE(slow.constLast().constFirst().toBool(), false);
        QCOMPARE(report->message(), information(u"当前共有 4 个资源"_s));
    }
};

QTEST_GUILESS_MAIN(TestStatusReport)
#include "tst_statusreport.moc"
