// What opening links costs the window, and what remembering them costs its start-up, each
// beside a baseline measured in the same run:
// - LinkToStatus: a click's hand-over until the status line names the program that takes the
//   link (the opener runs as a process of its own), against DetachedOpener, starting the same
//   opener detached, which was all a click did before;
// - WindowBuilt/1: the window built with the opened-records memory at its bound in the settings
//   folder, against WindowBuilt/0, the same window with no memory yet (the file is read on a
//   worker thread); MemoryLoaded: reading that file until the memory holds it, with its size.
#include "app/linkopener.h"
#include "app/mainwindow.h"
#include "app/statusline.h"
#include "session/browsingsession.h"
#include "session/openedrecords.h"
#include "session/statusreport.h"
#include "support/fakedesktop.h"
#include "webpanel/webengine.h"
#include "widgets/edgelayout.h"
#include "widgets/schemeprograms.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

const QString Magnet = u"magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567&dn=a"_s;

// Waits, outside the measured time, for `spy` to have `count` signals.
void waitFor(QSignalSpy &spy, qsizetype count)
{
    while (spy.size() < count)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void LinkToStatus(benchmark::State &state)
{
    testing::FakeDesktop desktop;
    desktop.setSchemeProgram(u"magnet"_s, u"fake-torrent.desktop"_s, u"Fake Torrent"_s);
    session::BrowsingSession browsing(catalogue::Endpoint::at(u"http://127.0.0.1:9/"_s));
    session::StatusReport report(browsing);
    QWidget window;
    widgets::EdgeLayout layout(QSize(867, 574), &window);
    app::StatusLine line(&layout);
    widgets::SchemePrograms programs;
    app::LinkOpener opener(&window, &programs);
    QObject::connect(&opener, &app::LinkOpener::reported, &report,
                     &session::StatusReport::reportLink);
    QObject::connect(&report, &session::StatusReport::messageChanged, &line,
                     &app::StatusLine::show);
    QSignalSpy found(&programs, &widgets::SchemePrograms::found);
    programs.program(u"magnet"_s);
    waitFor(found, 1);
    QSignalSpy reported(&opener, &app::LinkOpener::reported);
    const QString said = u"正在交给 Fake Torrent 打开…"_s;
    for (auto _ : state) {
        opener.open(Magnet);
        if (line.label()->text() != said)
            state.SkipWithError("the status line does not name the program");
        state.PauseTiming();
        waitFor(reported, reported.size() + 1); // the opener's end
        reported.clear();
        state.ResumeTiming();
    }
}

void DetachedOpener(benchmark::State &state)
{
    testing::FakeDesktop desktop;
    for (auto _ : state) {
        if (!QProcess::startDetached(u"xdg-open"_s, {Magnet}))
            state.SkipWithError("no opener");
    }
}

// The memory at its bound: the most recent pairs of files and records, titles as long as the
// catalogue's usual ones.
QByteArray memoryAtBound()
{
    QList<session::OpenedFile> files;
    for (qsizetype i = 0; i < session::OpenedRecords::DefaultBound; ++i) {
        const QString hash = u"%1"_s.arg(qlonglong(i), 40, 16, QChar(u'0'));
        files.append({u"btih:"_s + hash, QString::number(100000 + i),
                      u"流浪地球2 国语中字 4K 高清 第%1版"_s.arg(i)});
    }
    return session::openedFilesBytes(files);
}

void MemoryLoaded(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"opened-links.json"_s);
    QFile file(path);
    const QByteArray bytes = memoryAtBound();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        state.SkipWithError("cannot write the memory");
    file.close();
    for (auto _ : state) {
        session::OpenedRecords opened(path);
        while (!opened.isLoaded())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        benchmark::DoNotOptimize(opened.files().size());
    }
    state.counters["file_bytes"] = double(bytes.size());
}

void WindowBuilt(benchmark::State &state)
{
    QTemporaryDir dir;
    if (state.range(0) == 1) {
        QFile file(dir.filePath(u"opened-links.json"_s));
        const QByteArray bytes = memoryAtBound();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            state.SkipWithError("cannot write the memory");
    }
    const app::Settings settings{u"http://127.0.0.1:9/"_s,
                                 QUrl(u"about:blank"_s),
                                 QUrl(u"about:blank"_s),
                                 QString(),
                                 QStringLiteral(QELVO_WEBENGINE_PLUGIN),
                                 dir.filePath(u"qelvo.conf"_s)};
    session::BrowsingSession browsing(catalogue::Endpoint::at(settings.BaseUrl));
    for (auto _ : state) {
        auto window = std::make_unique<app::Main>(settings, browsing);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(LinkToStatus)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(DetachedOpener)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(MemoryLoaded)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(WindowBuilt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    webpanel::prepareWebEngine();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
