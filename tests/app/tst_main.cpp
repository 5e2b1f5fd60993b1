#include "app/mainwindow.h"
#include "platform/listview.h"
#include "platform/web/webengine.h"
#include "support/httpfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using testsupport::HttpFixture;

Q_DECLARE_METATYPE(HttpFixture::Response)

namespace {

// One record in the wire format: six fields joined by U+0002, ended by U+0001.
QByteArray record(const QString &category, const QString &title, const QString &downloads,
                  int id)
{
    return (QStringList{category, title, u"备注"_s, u"2026-12-01 10:00"_s, downloads,
                        QString::number(id)}
                .join(QChar(2)) +
            QChar(1))
        .toUtf8();
}

QByteArray trailer(const QByteArray &total, int pages)
{
    return "?TtbBa?" + total + "?" + QByteArray::number(pages);
}

// A catalogue of `pages` pages with two records each; the titles name the page and the query so
// that a test can see which page is on show.
QByteArray pageBody(const QByteArray &target, int pages)
{
    const QUrlQuery query(QUrl(QString::fromUtf8(target)));
    const QString page = query.queryItemValue(u"page"_s);
    const QString q = query.queryItemValue(u"q"_s, QUrl::FullyDecoded);
    return record(u"电影-动作"_s, u"p%1 %2 a"_s.arg(page, q), u"高清/*/http://dl.example/a/**/"_s, 1) +
           record(u"电影-爱情"_s, u"p%1 %2 b"_s.arg(page, q),
                  u"迅雷/*/thunder://QUFh/**/磁力/*/magnet:?xt=urn:btih:abc/**/"_s, 2) +
           trailer(QByteArray::number(pages * 2), pages);
}

} // namespace

class TestMain final : public QObject
{
    Q_OBJECT

    std::unique_ptr<HttpFixture> server;
    std::unique_ptr<app::Main> window;

    app::Settings settings() const
    {
        return {server->url(u"/qelvo/"_s).toString(), QUrl(u"about:blank"_s),
                QUrl(u"about:blank"_s), u"/nonexistent/skin.she"_s};
    }

    void start(int pages)
    {
        server->setHandler([pages](const QByteArray &target) {
            return HttpFixture::Response::ok(pageBody(target, pages));
        });
        window = std::make_unique<app::Main>(settings());
        window->Load();
    }

