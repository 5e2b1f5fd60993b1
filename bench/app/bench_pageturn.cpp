// From a click on "下一页" to the rows of the next 20-record page painted in the list, against a
// loopback service that answers at once, beside the bare round trip of the same page through
// the network stack and the browsing session's page turn without a window (what the session
// costs above the round trip: reading the page and resetting its models).
#include "app/mainwindow.h"
#include "platform/listview.h"
#include "platform/web/webengine.h"
#include "session/browsingsession.h"
#include "support/httpfixture.h"

#include "catalogue/recordmodel.h"

#include <QApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QUrlQuery>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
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

// Counts the list's paints, so that a page counts as shown only once it has been drawn.
class PaintWatch final : public QObject
{
public:
    explicit PaintWatch(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

void ClickToRowsOnScreen(benchmark::State &state)
{
    HttpFixture service;
    service.setHandler(
        [](const QByteArray &target) { return HttpFixture::Response::ok(pageBody(target)); });
    app::Main window({service.url(u"/qelvo/"_s).toString(), QUrl(u"about:blank"_s),
                      QUrl(u"about:blank"_s), QString(), QStringLiteral(QELVO_WEBENGINE_PLUGIN),
                      QString()});
    QEventLoop loop;
    QObject::connect(&window.session(), &session::BrowsingSession::loadFinished, &loop,
                     &QEventLoop::quit);
    window.Load();
    window.show();
    loop.exec();

    auto *list = window.findChild<platform::ListView *>(u"ListView"_s);
    auto *next = window.findChild<QPushButton *>(u"Hou"_s);
    auto *previous = window.findChild<QPushButton *>(u"Qian"_s);
    auto *watch = new PaintWatch(list->viewport());
    bool forward = true;
    for (auto _ : state) {
        const int paintsBefore = watch->paints;
        (forward ? next : previous)->click();
        loop.exec();
        while (watch->paints == paintsBefore)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        forward = !forward;
    }
    if (list->RowCount() != 20)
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

BENCHMARK(BareRoundTrip)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(SessionPageTurn)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ClickToRowsOnScreen)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    platform::prepareWebEngine();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
