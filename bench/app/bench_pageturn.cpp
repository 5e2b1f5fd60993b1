// From a click on "下一页" to the rows of the next 20-record page painted in the list, against a
// loopback service that answers at once, beside the bare round trip of the same page through
// the network stack and the browsing session's page turn without a window (what the session
// costs above the round trip: reading the page and resetting its models). The click is timed
// with the fetches ahead of the user on (argument 0) and off (1), for what they cost.
//
// Apart from any network, a new page painted in the list alone, its own cell drawing beside
// Qt's.
//
// Then the click again at a real distance: a service that answers every request 100 ms late. A
// click to a page fetched ahead (fresh by the service's max-age) must paint its rows within 2 ms; a
// click to a page not fetched ahead within the bare round trip at that distance plus 3 ms.
#include "paintwatch.h"
#include "roundtrip.h"

#include "app/mainwindow.h"
#include "session/browsingsession.h"
#include "support/httpfixture.h"
#include "webpanel/webengine.h"
#include "widgets/listview.h"

#include "catalogue/recordmodel.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QUrlQuery>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using testsupport::HttpFixture;

namespace {

constexpr int PageCount = 1000;

// A 20-record page whose titles name it, as the catalogue service would send it.
QByteArray pageBody(const QByteArray &target)
{
    const QString page = QUrlQuery(QUrl(QString::fromUtf8(target))).queryItemValue(u"page"_s);
    QString body;
    for (int i = 0; i < 20; ++i) {
        const QString n = QString::number(i);
        body += QStringList{u"电视剧-古装"_s,
                            u"第"_s + page + u"页 大明王朝风云录 第"_s + n + u"集"_s,
                            u"更新至第"_s + n + u"集"_s,
                            u"2026-12-01 10:0"_s + n.right(1),
                            u"高清/*/http://dl.example.com/"_s + page + u"/"_s + n + u".mp4/**/"_s,
                            n}
                    .join(QChar(2));
        body += QChar(1);
    }
    return (body + u"?TtbBa?20000?"_s + QString::number(PageCount)).toUtf8();
}

// Clicks `button` and returns once the page it asks for is shown and the list has been painted
// since; what was painted while the page loaded still showed the old rows.
void clickUntilRowsPainted(QPushButton *button, session::BrowsingSession &browsing,
                           const PaintWatch &watch)
{
    bool shown = false;
    int paintsWhenShown = 0;
    const QMetaObject::Connection finished =
        QObject::connect(&browsing, &session::BrowsingSession::loadFinished, [&] {
            shown = true;
            paintsWhenShown = watch.paints;
        });
    button->click();
    while (!shown || watch.paints == paintsWhenShown)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(finished);
}

// The window's settings for `service`, with blank web panels.
app::Settings windowSettings(const HttpFixture &service)
{
    return {service.url(u"/qelvo/"_s).toString(),
            QUrl(u"about:blank"_s),
            QUrl(u"about:blank"_s),
            QString(),
            QStringLiteral(QELVO_WEBENGINE_PLUGIN),
            QString()};
}

// The window over its session, as the program builds them.
struct Client
{
    explicit Client(const app::Settings &settings)
        : browsing(catalogue::Endpoint::at(settings.BaseUrl))
        , window(settings, browsing)
    {
    }
    session::BrowsingSession browsing;
    app::Main window;
};

// Opens the window and waits for page 1.
void openWindow(Client &client)
{
    app::Main &window = client.window;
    QEventLoop loop;
    QObject::connect(&client.browsing, &session::BrowsingSession::loadFinished, &loop,
                     &QEventLoop::quit);
    window.Load();
    window.show();
    loop.exec();
}

void ClickToRowsOnScreen(benchmark::State &state)
{
    HttpFixture service;
    service.setHandler(
        [](const QByteArray &target) { return HttpFixture::Response::ok(pageBody(target)); });
    Client client(windowSettings(service));
    app::Main &window = client.window;
    // Argument 1: the same without fetches ahead, what they cost a page turn on loopback.
    client.browsing.setPrefetching(state.range(0) == 0);
    openWindow(client);

    auto *list = window.findChild<widgets::ListView *>(u"ListView"_s);
    auto *next = window.findChild<QPushButton *>(u"Hou"_s);
    auto *previous = window.findChild<QPushButton *>(u"Qian"_s);
    auto *watch = new PaintWatch(list->viewport());
    bool forward = true;
    for (auto _ : state) {
        clickUntilRowsPainted(forward ? next : previous, client.browsing, *watch);
        forward = !forward;
    }
    if (list->model()->rowCount() != 20)
        state.SkipWithError("the page was not shown");
}

void SessionPageTurn(benchmark::State &state)
{
    HttpFixture service;
    service.setHandler(
        [](const QByteArray &target) { return HttpFixture::Response::ok(pageBody(target)); });
    session::BrowsingSession browsing(
        catalogue::Endpoint::at(service.url(u"/qelvo/"_s).toString()));
    QEventLoop loop;
    QObject::connect(&browsing, &session::BrowsingSession::loadFinished, &loop, &QEventLoop::quit);
    browsing.start();
    loop.exec();
    bool forward = true;
    for (auto _ : state) {
        forward ? browsing.nextPage() : browsing.previousPage();
        loop.exec();
        forward = !forward;
    }
    if (browsing.records()->rowCount() != 20)
        state.SkipWithError("the page was not read");
}

void BareRoundTrip(benchmark::State &state)
{
    HttpFixture service;
    service.setHandler(
        [](const QByteArray &target) { return HttpFixture::Response::ok(pageBody(target)); });
    QNetworkAccessManager network;
    const QUrl url = service.url(u"/qelvo/admin_upload.php?page=2"_s);
    QEventLoop loop;
    for (auto _ : state) {
        QNetworkReply *reply = network.get(QNetworkRequest(url));
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        benchmark::DoNotOptimize(reply->readAll());
        reply->deleteLater();
    }
}

// Twenty records of page `page`, every field but the category its own.
QList<catalogue::CatalogueRecord> pageRecords(int page)
{
    QList<catalogue::CatalogueRecord> records;
    for (int i = 0; i < 20; ++i) {
        const QString n = QString::number(page * 20 + i);
        const QString title = u"大明王朝风云录 第"_s + n + u"集 国语中字 1080P"_s;
        const QString remark = u"更新至第"_s + n + u"集"_s;
        const QString updated =
            u"2026-12-"_s + QString::number(page % 28 + 1) + u" 10:"_s + n.right(2);
        const QString download = u"高清/*/http://dl.example.com/"_s + n + u".mp4/**/"_s;
        records.emplace_back(u"电视剧-古装"_s, title, remark, updated, download, n);
    }
    return records;
}

// A new page of records into the list and painted at once: what drawing the rows costs a
// page turn, with the list's own cells (argument 0) beside Qt's own delegate drawing the same
// cells (1), in columns as wide as the window's.
void ListPagePainted(benchmark::State &state)
{
    catalogue::RecordModel records;
    widgets::ListView list;
    list.setRowModel(&records);
    const QList<int> widths = {105, 250, 90, 140};
    for (int column = 0; column < widths.size(); ++column)
        list.setColumnWidth(column, widths.at(column));
    list.applyStartupSettings();
    if (state.range(0) == 1)
        list.setItemDelegate(new QStyledItemDelegate(&list));
    list.resize(620, 420);
    list.show();
    // Painted where the window's surface would be, whether or not the window is on the screen
    // yet.
    QImage surface(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    // More pages than any cache of the list could keep from one turn to the next.
    QList<QList<catalogue::CatalogueRecord>> pages;
    for (int page = 0; page < 16; ++page)
        pages.append(pageRecords(page));
    qsizetype page = 0;
    for (auto _ : state) {
        records.setRecords(pages.at(page));
        list.viewport()->render(&surface);
        page = (page + 1) % pages.size();
    }
    if (list.model()->rowCount() != 20)
        state.SkipWithError("the page was not shown");
}

constexpr std::chrono::milliseconds Distance = 100ms;

// A far service that lets clients keep its pages for ten minutes, with a tag per page.
void serveFar(HttpFixture &service)
{
    service.setAnswerDelay(Distance);
    service.setHandler([](const QByteArray &target) {
        const QByteArray page =
            QUrlQuery(QUrl(QString::fromUtf8(target))).queryItemValue(u"page"_s).toUtf8();
        return HttpFixture::Response::ok(pageBody(target))
            .withHeader("ETag", '"' + page + '"')
            .withHeader("Cache-Control", "max-age=600");
    });
}

// Clicks "下一页" once per iteration and times the click to the rows painted; `ready` runs
// before each click, untimed.
void timeClicksForward(benchmark::State &state, Client &client, const std::function<void()> &ready)
{
    app::Main &window = client.window;
    auto *list = window.findChild<widgets::ListView *>(u"ListView"_s);
    auto *next = window.findChild<QPushButton *>(u"Hou"_s);
    auto *watch = new PaintWatch(list->viewport());
    for (auto _ : state) {
        ready();
        const auto clicked = std::chrono::steady_clock::now();
        clickUntilRowsPainted(next, client.browsing, *watch);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - clicked).count());
    }
    if (list->model()->rowCount() != 20)
        state.SkipWithError("the page was not shown");
}

