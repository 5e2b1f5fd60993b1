// Searching in the window against a loopback service of the new protocol that answers every
// request `Distance` late, beside the bare round trip to it measured in the same run:
//
// - TypingToRows: a six-character title search typed into the search box at 80 ms a
//   keystroke; the time from the last keystroke to the rows of the final text painted
//   (target: at most 150 ms + one round trip). Its counters say how many page requests the
//   whole text sent and how many loads were still pending when the rows were painted.
// - HeaderClickToRows: a click on the title header to the first page in the new order painted
//   (target: at most one round trip + 5 ms).
//
// With QELVO_BENCH_SERVICE set to the base address of a running catalogue service (its
// ".../qelvo/", e.g. qelvo-catalogue-service over a catalogue of 1,000,000 records), all three
// run against that service instead, at whatever distance it is; the texts typed are words of
// the sample catalogue's titles. The page requests a text sent are then counted in the
// service's own log, one line per request.
#include "paintwatch.h"
#include "roundtrip.h"

#include "app/mainwindow.h"
#include "session/browsingsession.h"
#include "support/httpfixture.h"
#include "widgets/listview.h"

#include "catalogue/recordmodel.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using testsupport::HttpFixture;

namespace {

constexpr std::chrono::milliseconds Distance = 20ms;
constexpr std::chrono::milliseconds KeystrokeGap = 80ms;

// A 20-record page whose titles name the request, or the categories answer of protocol 2.
HttpFixture::Response answer(const QByteArray &target)
{
    const QUrl url(QString::fromUtf8(target));
    if (url.path().endsWith(u"categories.json"_s))
        return HttpFixture::Response::ok(
            R"({"protocol":2,"records":1000000,"categories":[{"name":"电视剧-古装","records":1000000}]})");
    const QUrlQuery query(url);
    const QString tag = query.queryItemValue(u"q"_s, QUrl::FullyDecoded) + u" "_s +
                        query.queryItemValue(u"order"_s);
    QString body;
    for (int i = 0; i < 20; ++i) {
        const QString n = QString::number(i);
        body += QStringList{u"电视剧-古装"_s,
                            tag + u" 第"_s + n + u"集"_s,
                            u"更新至第"_s + n + u"集"_s,
                            u"2026-12-01 10:0"_s + n.right(1),
                            u"高清/*/http://dl.example.com/"_s + n + u".mp4/**/"_s,
                            n}
                    .join(QChar(2));
        body += QChar(1);
    }
    return HttpFixture::Response::ok((body + u"?TtbBa?1000000?50000"_s).toUtf8());
}

// The service searched: the loopback fixture `Distance` away, or the running service
// QELVO_BENCH_SERVICE names.
struct Service
{
    Service()
    {
        const QString running = qEnvironmentVariable("QELVO_BENCH_SERVICE");
        if (!running.isEmpty()) {
            base = QUrl(running);
            return;
        }
        fixture = std::make_unique<HttpFixture>();
        fixture->setAnswerDelay(Distance);
        fixture->setHandler(answer);
        base = fixture->url(u"/qelvo/"_s);
    }
    // The requests the fixture was sent so far; 0 for a running service.
    qsizetype requests() const { return fixture ? fixture->targets().size() : 0; }