    template<typename T>
    T *control(const QString &name) const
    {
        T *found = window->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    QString status() const { return control<QLabel>(u"JiLu_Text"_s)->text(); }
    bool previousEnabled() const { return control<QPushButton>(u"Qian"_s)->isEnabled(); }
    bool nextEnabled() const { return control<QPushButton>(u"Hou"_s)->isEnabled(); }
    QAbstractItemModel *rows() const { return control<platform::ListView>(u"ListView"_s)->model(); }
    QStringList downloadFieldLines() const
    {
        return qobject_cast<QStringListModel *>(control<QListView>(u"List3"_s)->model())
            ->stringList();
    }
    QString cell(int row, int column) const { return rows()->index(row, column).data().toString(); }
    QByteArray lastTarget() const { return server->targets().last(); }
    void click(const QString &button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    void trigger(const QString &menuItem) { control<QAction>(menuItem)->trigger(); }

private Q_SLOTS:
    void init() { server = std::make_unique<HttpFixture>(); }
    void cleanup()
    {
        window.reset();
        server.reset();
    }

    // Start-up shows page 1 of the whole catalogue with everything set for browsing.
    void startUp()
    {
        start(2);
        QCOMPARE(window->windowTitle(), u"Qelvo3.0"_s);
        QCOMPARE(server->targets(), QList<QByteArray>{"/qelvo/admin_upload.php?page=1"});
        QCOMPARE(window->CurrentPage, 1);
        QVERIFY(!window->SearchMode);
        QCOMPARE(window->ScriptPath, u"admin_upload.php?"_s);

        auto *field = control<QComboBox>(u"xuanze"_s);
        QCOMPARE(field->currentIndex(), 0);
        QCOMPARE(field->itemText(0), u"分类"_s);
        QCOMPARE(field->itemText(1), u"标题"_s);
        QVERIFY(control<QLineEdit>(u"Text1"_s)->text().isEmpty());
        QVERIFY(control<QPushButton>(u"SoSo"_s)->isEnabled());

        const QStringList headers{u"分类"_s, u"标题"_s, u"备注"_s, u"更新时间"_s, u"下载地址"_s, u"id"_s};
        auto *list = control<platform::ListView>(u"ListView"_s);
        QCOMPARE(rows()->columnCount(), 6);
        for (int c = 0; c < 6; ++c)
            QCOMPARE(rows()->headerData(c, Qt::Horizontal).toString(), headers[c]);
        QCOMPARE(list->columnWidth(1), 250);
        QVERIFY(list->isColumnHidden(4) && list->isColumnHidden(5));

        QCOMPARE(status(), u"Qelvo共有 4 个资源"_s);
        QCOMPARE(rows()->rowCount(), 2);
        QCOMPARE(cell(1, 1), u"p1  b"_s);
        QCOMPARE(cell(1, 5), u"2"_s);
        // The start page leaves the hidden download column empty; the fields are kept per row.
        QVERIFY(cell(0, 4).isEmpty());
        QCOMPARE(downloadFieldLines(),
                 (QStringList{u"高清/*/http://dl.example/a/**/"_s,
                              u"迅雷/*/thunder://QUFh/**/磁力/*/magnet:?xt=urn:btih:abc/**/"_s}));
        QVERIFY(!previousEnabled());
        QVERIFY(nextEnabled());
        QVERIFY(!window->ResponseBytes.isEmpty());
    }

    void startUpPageButtons_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("next");
        QTest::newRow("no pages") << 0 << false;
        QTest::newRow("one page") << 1 << false;
        QTest::newRow("two pages") << 2 << true;
    }

    void startUpPageButtons()
    {
        QFETCH(int, pages);
        QFETCH(bool, next);
        start(pages);
        QVERIFY(!previousEnabled());
        QCOMPARE(nextEnabled(), next);
    }

    // Without a service the window still opens, ready to search.
    void startUpWithoutService()
    {
        app::Settings s = settings();
        s.BaseUrl = HttpFixture::refusingUrl(u"/qelvo/"_s).toString();
        window = std::make_unique<app::Main>(s);
        window->Load();
        QCOMPARE(window->windowTitle(), u"Qelvo3.0"_s);
        QCOMPARE(rows()->rowCount(), 0);
        QCOMPARE(status(), u"连接服务器失败，请稍后重试"_s);
        QVERIFY(!previousEnabled());
        QVERIFY(!nextEnabled());
        QVERIFY(control<QPushButton>(u"SoSo"_s)->isEnabled());
    }

    // A failed or unreadable answer leaves the list, its download fields, the page counter and
    // the buttons as they were; only the status says what happened.
    void failedPageChangesNothingButStatus_data()
    {
        QTest::addColumn<HttpFixture::Response>("response");
        QTest::addColumn<QString>("message");
        const QString failed = u"连接服务器失败，请稍后重试"_s;
        const QString unreadable = u"服务器返回的数据无法识别，请稍后重试"_s;
        QTest::newRow("server error") << HttpFixture::Response::error(500, trailer("9", 9)) << failed;
        QTest::newRow("reset") << HttpFixture::Response::reset() << failed;
        QTest::newRow("empty body") << HttpFixture::Response::ok({}) << unreadable;
        QTest::newRow("no trailer") << HttpFixture::Response::ok("<html>busy</html>") << unreadable;
    }

    void failedPageChangesNothingButStatus()
    {
        QFETCH(HttpFixture::Response, response);
        QFETCH(QString, message);
        start(3);
        click(u"Hou"_s);
        QCOMPARE(window->CurrentPage, 2);
        const QStringList fields = downloadFieldLines();
        const QByteArray bytes = window->ResponseBytes;

        server->setHandler([&](const QByteArray &) { return response; });
        click(u"Hou"_s);
        QCOMPARE(window->CurrentPage, 2);
        QCOMPARE(status(), message);
        QCOMPARE(cell(0, 1), u"p2  a"_s);
        QCOMPARE(downloadFieldLines(), fields);
        QCOMPARE(window->ResponseBytes, bytes);
        QVERIFY(previousEnabled());
        QVERIFY(nextEnabled());

        // A failed search does not switch paging to search mode either.
        control<QLineEdit>(u"Text1"_s)->setText(u"x"_s);
        click(u"SoSo"_s);
        QVERIFY(!window->SearchMode);
        QCOMPARE(window->CurrentPage, 2);
    }

    // Each use writes its own status, and every use but start-up fills the download column.
    void usesDiffer()
    {
        start(3);
        control<QLineEdit>(u"Text1"_s)->setText(u"动作"_s);
        click(u"SoSo"_s);
        QCOMPARE(status(), u"搜索到 6 结果"_s);
        QCOMPARE(cell(0, 4), u"高清/*/http://dl.example/a/**/"_s);
        QCOMPARE(cell(0, 1), u"p1 动作 a"_s);
        click(u"Hou"_s);
        QCOMPARE(status(), u"当前共有 6 个资源"_s);
        QCOMPARE(cell(0, 4), u"高清/*/http://dl.example/a/**/"_s);
        QCOMPARE(downloadFieldLines().size(), 2);
        click(u"Qian"_s);
        QCOMPARE(status(), u"当前共有 6 个资源"_s);
        QCOMPARE(window->CurrentPage, 1);
    }

    // Rows and download-field lines stay in step, even for records without a download field,
    // and texts from the service are shown as plain text.
    void rowsStayInStepWithDownloadFields()
    {
        server->setHandler([](const QByteArray &) {
            const QByteArray shortRecord = (u"分类\x02<b>粗体</b>"_s + QChar(1)).toUtf8();
            return HttpFixture::Response::ok(shortRecord + record(u"c"_s, u"t"_s, u"L/*/http://x/**/"_s, 5) +
                                             trailer("<i>2</i>", 1));
        });
        window = std::make_unique<app::Main>(settings());
        window->Load();
        QCOMPARE(rows()->rowCount(), 2);
        QCOMPARE(downloadFieldLines(), (QStringList{QString(), u"L/*/http://x/**/"_s}));
        QCOMPARE(cell(0, 1), u"<b>粗体</b>"_s);
        auto *label = control<QLabel>(u"JiLu_Text"_s);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), u"Qelvo共有 <i>2</i> 个资源"_s);
    }
};

int main(int argc, char *argv[])
{
    platform::prepareWebEngine();
    QApplication application(argc, argv);
    TestMain test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main.moc"