void FarClickToPrefetchedRows(benchmark::State &state)
{
    HttpFixture service;
    serveFar(service);
    Client client(windowSettings(service));
    openWindow(client);
    session::BrowsingSession &browsing = client.browsing;
    timeClicksForward(state, client, [&] {
        // The page ahead arrives a round trip after the one on screen.
        const QString ahead = session::requestAddress(
            browsing.endpoint(), {browsing.shownPage()->listing, browsing.shownPage()->page + 1,
                                  session::PageUse::NextPage});
        while (!browsing.cache().contains(ahead))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // A person reads a page before turning it: the fetch ahead has wound down (its
        // connection closed, its job gone) by the time of the click.
        QEventLoop reading;
        QTimer::singleShot(Distance, &reading, &QEventLoop::quit);
        reading.exec();
    });
}

void FarClickToFetchedRows(benchmark::State &state)
{
    HttpFixture service;
    serveFar(service);
    Client client(windowSettings(service));
    client.browsing.setPrefetching(false);
    openWindow(client);
    timeClicksForward(state, client, [] {});
}

void FarBareRoundTrip(benchmark::State &state)
{
    HttpFixture service;
    serveFar(service);
    timeBareRoundTrips(state, service.url(u"/qelvo/"_s));
}

BENCHMARK(BareRoundTrip)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(SessionPageTurn)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ClickToRowsOnScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ListPagePainted)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(FarBareRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(FarClickToFetchedRows)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();
BENCHMARK(FarClickToPrefetchedRows)->Unit(benchmark::kMillisecond)->Iterations(30)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    webpanel::prepareWebEngine();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