    std::unique_ptr<HttpFixture> fixture;
    QUrl base;
};

struct Client
{
    explicit Client(const Service &service)
        : browsing(catalogue::Endpoint::at(service.base.toString()))
        , window({service.base.toString(), QUrl(u"about:blank"_s), QUrl(u"about:blank"_s),
                  QString(), QString(), QString()},
                 browsing)
    {
        browsing.setPrefetching(false);
    }
    session::BrowsingSession browsing;
    app::Main window;
};

void waitFor(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void pause(std::chrono::milliseconds length)
{
    QEventLoop loop;
    QTimer::singleShot(length, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Opens the window, waits for page 1 and for the service to be known as one of protocol 2.
void open(Client &client)
{
    client.window.Load();
    client.window.show();
    waitFor([&] { return client.browsing.shownPage() && client.browsing.speaksProtocol2(); });
}

// The rows are on screen once the session shows the listing awaited and the list has been
// painted since.
void waitForRowsPainted(const PaintWatch &watch, const std::function<bool()> &listingShown)
{
    waitFor(listingShown);
    const int paints = watch.paints;
    waitFor([&] { return watch.paints > paints; });
}

void TypingToRows(benchmark::State &state)
{
    const Service service;
    Client client(service);
    open(client);
    auto *box = client.window.findChild<QLineEdit *>(u"Text1"_s);
    auto *list = client.window.findChild<widgets::ListView *>(u"ListView"_s);
    auto *watch = new PaintWatch(list->viewport());
    // Six characters each, a film's or series' name as the sample catalogue's titles hold it;
    // each a text not asked for before, so that no answer comes from a cache.
    const QString words[] = {u"《铁血密码》"_s, u"《归途英雄》"_s, u"《夜行之城》"_s,
                             u"《狂澜猎人》"_s, u"《青春来客》"_s, u"《沉默誓言》"_s,
                             u"《边境岁月》"_s, u"《白夜长歌》"_s, u"《山海追凶》"_s,
                             u"《长安行动》"_s};
    auto *field = client.window.findChild<QComboBox *>(u"xuanze"_s);
    field->setCurrentIndex(field->findData(int(catalogue::SearchField::Title)));
    qsizetype round = 0;
    double requests = 0;
    double pending = 0;
    for (auto _ : state) {
        const QString text = words[round++ % std::size(words)];
        box->clear();
        box->setFocus();
        const qsizetype before = service.requests();
        std::chrono::steady_clock::time_point last;
        for (const QChar c : text) {
            // As an input method delivers a character: one key event carrying it.
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            last = std::chrono::steady_clock::now();
            if (box->text() != text)
                pause(KeystrokeGap);
        }
        waitForRowsPainted(*watch, [&] {
            return client.browsing.shownPage() &&
                   client.browsing.shownPage()->listing.text == text &&
                   !client.browsing.isLoading();
        });
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - last).count());
        if (service.fixture) {
            const QList<QByteArray> targets = service.fixture->targets();
            requests += double(std::count_if(
                targets.cbegin() + before, targets.cend(),
                [](const QByteArray &target) { return target.contains("admin_upload.php"); }));
        }
        pending += client.browsing.isLoading() ? 1 : 0;
    }
    if (service.fixture) {
        state.counters["page_requests_per_text"] =
            benchmark::Counter(requests, benchmark::Counter::kAvgIterations);
    }
    state.counters["pending_at_end"] = pending;
}

void HeaderClickToRows(benchmark::State &state)
{
    const Service service;
    Client client(service);
    open(client);
    auto *list = client.window.findChild<widgets::ListView *>(u"ListView"_s);
    auto *watch = new PaintWatch(list->viewport());
    QHeaderView *header = list->header();
    const QPoint title(header->sectionViewportPosition(catalogue::RecordModel::TitleColumn) +
                           header->sectionSize(catalogue::RecordModel::TitleColumn) / 2,
                       header->height() / 2);
    const qsizetype asked = service.requests();
    for (auto _ : state) {
        const catalogue::ListingOrder before = client.browsing.order();
        const auto clicked = std::chrono::steady_clock::now();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        waitForRowsPainted(*watch, [&] {
            return client.browsing.order() != before && client.browsing.shownPage() &&
                   client.browsing.shownPage()->listing.order == client.browsing.order() &&
                   !client.browsing.isLoading();
        });
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - clicked).count());
    }
    if (service.fixture) {
        state.counters["requests_per_click"] = benchmark::Counter(
            double(service.requests() - asked), benchmark::Counter::kAvgIterations);
    }
}

void BareRoundTrip(benchmark::State &state)
{
    const Service service;
    timeBareRoundTrips(state, service.base);
}

} // namespace

BENCHMARK(BareRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(TypingToRows)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
BENCHMARK(HeaderClickToRows)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
