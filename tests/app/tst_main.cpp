#include "app/mainwindow.h"
#include "catalogue/downloadlinkmodel.h"
#include "catalogue/recordmodel.h"
#include "session/browsingsession.h"
#include "session/watches.h"
#include "support/fakedesktop.h"
#include "support/httpfixture.h"
#include "webpanel/webengine.h"
#include "widgets/elidedlabel.h"
#include "widgets/listview.h"
#include "widgets/skin.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrlQuery>

#include <cerrno>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using testsupport::HttpFixture;

Q_DECLARE_METATYPE(HttpFixture::Response)

namespace {

// One record in the wire format from its fields as given.
QByteArray fields(const QStringList &values)
{
    return (values.join(QChar(2)) + QChar(1)).toUtf8();
}

// One record with six fields, as the test pages use them.
QByteArray record(const QString &category, const QString &title, const QString &downloads, int id)
{
    return fields(
        {category, title, u"备注"_s, u"2026-12-01 10:00"_s, downloads, QString::number(id)});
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
    return record(u"电影-动作"_s, u"p%1 %2 a"_s.arg(page, q), u"高清/*/http://dl.example/a/**/"_s,
                  1) +
           record(u"电影-爱情"_s, u"p%1 %2 b"_s.arg(page, q),
                  u"迅雷/*/ftp://dl.example/b.zip/**/磁力/*/magnet:?xt=urn:btih:abc/**/"_s, 2) +
           trailer(QByteArray::number(pages * 2), pages);
}

// One page of records under the catalogue's last id `lastId` (read at each request), and the
// counts of new records as the service gives them: page 0, the records above `since`.
HttpFixture::Handler countingNew(const qint64 &lastId)
{
    return [&lastId](const QByteArray &target) {
        const QByteArray last = QByteArray::number(lastId);
        if (target.contains("page=0")) {
            const qint64 since = target.mid(target.indexOf("since=") + 6).toLongLong();
            const QByteArray count = QByteArray::number(std::max<qint64>(0, lastId - since));
            return HttpFixture::Response::ok("?TtbBa?" + count + "?1")
                .withHeader("Qelvo-Last-Id", last);
        }
        return HttpFixture::Response::ok(pageBody(target, 1)).withHeader("Qelvo-Last-Id", last);
    };
}

// A service of protocol 2 with three pages of pageBody, and one category.
HttpFixture::Response protocol2Answer(const QByteArray &target)
{
    if (target.contains("categories.json"))
        return HttpFixture::Response::ok(
            R"({"protocol":2,"records":6,"categories":[{"name":"电影-动作","records":6}]})");
    return HttpFixture::Response::ok(pageBody(target, 3));
}

} // namespace

class TestMain final : public QObject
{
    Q_OBJECT

    std::unique_ptr<testing::FakeDesktop> desktop;
    std::unique_ptr<HttpFixture> server;
    std::unique_ptr<session::BrowsingSession> browsing;
    std::unique_ptr<app::Main> window;
    widgets::ListView *list = nullptr;     // ListView
    QListView *labels = nullptr;           // List1
    QLineEdit *searchText = nullptr;       // Text1
    QComboBox *field = nullptr;            // xuanze
    QLabel *statusLabel = nullptr;         // JiLu_Text
    QPushButton *searchButton = nullptr;   // SoSo
    QPushButton *previousButton = nullptr; // Qian
    QPushButton *nextButton = nullptr;     // Hou

    app::Settings settings() const
    {
        return {server->url(u"/qelvo/"_s).toString(),
                QUrl(u"about:blank"_s),
                QUrl(u"about:blank"_s),
                u"/nonexistent/skin.she"_s,
                QStringLiteral(QELVO_WEBENGINE_PLUGIN),
                QString()};
    }

    // Runs `action`, which starts a load, and waits for the load to end by itself.
    [[nodiscard]] bool andWait(const std::function<void()> &action) const
    {
        QSignalSpy finished(browsing.get(), &session::BrowsingSession::loadFinished);
        action();
        return finished.wait(10'000) && finished.size() == 1;
    }

    // Makes the window and finds its named controls; false when one is missing.
    [[nodiscard]] bool makeWindow(const app::Settings &s)
    {
        browsing = std::make_unique<session::BrowsingSession>(catalogue::Endpoint::at(s.BaseUrl));
        window = std::make_unique<app::Main>(s, *browsing);
        // These tests count the requests the window's controls send; the fetches ahead of the
        // user send their own and are tested with the session (tst_pagecaching).
        browsing->setPrefetching(false);
        // Keys typed into the search box search only where a test waits for it.
        browsing->setTypingDelays(24h, 24h);
        list = window->findChild<widgets::ListView *>(u"ListView"_s);
        labels = window->findChild<QListView *>(u"List1"_s);
        searchText = window->findChild<QLineEdit *>(u"Text1"_s);
        field = window->findChild<QComboBox *>(u"xuanze"_s);
        statusLabel = window->findChild<QLabel *>(u"JiLu_Text"_s);
        searchButton = window->findChild<QPushButton *>(u"SoSo"_s);
        previousButton = window->findChild<QPushButton *>(u"Qian"_s);
        nextButton = window->findChild<QPushButton *>(u"Hou"_s);
        return list && labels && searchText && field && statusLabel && searchButton &&
               previousButton && nextButton;
    }

    [[nodiscard]] bool startWith(const app::Settings &s)
    {
        return makeWindow(s) && andWait([this] { window->Load(); });
    }

    [[nodiscard]] bool start(int pages)
    {
        server->setHandler([pages](const QByteArray &target) {
            return HttpFixture::Response::ok(pageBody(target, pages));
        });
        return startWith(settings());
    }

    // Shows the window and makes it the active one, as a user's window is.
    [[nodiscard]] bool showActive() const
    {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    QString status() const { return statusLabel->text(); }
    bool previousEnabled() const { return previousButton->isEnabled(); }
    bool nextEnabled() const { return nextButton->isEnabled(); }
    QAbstractItemModel *rows() const { return list->model(); }
    QString cell(int row, int column) const { return rows()->index(row, column).data().toString(); }
    QByteArray lastTarget() const { return server->targets().last(); }
    void click(QPushButton *button) const { QTest::mouseClick(button, Qt::LeftButton); }
    [[nodiscard]] bool clickAndWait(QPushButton *button) const
    {
        return andWait([&] { click(button); });
    }
    // Triggers the menu item named `menuItem`; false when there is none or its load failed.
    [[nodiscard]] bool trigger(const QString &menuItem) const
    {
        auto *action = window->findChild<QAction *>(menuItem);
        return action && andWait([&] { action->trigger(); });
    }
    void clickRow(int row) const
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(rows()->index(row, 1)).center());
    }
    void clickLink(int line) const
    {
        QTest::mouseClick(labels->viewport(), Qt::LeftButton, {},
                          labels->visualRect(labels->model()->index(line, 0)).center());
    }
    QStringList linkLabels() const
    {
        QStringList texts;
        for (const catalogue::DownloadEntry &entry : browsing->links()->entries())
            texts.append(entry.label);
        return texts;
    }
    QStringList linkAddresses() const
    {
        QStringList addresses;
        for (int i = 0; i < labels->model()->rowCount(); ++i)
            addresses.append(browsing->linkAddress(i));
        return addresses;
    }
    static bool busyCursorShown()
    {
        return QGuiApplication::overrideCursor() &&
               QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor;
    }

private Q_SLOTS:
    void init()
    {
        // Stand-ins for the desktop's opener, which keeps what it was given, and its programs.
        desktop = std::make_unique<testing::FakeDesktop>();
        server = std::make_unique<HttpFixture>();
        // The window asks once what the service speaks; these are a seed service's tests.
        server->setUnknownPath("/qelvo/categories.json");
    }
    void cleanup()
    {
        window.reset();
        browsing.reset();
        server.reset();
        desktop.reset();
        // Reset here, so that a failed check in a skin test cannot restyle the tests after it.
        qApp->setStyleSheet(QString());
    }

    // At the default size the window is as the form drew it; it grows, and shrinks down to
    // 760 x 500: the list takes or gives the room, the page buttons and the links keep to the
    // bottom under it, the web panels to the right edge, the search bar to the top.
    void windowGrows()
    {
        QVERIFY(start(2));
        QVERIFY(showActive());
        QTRY_VERIFY(window->findChild<QWidget *>(u"WebBrowser1"_s));
        auto *ad = window->findChild<QWidget *>(u"WebBrowser1"_s);
        QWidget *client = window->centralWidget();
        QCOMPARE(client->size(), QSize(867, 574));
        QCOMPARE(window->minimumSize(), QSize(760, 500));
        const QRect listAt = list->geometry();
        const QRect nextAt = nextButton->geometry();
        const QRect previousAt = previousButton->geometry();
        const QRect linksAt = labels->geometry();
        const QRect adAt = ad->geometry();
        const QRect searchAt = searchButton->geometry();

        window->resize(window->size() + QSize(200, 100));
        QTRY_COMPARE(client->size(), QSize(1067, 674));
        QCOMPARE(list->geometry(), listAt.adjusted(0, 0, 200, 100));
        QCOMPARE(nextButton->geometry(), nextAt.translated(200, 100));
        QCOMPARE(previousButton->geometry(), previousAt.translated(0, 100));
        QCOMPARE(labels->geometry(), linksAt.translated(0, 100).adjusted(0, 0, 200, 0));
        QCOMPARE(ad->geometry(), adAt.translated(200, 0).adjusted(0, 0, 0, 100));
        QCOMPARE(searchButton->geometry(), searchAt);

        window->resize(300, 200);
        QTRY_COMPARE(window->size(), QSize(760, 500));
        const QSize shrunk = client->size() - QSize(867, 574);
        QCOMPARE(list->geometry(), listAt.adjusted(0, 0, shrunk.width(), shrunk.height()));
        QCOMPARE(nextButton->geometry(), nextAt.translated(shrunk.width(), shrunk.height()));
        QCOMPARE(ad->geometry(),
                 adAt.translated(shrunk.width(), 0).adjusted(0, 0, 0, shrunk.height()));
        QCOMPARE(searchButton->geometry(), searchAt);
    }

    // The split between the results and the side panels moves with a drag of its handle, a
    // double-click or F9 hides the panels and another brings them back; the next run finds the
    // split where it was left.
    void sidePanelsSplit()
    {
        QTemporaryDir dir;
        app::Settings remembering = settings();
        remembering.stateFile = dir.filePath(u"qelvo.conf"_s);
        server->setHandler([](const QByteArray &target) {
            return HttpFixture::Response::ok(pageBody(target, 2));
        });
        QVERIFY(startWith(remembering));
        QVERIFY(showActive());
        QTRY_VERIFY(window->findChild<QWidget *>(u"WebBrowser1"_s));
        auto *ad = window->findChild<QWidget *>(u"WebBrowser1"_s);
        auto *handle = window->findChild<QWidget *>(u"stripHandle"_s);
        QVERIFY(handle);
        const QRect listAt = list->geometry();
        const QRect adAt = ad->geometry();
        QCOMPARE(handle->geometry().right() + 1, adAt.left());

        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(-60, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(-60, 0));
        QCOMPARE(ad->geometry(), adAt.adjusted(-60, 0, 0, 0));
        QCOMPARE(list->geometry(), listAt.adjusted(0, 0, -60, 0));

        QTest::mouseDClick(handle, Qt::LeftButton, {}, handle->rect().center());
        QCOMPARE(ad->width(), 0);
        QCOMPARE(list->geometry(), listAt.adjusted(0, 0, adAt.width(), 0));
        QTest::mouseDClick(handle, Qt::LeftButton, {}, handle->rect().center());
        QCOMPARE(ad->geometry(), adAt.adjusted(-60, 0, 0, 0));
        // F9 does the same wherever the focus is.
        QTest::keyClick(list, Qt::Key_F9);
        QCOMPARE(ad->width(), 0);
        QTest::keyClick(list, Qt::Key_F9);
        QCOMPARE(ad->geometry(), adAt.adjusted(-60, 0, 0, 0));
        QTest::mouseDClick(handle, Qt::LeftButton, {}, handle->rect().center());
        window->close();

        QVERIFY(startWith(remembering));
        QVERIFY(showActive());
        QTRY_VERIFY(window->findChild<QWidget *>(u"WebBrowser1"_s));
        QCOMPARE(window->findChild<QWidget *>(u"WebBrowser1"_s)->width(), 0);
        QCOMPARE(list->width(), listAt.width() + adAt.width());
    }

    // Size, columns and search field come back in the next run, beside the addresses the file
    // holds; values that cannot be used leave the defaults, without a message.
    void stateRemembered()
    {
        QTemporaryDir dir;
        app::Settings remembering = settings();
        remembering.stateFile = dir.filePath(u"qelvo.conf"_s);
        {
            QFile file(remembering.stateFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[General]\nbase-url=http://catalogue.example/qelvo/\n");
        }
        server->setHandler([](const QByteArray &target) {
            return HttpFixture::Response::ok(pageBody(target, 2));
        });
        QVERIFY(startWith(remembering));
        QVERIFY(showActive());
        window->resize(window->size() + QSize(120, 80));
        QTRY_COMPARE(window->centralWidget()->size(), QSize(987, 654));
        list->header()->actions().at(2)->trigger();
        list->setColumnWidth(0, 160);
        list->sortByColumn(1, Qt::DescendingOrder);
        field->setCurrentIndex(1);
        searchText->setText(u"剧"_s);
        QVERIFY(clickAndWait(searchButton));
        QVERIFY(window->close());

        QVERIFY(startWith(remembering));
        QVERIFY(showActive());
        QTRY_COMPARE(window->centralWidget()->size(), QSize(987, 654));
        QVERIFY(list->isColumnHidden(2));
        QVERIFY(!list->header()->actions().at(2)->isChecked());
        QCOMPARE(list->columnWidth(0), 160);
        // A sort within a page was for that page: the start page is in the service's order.
        QCOMPARE(list->header()->sortIndicatorSection(), -1);
        QCOMPARE(cell(0, 1), u"p1  a"_s);
        QCOMPARE(field->currentIndex(), 1);
        QCOMPARE(searchText->completer()->model()->index(0, 0).data(Qt::EditRole).toString(),
                 u"剧"_s);
        QVERIFY(window->close());
        QCOMPARE(QSettings(remembering.stateFile, QSettings::IniFormat).value(u"base-url"_s),
                 QVariant(u"http://catalogue.example/qelvo/"_s));

        {
            QSettings corrupt(remembering.stateFile, QSettings::IniFormat);
            corrupt.setValue(u"window/geometry"_s, u"garbage"_s);
            corrupt.setValue(u"window/columns"_s, QByteArray("\x01\x02garbage"));
            corrupt.setValue(u"window/search-field"_s, 7);
        }
        QVERIFY(startWith(remembering));
        QVERIFY(showActive());
        QCOMPARE(window->centralWidget()->size(), QSize(867, 574));
        QCOMPARE(list->columnWidth(0), 105);
        QVERIFY(!list->isColumnHidden(2));
        QCOMPARE(field->currentIndex(), 0);
        QVERIFY(!window->findChild<QMessageBox *>());
    }

    // With a service of the new protocol a header click asks for the whole result in that
    // column's order from page 1 (again: reversed; a third time: the service's order), and the
    // header shows it; "全部" is offered. A seed service sorts the page alone and says so.
    void headerClicksOrder_data()
    {
        QTest::addColumn<bool>("protocol2");
        QTest::newRow("new service") << true;
        QTest::newRow("seed service") << false;
    }

    void headerClicksOrder()
    {
        QFETCH(bool, protocol2);
        if (protocol2)
            server->setUnknownPath({});
        server->setHandler(protocol2Answer);
        QVERIFY(startWith(settings()));
        QVERIFY(showActive());
        QTRY_COMPARE(browsing->speaksProtocol2(), protocol2);
        QCOMPARE(field->count(), protocol2 ? 3 : 2);
        QVERIFY(andWait([this] { QVERIFY(browsing->goToPage(2)); }));

        QHeaderView *header = list->header();
        const auto clickHeader = [&](int column) {
            const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(x, header->height() / 2));
        };
        const auto clickTitle = [&] { clickHeader(1); };
        auto *pageSortMark = window->findChild<QLabel *>(u"pageSortMark"_s);
        QVERIFY(pageSortMark);
        if (!protocol2) {
            const qsizetype asked = server->targets().size();
            clickTitle();
            clickTitle();
            QCOMPARE(server->targets().size(), asked);
            QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
            QCOMPARE(cell(0, 1), u"p2  b"_s);
            QVERIFY(pageSortMark->isVisible());
            // Another listing comes in its own order.
            QVERIFY(clickAndWait(searchButton));
            QCOMPARE(header->sortIndicatorSection(), -1);
            QVERIFY(!pageSortMark->isVisible());
            return;
        }
        struct Step
        {
            int clicked;
            QByteArray query;
            int column;
            Qt::SortOrder direction;
        };
        const Step steps[] = {{1, "page=1&order=title", 1, Qt::AscendingOrder},
                              {1, "page=1&order=title-desc", 1, Qt::DescendingOrder},
                              {1, "page=1", -1, Qt::AscendingOrder},
                              {0, "page=1&order=category", 0, Qt::AscendingOrder},
                              {0, "page=1&order=category-desc", 0, Qt::DescendingOrder},
                              {0, "page=1", -1, Qt::AscendingOrder}};
        for (const Step &step : steps) {
            QVERIFY(andWait([&] { clickHeader(step.clicked); }));
            QCOMPARE(lastTarget(), "/qelvo/admin_upload.php?" + step.query);
            QCOMPARE(header->sortIndicatorSection(), step.column);
            if (step.column >= 0)
                QCOMPARE(header->sortIndicatorOrder(), step.direction);
            QVERIFY(!pageSortMark->isVisible());
        }
    }

    // "全部" chosen in one run is chosen again in the next, once the service has said it takes
    // it: the chooser offers it only then.
    void allFieldsRemembered()
    {
        QTemporaryDir dir;
        app::Settings remembering = settings();
        remembering.stateFile = dir.filePath(u"qelvo.conf"_s);
        server->setUnknownPath({});
        server->setHandler(protocol2Answer);
        QVERIFY(startWith(remembering));
        QVERIFY(showActive());
        QTRY_VERIFY(browsing->speaksProtocol2());
        field->setCurrentIndex(field->findData(int(catalogue::SearchField::All)));
        QVERIFY(window->close());

        QVERIFY(startWith(remembering));
        QVERIFY(showActive());
        QTRY_VERIFY(browsing->speaksProtocol2());
        QCOMPARE(field->currentData().toInt(), int(catalogue::SearchField::All));
    }

    // The category list opens from its button; typing in its box narrows it, and Enter shows
    // the category's listing and makes it the scope, with its mark beside the search box.
    void categoryListPopUp()
    {
        server->setUnknownPath({});
        server->setHandler([](const QByteArray &target) {
            if (target.contains("categories.json"))
                return HttpFixture::Response::ok(
                    R"({"protocol":2,"records":9,"categories":[{"name":"电影-动作","records":4},)"
                    R"({"name":"电影-爱情","records":3},{"name":"游戏","records":2}]})");
            return HttpFixture::Response::ok(pageBody(target, 3));
        });
        QVERIFY(startWith(settings()));
        QVERIFY(showActive());
        QTRY_VERIFY(browsing->speaksProtocol2());
        auto *button = window->findChild<QToolButton *>(u"categoryList"_s);
        auto *scopeMark = window->findChild<QToolButton *>(u"scopeMark"_s);
        QVERIFY(button && scopeMark);
        QVERIFY(button->isVisible());
        QVERIFY(!scopeMark->isVisible());

        // The pop-up runs while the button is pressed; what it showed is looked at after.
        int listed = -1;
        int narrowed = -1;
        QTimer::singleShot(0, button, [&] {
            auto *filter = button->menu()->findChild<QLineEdit *>(u"categoryFilter"_s);
            auto *categories = button->menu()->findChild<QListView *>(u"categoryListView"_s);
            if (!filter || !categories || !button->menu()->isVisible()) {
                button->menu()->close();
                return;
            }
            listed = categories->model()->rowCount();
            // As an input method delivers it: one key event carrying the text.
            QTest::sendKeyEvent(QTest::Click, filter, Qt::Key_unknown, u"爱情"_s, Qt::NoModifier);
            narrowed = categories->model()->rowCount();
            QTest::keyClick(filter, Qt::Key_Return);
        });
        QVERIFY(andWait([&] { QTest::mouseClick(button, Qt::LeftButton); }));
        QCOMPARE(listed, 3);
        QCOMPARE(narrowed, 1);
        QCOMPARE(QUrl::fromPercentEncoding(lastTarget()),
                 u"/qelvo/admin_upload.php?page=1&q=电影-爱情&t=0"_s);
        QCOMPARE(browsing->scope(), u"电影-爱情"_s);
        QVERIFY(scopeMark->isVisible());
        QCOMPARE(scopeMark->text(), u"在 电影-爱情 中 ×"_s);
    }

    // The rows-per-page chooser asks for pages of the size picked.
    void rowsPerPageChooser()
    {
        server->setUnknownPath({});
        server->setHandler(protocol2Answer);
        QVERIFY(startWith(settings()));
        QVERIFY(showActive());
        QTRY_VERIFY(browsing->speaksProtocol2());
        auto *chooser = window->findChild<QComboBox *>(u"pageSize"_s);
        QVERIFY(chooser);
        QVERIFY(chooser->isVisible());
        QCOMPARE(chooser->currentData().toInt(), 20);
        chooser->setFocus();
        QVERIFY(andWait([&] { QTest::keyClick(chooser, Qt::Key_Down); }));
        QCOMPARE(lastTarget(), "/qelvo/admin_upload.php?page=1&size=50");
        QCOMPARE(browsing->pageSize(), 50);
        QCOMPARE(chooser->currentData().toInt(), 50);
    }

    // A page number the listing does not have is refused with its reason beside the box; the
    // page on screen stays, and nothing is asked for.
    void pageJumpRefusal_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("past the last") << u"9"_s << u"没有第 9 页：共 3 页"_s;
        QTest::newRow("not a number") << u"二"_s << u"请输入页码（一个整数）"_s;
    }

    void pageJumpRefusal()
    {
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        server->setHandler([](const QByteArray &target) {
            return HttpFixture::Response::ok(pageBody(target, 3));
        });
        QVERIFY(startWith(settings()));
        QVERIFY(showActive());
        QVERIFY(andWait([this] { QVERIFY(browsing->goToPage(2)); }));
        auto *jump = window->findChild<QLineEdit *>(u"pageJump"_s);
        QVERIFY(jump);
        const qsizetype asked = server->targets().size();
        jump->setFocus();
        QTest::sendKeyEvent(QTest::Click, jump, Qt::Key_unknown, typed, Qt::NoModifier);
        QTest::keyClick(jump, Qt::Key_Return);
        QCOMPARE(jump->accessibleDescription(), reason);
        QCOMPARE(jump->selectedText(), typed);
        QCOMPARE(browsing->shownPage()->page, 2);
        QVERIFY(!browsing->isLoading());
        QCOMPARE(server->targets().size(), asked);

        QVERIFY(andWait([&] {
            jump->setText(u"3"_s);
            QTest::keyClick(jump, Qt::Key_Return);
        }));
        QCOMPARE(browsing->shownPage()->page, 3);
    }

    // A category search that finds nothing offers the same words in all fields; Ctrl+Enter in
    // the search box takes the offer, and the chooser then says where the words are searched.
    void emptyCategorySearchOffersAllFields()
    {
        server->setUnknownPath({});
        server->setHandler([](const QByteArray &target) {
            if (target.contains("&t=0") && !target.contains("categories.json"))
                return HttpFixture::Response::ok("?TtbBa?0?0");
            return protocol2Answer(target);
        });
        QVERIFY(startWith(settings()));
        QVERIFY(showActive());
        QTRY_VERIFY(browsing->speaksProtocol2());
        field->setCurrentIndex(field->findData(int(catalogue::SearchField::Category)));
        searchText->setFocus();
        searchText->setText(u"仙剑"_s);
        QVERIFY(andWait([this] { QTest::keyClick(searchText, Qt::Key_Return); }));
        QCOMPARE(list->model()->rowCount(), 0);
        QTRY_VERIFY(browsing->alternative().has_value());

        QVERIFY(
            andWait([this] { QTest::keyClick(searchText, Qt::Key_Return, Qt::ControlModifier); }));
        QVERIFY2(lastTarget().contains("&t=2"), lastTarget().constData());
        QCOMPARE(field->currentData().toInt(), int(catalogue::SearchField::All));
        QCOMPARE(searchText->text(), u"仙剑"_s);
        QVERIFY(list->model()->rowCount() > 0);
    }

    // Typed searches are offered again as the user types (a menu pick is not one of them);
    // choosing one runs it in its own field; Down in the empty box lists them all; the box's
    // context menu clears them.
    void searchHistoryOffered()
    {
        QVERIFY(start(3));
        QVERIFY(showActive());
        field->setCurrentIndex(1);
        searchText->setText(u"大明王朝"_s);
        QVERIFY(clickAndWait(searchButton));
        field->setCurrentIndex(0);
        searchText->setText(u"大明风华"_s);
        QVERIFY(andWait([&] { QTest::keyClick(searchText, Qt::Key_Return); }));
        QVERIFY(trigger(u"aiqing"_s));

        QCompleter *completer = searchText->completer();
        QVERIFY(completer);
        const auto offered = [&] {
            QStringList texts;
            for (int i = 0; i < completer->completionCount(); ++i) {
                completer->setCurrentRow(i);
                texts.append(completer->currentCompletion());
            }
            return texts;
        };
        searchText->clear();
        searchText->setFocus();
        QTest::keyClick(searchText, Qt::Key_Down);
        QTRY_VERIFY(completer->popup()->isVisible());
        QCOMPARE(offered(), (QStringList{u"大明风华"_s, u"大明王朝"_s}));
        QTest::keyClick(completer->popup(), Qt::Key_Escape);

        // Typed as an input method delivers it: one key event carrying the text.
        QTest::sendKeyEvent(QTest::Click, searchText, Qt::Key_unknown, u"王朝"_s, Qt::NoModifier);
        QCOMPARE(searchText->text(), u"王朝"_s);
        QCOMPARE(offered(), QStringList{u"大明王朝"_s});
        // Picked by keys: the entry runs in its own field, and its text stays in the box.
        QTRY_VERIFY(completer->popup()->isVisible());
        QTest::keyClick(completer->popup(), Qt::Key_Down);
        QCOMPARE(completer->popup()->currentIndex().data().toString(), u"大明王朝 — 标题"_s);
        field->setCurrentIndex(0);
        QVERIFY(andWait([&] { QTest::keyClick(completer->popup(), Qt::Key_Return); }));
        QCOMPARE(searchText->text(), u"大明王朝"_s);
        QCOMPARE(field->currentIndex(), 1);
        QCOMPARE(lastTarget(),
                 QByteArray(
                     "/qelvo/admin_upload.php?page=1&q=%E5%A4%A7%E6%98%8E%E7%8E%8B%E6%9C%9D&t=1"));

        auto *clear = window->findChild<QAction *>(u"clearSearchHistory"_s);
        QVERIFY(clear);
        clear->trigger();
        searchText->clear();
        QTest::keyClick(searchText, Qt::Key_Down);
        QCOMPARE(completer->completionCount(), 0);
    }

    // Ctrl+F filters the page on screen by title, remark or category; the status counts what
    // is shown; rows keep their own links; a new page keeps the filter; Esc clears and hides it.
    void filterWithinThePage()
    {
        QVERIFY(start(3));
        QVERIFY(showActive());
        auto *filter = window->findChild<QLineEdit *>(u"filter"_s);
        QVERIFY(filter);
        QVERIFY(!filter->isVisible());
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(filter->isVisible());
        QVERIFY(filter->hasFocus());

        QTest::keyClicks(filter, u"P1  B"_s);
        QCOMPARE(rows()->rowCount(), 1);
        QCOMPARE(cell(0, 1), u"p1  b"_s);
        QCOMPARE(status(), u"本页 2 个资源中显示 1 个"_s);
        clickRow(0);
        QCOMPARE(linkLabels(), (QStringList{u"迅雷"_s, u"磁力"_s}));

        QVERIFY(clickAndWait(nextButton));
        QCOMPARE(filter->text(), u"P1  B"_s);
        QCOMPARE(rows()->rowCount(), 0);
        QCOMPARE(status(), u"本页 2 个资源中显示 0 个"_s);

        filter->setFocus();
        QTest::keyClick(filter, Qt::Key_Escape);
        QVERIFY(!filter->isVisible());
        QVERIFY(filter->text().isEmpty());
        QCOMPARE(rows()->rowCount(), 2);
        QCOMPARE(status(), u"当前共有 6 个资源"_s);
    }

    // A watch of the listing on screen counts what is added to it: the count shows in the
    // menu's title and the window's; opening the watch shows its listing with the new records
    // in bold until another listing is shown, and takes them as seen.
    void watchShowsWhatIsNew()
    {
        qint64 lastId = 1;
        server->setHandler(countingNew(lastId));
        QVERIFY(startWith(settings()));
        QTemporaryDir folder;
        session::Watches watches(catalogue::Endpoint::at(settings().BaseUrl), browsing->transfer(),
                                 folder.path(), std::chrono::hours(1), [] { return QDateTime(); });
        QSignalSpy rounds(&watches, &session::Watches::roundFinished);
        window->watchWith(watches);
        QCOMPARE(window->windowTitle(), u"Qelvo3.0"_s);
        auto *menu = window->findChild<QMenu *>(u"guanzhu"_s);
        QVERIFY(menu);
        window->findChild<QAction *>(u"guanzhucisousuo"_s)->trigger();
        QTRY_COMPARE(rounds.size(), 1);
        QCOMPARE(watches.list().watches().size(), qsizetype(1));
        QCOMPARE(watches.list().watches().at(0).name, u"全部"_s);

        lastId = 2;
        watches.start();
        QTRY_COMPARE(rounds.size(), 2);
        QCOMPARE(window->windowTitle(), u"(1) Qelvo3.0"_s);
        QCOMPARE(menu->title(), u"关注 (1)"_s);

        const auto bold = [this](int row) {
            return rows()->index(row, 1).data(Qt::FontRole).value<QFont>().bold();
        };
        QVERIFY(andWait([menu] {
            menu->findChild<QAction *>(u"watch0"_s)
                ->menu()
                ->findChild<QAction *>(u"xianshi"_s)
                ->trigger();
        }));
        QTRY_COMPARE(rounds.size(), 3);
        QCOMPARE(window->windowTitle(), u"Qelvo3.0"_s);
        QCOMPARE(menu->title(), u"关注"_s);
        // Record 2 came after the last look, record 1 before.
        QCOMPARE(rows()->index(0, 1).data(catalogue::RecordModel::IdRole).toString(), u"1"_s);
        QVERIFY(!bold(0));
        QVERIFY(bold(1));

        QVERIFY(andWait([this] {
            searchText->setText(u"x"_s);
            click(searchButton);
        }));
        QVERIFY(!bold(1));
    }

    // "关注此搜索" counts from the page on screen: a record added after it was shown and before
    // the watch's first check is new.
    void watchCountsFromThePageOnScreen()
    {
        qint64 lastId = 1;
        server->setHandler(countingNew(lastId));
        QVERIFY(startWith(settings()));
        QTemporaryDir folder;
        session::Watches watches(catalogue::Endpoint::at(settings().BaseUrl), browsing->transfer(),
                                 folder.path(), std::chrono::hours(1), [] { return QDateTime(); });
        QSignalSpy rounds(&watches, &session::Watches::roundFinished);
        window->watchWith(watches);
        lastId = 2;
        window->findChild<QAction *>(u"guanzhucisousuo"_s)->trigger();
        QTRY_COMPARE(rounds.size(), 1);
        QVERIFY(server->targets().last().endsWith("since=1"));
        QCOMPARE(watches.list().watches().at(0).newCount, qint64(1));
        QCOMPARE(window->windowTitle(), u"(1) Qelvo3.0"_s);
    }

    // Start-up shows page 1 of the whole catalogue, with the controls ready to search and no
    // hidden controls holding data.
    void startUp()
    {
        QVERIFY(start(2));
        QCOMPARE(window->windowTitle(), u"Qelvo3.0"_s);
        QCOMPARE(server->targets(), QList<QByteArray>{"/qelvo/admin_upload.php?page=1"});

        QCOMPARE(field->currentIndex(), 0);
        QCOMPARE(field->itemText(0), u"分类"_s);
        QCOMPARE(field->itemText(1), u"标题"_s);
        QVERIFY(searchText->text().isEmpty());
        QVERIFY(searchButton->isEnabled());
        for (const QString &storage : {u"List2"_s, u"List3"_s, u"HaunCun_Text"_s})
            QVERIFY2(!window->findChild<QWidget *>(storage), qPrintable(storage));

        // The record id is no column: what a person reads is.
        const QStringList headers{u"分类"_s, u"标题"_s, u"备注"_s, u"更新时间"_s};
        QCOMPARE(rows()->columnCount(), 4);
        for (int c = 0; c < 4; ++c)
            QCOMPARE(rows()->headerData(c, Qt::Horizontal).toString(), headers[c]);
        QCOMPARE(list->columnWidth(0), 105);
        QCOMPARE(list->columnWidth(3), 140);
        QCOMPARE(list->header()->sortIndicatorSection(), -1);

        QCOMPARE(status(), u"Qelvo共有 4 个资源"_s);
        QCOMPARE(rows()->rowCount(), 2);
        QCOMPARE(cell(1, 1), u"p1  b"_s);
        QCOMPARE(rows()->index(1, 0).data(catalogue::RecordModel::IdRole).toString(), u"2"_s);
        QVERIFY(linkLabels().isEmpty());
        QVERIFY(!previousEnabled());
        QVERIFY(nextEnabled());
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
        QVERIFY(start(pages));
        QVERIFY(!previousEnabled());
        QCOMPARE(nextEnabled(), next);
    }

    // Without a service the window still opens, ready to search, and says what went wrong.
    void startUpWithoutService()
    {
        app::Settings s = settings();
        s.BaseUrl = HttpFixture::refusingUrl(u"/qelvo/"_s).toString();
        QVERIFY(startWith(s));
        QCOMPARE(window->windowTitle(), u"Qelvo3.0"_s);
        QCOMPARE(rows()->rowCount(), 0);
        QCOMPARE(status(), u"连接服务器失败，按 F5 重试"_s);
        QVERIFY(!previousEnabled());
        QVERIFY(!nextEnabled());
        QVERIFY(searchButton->isEnabled());
    }

    // When page 1 could not be fetched at start-up, F5 fetches it once the service answers.
    void reloadAtStartUp()
    {
        server->setHandler([](const QByteArray &) { return HttpFixture::Response::error(503); });
        QVERIFY(startWith(settings()));
        QVERIFY(showActive());
        server->setHandler([](const QByteArray &target) {
            return HttpFixture::Response::ok(pageBody(target, 2));
        });
        list->setFocus();
        QVERIFY(andWait([&] { QTest::keyClick(list, Qt::Key_F5); }));
        QCOMPARE(server->targets().size(), 2);
        QCOMPARE(lastTarget(), QByteArray("/qelvo/admin_upload.php?page=1"));
        QCOMPARE(status(), u"Qelvo共有 4 个资源"_s);
        QVERIFY(nextEnabled());
    }

    // F5, or 刷新 in the result list's menu, loads again what did not arrive, or else the page
    // on screen; Alt+Left and Alt+Right page as the buttons do, and only where they are enabled;
    // Ctrl+Q quits.
    void keysReloadAndPage()
    {
        QVERIFY(start(2));
        QVERIFY(showActive());
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Left, Qt::AltModifier);
        QVERIFY(!browsing->isLoading());
        QVERIFY(andWait([&] { QTest::keyClick(list, Qt::Key_Right, Qt::AltModifier); }));
        QCOMPARE(lastTarget(), QByteArray("/qelvo/admin_upload.php?page=2"));
        QVERIFY(!nextEnabled());
        QTest::keyClick(searchText, Qt::Key_Right, Qt::AltModifier);
        QVERIFY(!browsing->isLoading());

        server->setHandler([](const QByteArray &) { return HttpFixture::Response::error(404); });
        QVERIFY(andWait([&] { QTest::keyClick(list, Qt::Key_Left, Qt::AltModifier); }));
        QCOMPARE(status(), u"服务器返回了错误（HTTP 404），按 F5 重试"_s);
        QCOMPARE(cell(0, 1), u"p2  a"_s);

        server->setHandler([](const QByteArray &target) {
            return HttpFixture::Response::ok(pageBody(target, 2));
        });
        QVERIFY(andWait([&] { QTest::keyClick(searchText, Qt::Key_F5); }));
        QCOMPARE(lastTarget(), QByteArray("/qelvo/admin_upload.php?page=1"));
        QCOMPARE(cell(0, 1), u"p1  a"_s);

        QAction *reload = nullptr;
        for (QAction *action : list->actions()) {
            if (action->text() == u"刷新"_s)
                reload = action;
        }
        QVERIFY(reload);
        QVERIFY(andWait([&] { reload->trigger(); }));
        QCOMPARE(lastTarget(), QByteArray("/qelvo/admin_upload.php?page=1"));
        QCOMPARE(server->targets().size(), 5);

        // Ctrl+Q quits: the window closes.
        QTest::keyClick(list, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!window->isVisible());
    }

    // The keyboard starts in the search box; Ctrl+L and Ctrl+K come back to it with its text
    // selected, F6 walks the search box, the results and the links in turn; "帮助" lists the
    // keys in a box that does not block the window.
    void keysAndFocus()
    {
        QVERIFY(start(2));
        QVERIFY(showActive());
        QTRY_COMPARE(QApplication::focusWidget(), searchText);
        searchText->setText(u"大明"_s);
        for (const QKeyCombination key :
             {Qt::ControlModifier | Qt::Key_L, Qt::ControlModifier | Qt::Key_K}) {
            list->setFocus();
            QTRY_VERIFY(list->hasFocus());
            QTest::keyClick(list, key.key(), key.keyboardModifiers());
            QTRY_COMPARE(QApplication::focusWidget(), searchText);
            QCOMPARE(searchText->selectedText(), u"大明"_s);
        }

        QTest::keyClick(searchText, Qt::Key_F6);
        QTRY_COMPARE(QApplication::focusWidget(), list);
        // The row the focus came to is the one selected, and its links are shown.
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->selectedRow(), 0);
        QCOMPARE(linkLabels(), QStringList{u"高清"_s});
        QTest::keyClick(list, Qt::Key_F6);
        QTRY_COMPARE(QApplication::focusWidget(), labels);
        QTest::keyClick(labels, Qt::Key_F6);
        QTRY_COMPARE(QApplication::focusWidget(), searchText);

        auto *keys = window->findChild<QAction *>(u"kuaijiejian"_s);
        QVERIFY(keys);
        keys->trigger();
        auto *box = window->findChild<QMessageBox *>(u"keysBox"_s);
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowModality(), Qt::NonModal);
        QVERIFY(box->text().contains(u"F5"_s));
        QVERIFY(box->text().contains(u"到搜索框"_s));
        box->close();
    }

    // With a desktop font larger than the form was drawn for, the window grows with it: the
    // update time stands whole in its column, and every menu title on the bar.
    void largerFont()
    {
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([before] { QApplication::setFont(before); });
        QFont larger = before;
        larger.setPointSizeF(13);
        QApplication::setFont(larger);
        QVERIFY(start(2));
        QVERIFY(showActive());
        // As much larger as the font the desktop could give (13 pt asked for, 12.75 pt found).
        QVERIFY(window->centralWidget()->width() >= 867 * 12 / 10);
        const QFontMetrics metrics(list->font());
        QVERIFY(list->columnWidth(3) > metrics.horizontalAdvance(cell(0, 3)));
        const QMenuBar *bar = window->menuBar();
        for (QAction *entry : bar->actions())
            QVERIFY2(bar->rect().contains(bar->actionGeometry(entry)), qPrintable(entry->text()));
    }

    // A skin restyles the window but never changes the client area's size.
    void skinKeepsClientArea()
    {
        QTemporaryDir dir;
        QFile skin(dir.filePath(u"skin.she"_s));
        QVERIFY(skin.open(QIODevice::WriteOnly));
        skin.write("QMenuBar::item { padding: 14px 4px; } QPushButton { color: #123456; }");
        skin.close();

        server->setHandler(
            [](const QByteArray &) { return HttpFixture::Response::ok(trailer("0", 0)); });
        app::Settings s = settings();
        s.skinFile = skin.fileName();
        QVERIFY(startWith(s));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(qApp->styleSheet().contains(u"#123456"_s), true);
        const QWidget *client = window->centralWidget();
        QCOMPARE(client->size(), QSize(867, 574));
        QCOMPARE(window->height(), window->menuBar()->height() + client->height());
    }

    // The About box tells the version, the Qt it runs on and the licences, without holding
    // the window; asked for again, the same box comes forward.
    void aboutBox()
    {
        QVERIFY(start(2));
        QVERIFY(showActive());
        auto *about = window->findChild<QAction *>(u"guanyu"_s);
        QVERIFY(about);
        about->trigger();
        about->trigger();
        const QList<QMessageBox *> boxes = window->findChildren<QMessageBox *>(u"aboutBox"_s);
        QCOMPARE(boxes.size(), 1);
        QMessageBox *box = boxes.constFirst();
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowModality(), Qt::NonModal);
        QVERIFY(box->text().contains(QString::fromLatin1(qVersion())));
        QVERIFY(box->text().contains(u"LGPL-3.0-only"_s));
        // The project's own licence in words, not as an identifier.
        QVERIFY(!box->text().contains(u"LicenseRef"_s));
        // The window goes on working while the box is open.
        QVERIFY(clickAndWait(nextButton));
        QVERIFY(box->isVisible());
        box->close();
        QTRY_VERIFY(window->findChildren<QMessageBox *>(u"aboutBox"_s).isEmpty());
    }

    // On a dark desktop the window takes the skin's dark counterpart, or, where the skin has
    // none, the desktop's own colours; it follows the desktop when that changes while it runs.
    // Text stays readable: the status against the window, the rows against the list; the
    // selection shows.
    void darkDesktop()
    {
        const QPalette light = QGuiApplication::palette();
        QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x2b, 0x2b, 0x2b));
        dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
        dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
        const auto restore = qScopeGuard([&light] { QApplication::setPalette(light); });
        const auto contrast = [](QColor a, QColor b) {
            const auto luminance = [](QColor c) {
                const auto channel = [](double v) {
                    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
                };
                return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
                       0.0722 * channel(c.blueF());
            };
            const double la = luminance(a), lb = luminance(b);
            return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
        };
        // The colours the eye gets: the status's text over the window behind it, and the
        // list's text over its empty area.
        const auto readable = [&] {
            const QImage shot = window->grab().toImage();
            const QColor behind = shot.pixelColor(statusLabel->geometry().bottomRight() +
                                                  window->centralWidget()->pos() + QPoint(-1, -1));
            const QColor statusText = statusLabel->palette().color(statusLabel->foregroundRole());
            const QImage rows = list->viewport()->grab().toImage();
            const QColor listBase = rows.pixelColor(rows.width() - 5, rows.height() - 5);
            const QColor rowText = list->viewport()->palette().color(QPalette::Text);
            return std::pair{contrast(statusText, behind), contrast(rowText, listBase)};
        };

        // A selected row or link stands apart from the others (3:1, as any mark must), and its
        // text is read on it (4.5:1).
        const auto selectionStandsOut = [&] {
            for (const QWidget *view :
                 {static_cast<QWidget *>(list), static_cast<QWidget *>(labels)}) {
                const QPalette colours = view->palette();
                const QColor selected = colours.color(QPalette::Highlight);
                const double mark = contrast(selected, colours.color(QPalette::Base));
                const double text = contrast(colours.color(QPalette::HighlightedText), selected);
                if (mark < 3 || text < 4.5) {
                    qWarning() << view->objectName() << "selection" << mark << "text" << text;
                    return false;
                }
            }
            return true;
        };
        const auto sheet = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        app::Settings s = settings();
        s.skinFile = QStringLiteral(QELVO_SHIPPED_SKIN);
        server->setHandler([](const QByteArray &target) {
            return HttpFixture::Response::ok(pageBody(target, 1));
        });
        QApplication::setPalette(dark);
        QVERIFY(startWith(s));
        QCOMPARE(qApp->styleSheet(), sheet(widgets::darkSkinFile(s.skinFile)));
        QVERIFY(showActive());
        auto [status, rows] = readable();
        QVERIFY2(status >= 4.5 && rows >= 4.5, qPrintable(u"%1 %2"_s.arg(status).arg(rows)));
        QVERIFY(selectionStandsOut());

        // The desktop turns light: the light skin comes back.
        QApplication::setPalette(light);
        QTRY_COMPARE(qApp->styleSheet(), sheet(s.skinFile));
        std::tie(status, rows) = readable();
        QVERIFY2(rows >= 4.5, qPrintable(QString::number(rows)));
        QVERIFY(selectionStandsOut());
        window.reset();

        // A skin with no dark counterpart gives way to the desktop's colours.
        QTemporaryDir dir;
        QFile lightOnly(dir.filePath(u"skin.she"_s));
        QVERIFY(lightOnly.open(QIODevice::WriteOnly));
        lightOnly.write("QTreeView { background: #ffffff; color: #000000; }");
        lightOnly.close();
        s.skinFile = lightOnly.fileName();
        QApplication::setPalette(dark);
        QVERIFY(startWith(s));
        QVERIFY(qApp->styleSheet().isEmpty());
        QVERIFY(showActive());
        std::tie(status, rows) = readable();
        QVERIFY2(status >= 4.5 && rows >= 4.5, qPrintable(u"%1 %2"_s.arg(status).arg(rows)));
    }

    // A failed step says why in the status and leaves the list and the buttons as they were.
    void failureSaysWhy_data()
    {
        QTest::addColumn<HttpFixture::Response>("response");
        QTest::addColumn<QString>("message");
        QTest::newRow("server error") << HttpFixture::Response::error(503, trailer("9", 9))
                                      << u"服务器返回了错误（HTTP 503），按 F5 重试"_s;
        QTest::newRow("reset") << HttpFixture::Response::reset() << u"连接服务器失败，按 F5 重试"_s;
        QTest::newRow("not a result page") << HttpFixture::Response::ok("<html>busy</html>")
                                           << u"服务器返回的不是资源列表，按 F5 重试"_s;
    }

    void failureSaysWhy()
    {
        QFETCH(HttpFixture::Response, response);
        QFETCH(QString, message);
        QVERIFY(start(3));
        QVERIFY(clickAndWait(nextButton));

        server->setHandler([&](const QByteArray &) { return response; });
        QVERIFY(clickAndWait(nextButton));
        QCOMPARE(status(), message);
        QCOMPARE(cell(0, 1), u"p2  a"_s);
        QVERIFY(previousEnabled());
        QVERIFY(nextEnabled());
    }

    // A page seen before is shown as a saved copy when the service is out of reach, and the
    // status says so and from when, while the buttons page on as usual.
    void savedCopyWhenUnreachable()
    {
        QVERIFY(start(3));
        QVERIFY(clickAndWait(nextButton));
        server->setHandler([](const QByteArray &) { return HttpFixture::Response::reset(); });
        QVERIFY(clickAndWait(previousButton));
        QCOMPARE(cell(0, 1), u"p1  a"_s);
        const QString saved = status();
        QVERIFY2(saved.startsWith(u"无法连接服务器，显示 "_s) &&
                     saved.endsWith(u" 的副本，按 F5 重试"_s),
                 qPrintable(saved));
        // Whole, after the warning sign that marks it.
        QVERIFY(statusLabel->indent() > 0);
        QVERIFY2(
            statusLabel->fontMetrics().horizontalAdvance(saved) + statusLabel->indent() <=
                statusLabel->contentsRect().width(),
            qPrintable(u"%1 + %2 > %3"_s.arg(statusLabel->fontMetrics().horizontalAdvance(saved))
                           .arg(statusLabel->indent())
                           .arg(statusLabel->contentsRect().width())));
        QVERIFY(!previousEnabled());
        QVERIFY(nextEnabled());
    }

    // A settings file that cannot be written is said in the status line as the window opens,
    // marked as a failure: page 1's count does not take its place, the next page's does.
    void unwritableSettingsSaid()
    {
        QTemporaryDir dir;
        QFile inTheWay(dir.filePath(u"Qelvo"_s));
        QVERIFY(inTheWay.open(QIODevice::WriteOnly));
        inTheWay.close();
        app::Settings unwritable = settings();
        unwritable.stateFile = dir.filePath(u"Qelvo/qelvo.conf"_s);
        server->setHandler([](const QByteArray &target) {
            return HttpFixture::Response::ok(pageBody(target, 2));
        });
        QVERIFY(startWith(unwritable));
        QCOMPARE(status(),
                 u"设置无法保存到 %1：%2"_s.arg(unwritable.stateFile,
                                                QString::fromLocal8Bit(std::strerror(ENOTDIR))));
        QVERIFY(statusLabel->indent() > 0);
        QVERIFY(clickAndWait(nextButton));
        QVERIFY(!status().startsWith(u"设置无法保存"_s));
        QCOMPARE(statusLabel->indent(), -1);
    }

    // Each way to a page writes its own status.
    void usesDiffer()
    {
        QVERIFY(start(3));
        searchText->setText(u"动作"_s);
        QVERIFY(clickAndWait(searchButton));
        QCOMPARE(status(), u"搜索到 6 结果"_s);
        QCOMPARE(cell(0, 1), u"p1 动作 a"_s);
        QVERIFY(clickAndWait(nextButton));
        QCOMPARE(status(), u"当前共有 6 个资源"_s);
        QVERIFY(clickAndWait(previousButton));
        QCOMPARE(status(), u"当前共有 6 个资源"_s);
    }

    // Texts from the service are shown as plain text, and a record without a download field
    // simply has no links.
    void serviceTextsArePlain()
    {
        server->setHandler([](const QByteArray &) {
            const QByteArray shortRecord = (u"分类\x02<b>粗体</b>"_s + QChar(1)).toUtf8();
            return HttpFixture::Response::ok(shortRecord +
                                             record(u"c"_s, u"t"_s, u"L/*/http://x/**/"_s, 5) +
                                             trailer("<i>2</i>", 1));
        });
        QVERIFY(startWith(settings()));
        QVERIFY(showActive());
        QCOMPARE(rows()->rowCount(), 2);
        QCOMPARE(cell(0, 1), u"<b>粗体</b>"_s);
        QTextDocument tooltip;
        tooltip.setHtml(rows()->index(0, 1).data(Qt::ToolTipRole).toString());
        QCOMPARE(tooltip.toPlainText(), u"<b>粗体</b>"_s);
        QCOMPARE(statusLabel->textFormat(), Qt::PlainText);
        QCOMPARE(statusLabel->text(), u"Qelvo共有 <i>2</i> 个资源"_s);
        clickRow(1);
        QCOMPARE(linkLabels(), QStringList{u"L"_s});
        clickRow(0);
        QVERIFY(linkLabels().isEmpty());
    }

    // The menu bar: fifteen entries, 86 category items that each search their text.
    void menuBar()
    {
        QVERIFY(start(1));
        const QList<QAction *> entries = window->menuBar()->actions();
        QCOMPARE(entries.size(), 16);
        QCOMPARE(entries.first()->text(), u"电脑软件"_s);
        QCOMPARE(entries.at(14)->objectName(), u"zaixianliuyan"_s);
        QCOMPARE(entries.at(14)->text(), u"在线留言"_s);
        QCOMPARE(entries.last()->text(), u"帮助"_s);
        QCOMPARE(entries.last()->menu()->actions().size(), 2);
        QCOMPARE(entries.last()->menu()->actions().constFirst()->text(), u"键盘快捷键"_s);
        QCOMPARE(entries.last()->menu()->actions().constLast()->text(), u"关于 Qelvo"_s);

        int categoryItems = 0;
        for (QAction *entry : entries.first(15)) {
            if (QMenu *menu = entry->menu()) {
                const QList<QAction *> items = menu->actions();
                QVERIFY(items.at(1)->isSeparator());
                categoryItems += static_cast<int>(std::count_if(
                    items.begin(), items.end(), [](QAction *a) { return !a->isSeparator(); }));
            } else if (entry->objectName() != u"zaixianliuyan"_s) {
                ++categoryItems;
            }
        }
        QCOMPARE(categoryItems, 86);

        auto *softwareMenu = window->findChild<QMenu *>(u"diannaoruanjian"_s);
        QVERIFY(softwareMenu);
        const QList<QAction *> software = softwareMenu->actions();
        QCOMPARE(software.size(), 15);
        QVERIFY(software.at(13)->isSeparator());
        QCOMPARE(software.at(14)->objectName(), u"qitaruanjian"_s);
        auto *inputMethods = window->findChild<QAction *>(u"shurufa"_s);
        QVERIFY(inputMethods);
        // Spaced out on screen, a word to a screen reader.
        QCOMPARE(inputMethods->text(), u"输入法"_s);
        QCOMPARE(inputMethods->font().letterSpacingType(), QFont::PercentageSpacing);
        QVERIFY(inputMethods->font().letterSpacing() > 100);
        QCOMPARE(window->findChild<QAction *>(u"liaotiangongju"_s)->font().letterSpacing(), 0);
    }

    // A category item searches its text in the category field, whatever field was chosen.
    void categoryItemSearches_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("爱情") << u"aiqing"_s << u"电影-爱情"_s
                              << QByteArray("page=1&q=%E7%94%B5%E5%BD%B1-%E7%88%B1%E6%83%85&t=0");
        QTest::newRow("全部网游") << u"quanbuwangyou"_s << u"网游"_s
                                  << QByteArray("page=1&q=%E7%BD%91%E6%B8%B8&t=0");
        QTest::newRow("spaced caption")
            << u"liulanqi"_s << u"电脑软件-浏览器"_s
            << QByteArray(
                   "page=1&q=%E7%94%B5%E8%84%91%E8%BD%AF%E4%BB%B6-%E6%B5%8F%E8%A7%88%E5%99%A8&t=0");
        QTest::newRow("menu bar command")
            << u"yuanma"_s << u"源码"_s << QByteArray("page=1&q=%E6%BA%90%E7%A0%81&t=0");
    }

    void categoryItemSearches()
    {
        QFETCH(QString, item);
        QFETCH(QString, text);
        QFETCH(QByteArray, query);
        QVERIFY(start(3));
        field->setCurrentIndex(1);
        QVERIFY(trigger(item));
        QCOMPARE(lastTarget(), "/qelvo/admin_upload.php?" + query);
        QCOMPARE(field->currentIndex(), 0);
        QCOMPARE(searchText->text(), text);
        QCOMPARE(status(), u"搜索到 6 结果"_s);
    }

    // Enter in the box searches as 搜索 does, in the chosen field. Paging continues the search
    // whose page is on screen, whatever the box holds by then: the box is for the next search,
    // and a click into it empties it.
    void searchPaging()
    {
        QVERIFY(start(3));
        field->setCurrentIndex(1);
        searchText->setText(u"  C++ 50%  "_s);
        QVERIFY(andWait([&] { QTest::keyClick(searchText, Qt::Key_Return); }));
        QCOMPARE(server->targets().size(), 2);
        QCOMPARE(lastTarget(), QByteArray("/qelvo/admin_upload.php?page=1&q=C%2B%2B%2050%25&t=1"));
        QCOMPARE(status(), u"搜索到 6 结果"_s);
        QVERIFY(clickAndWait(searchButton));
        QCOMPARE(lastTarget(), QByteArray("/qelvo/admin_upload.php?page=1&q=C%2B%2B%2050%25&t=1"));

        searchText->setText(u"剧"_s);
        field->setCurrentIndex(0);
        QVERIFY(clickAndWait(nextButton));
        QCOMPARE(lastTarget(), QByteArray("/qelvo/admin_upload.php?page=2&q=C%2B%2B%2050%25&t=1"));

        QTest::mouseClick(searchText, Qt::LeftButton);
        QVERIFY(searchText->text().isEmpty());
        QCOMPARE(cell(0, 1), u"p2 C++ 50% a"_s);
        QVERIFY(clickAndWait(nextButton));
        QCOMPARE(lastTarget(), QByteArray("/qelvo/admin_upload.php?page=3&q=C%2B%2B%2050%25&t=1"));
        QVERIFY(clickAndWait(previousButton));
        QCOMPARE(lastTarget(), QByteArray("/qelvo/admin_upload.php?page=2&q=C%2B%2B%2050%25&t=1"));

        searchText->setText(u"x"_s);
        QVERIFY(clickAndWait(searchButton));
        QCOMPARE(lastTarget(), QByteArray("/qelvo/admin_upload.php?page=1&q=x&t=0"));
        QVERIFY(!previousEnabled());
    }

    // The buttons keep paging within the result's pages, and the page's place in its listing
    // is shown between them.
    void browsePagingWalk()
    {
        const auto position = [this] { return window->findChild<QLabel *>(u"pagePosition"_s); };
        QVERIFY(start(2));
        QVERIFY(position());
        QCOMPARE(position()->text(), u"第 1 / 2 页"_s);
        QCOMPARE(std::pair(previousEnabled(), nextEnabled()), std::pair(false, true));
        QVERIFY(clickAndWait(nextButton));
        QCOMPARE(lastTarget(), QByteArray("/qelvo/admin_upload.php?page=2"));
        QCOMPARE(std::pair(previousEnabled(), nextEnabled()), std::pair(true, false));
        QCOMPARE(position()->text(), u"第 2 / 2 页"_s);
        QVERIFY(clickAndWait(previousButton));
        QCOMPARE(lastTarget(), QByteArray("/qelvo/admin_upload.php?page=1"));
        QCOMPARE(std::pair(previousEnabled(), nextEnabled()), std::pair(false, true));

        // A listing whose page count the service did not send still shows the page number.
        server->setHandler(
            [](const QByteArray &) { return HttpFixture::Response::ok(trailer("0", 0)); });
        searchText->setText(u"无"_s);
        QVERIFY(clickAndWait(searchButton));
        QCOMPARE(position()->text(), u"第 1 页"_s);
    }

    // The links are those of the row with the keyboard focus, however it got there: a click, the
    // arrow keys or a right-click. A click or Enter on a label opens its address on the desktop;
    // moving through the labels with the arrow keys only selects. Another page empties them.
    void downloadLinks()
    {
        QVERIFY(start(2));
        QVERIFY(showActive());
        // The address behind the current link is in sight.
        auto *addressLine = window->findChild<QLabel *>(u"linkAddress"_s);
        QVERIFY(addressLine);

        clickRow(1);
        QCOMPARE(linkLabels(), (QStringList{u"迅雷"_s, u"磁力"_s}));
        QCOMPARE(linkAddresses(),
                 (QStringList{u"ftp://dl.example/b.zip"_s, u"magnet:?xt=urn:btih:abc"_s}));
        // Before a link is chosen, the record whose links these are.
        QCOMPARE(addressLine->text(), u"p1  b"_s);
        clickLink(1);
        QTRY_COMPARE(desktop->handedOver(), QStringList{u"magnet:?xt=urn:btih:abc"_s});
        QCOMPARE(addressLine->text(), u"magnet:?xt=urn:btih:abc"_s);
        labels->setFocus();
        QTest::keyClick(labels, Qt::Key_Up);
        QCOMPARE(labels->currentIndex().row(), 0);
        QCOMPARE(desktop->handedOver().size(), 1);
        QCOMPARE(addressLine->text(), u"ftp://dl.example/b.zip"_s);
        QCOMPARE(addressLine->toolTip(), u"ftp://dl.example/b.zip"_s);
        QTest::keyClick(labels, Qt::Key_Return);
        QTRY_COMPARE(desktop->handedOver().size(), 2);
        QCOMPARE(desktop->handedOver().last(), u"ftp://dl.example/b.zip"_s);

        list->setFocus();
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(linkLabels(), QStringList{u"高清"_s});
        QCOMPARE(addressLine->text(), u"p1  a"_s);
        QTest::mouseClick(list->viewport(), Qt::RightButton, {},
                          list->visualRect(rows()->index(1, 1)).center());
        QCOMPARE(linkLabels(), (QStringList{u"迅雷"_s, u"磁力"_s}));

        // A new page has no current row yet: no links until one is chosen.
        QVERIFY(clickAndWait(nextButton));
        QVERIFY(linkLabels().isEmpty());
        clickRow(0);
        QCOMPARE(linkAddresses(), QStringList{u"http://dl.example/a"_s});
    }

    // Only download links reach the desktop: no local files, no script or data addresses.
    void refusedAddressesOpenNothing()
    {
        server->setHandler([](const QByteArray &) {
            return HttpFixture::Response::ok(
                record(
                    u"c"_s, u"t"_s,
                    u"a/*/C:\\Windows\\calc.exe/**/b/*/file:///etc/passwd/**/c/*/"
                    u"javascript:alert(1)/**/"
                    u"d/*/\\\\host\\share\\x.exe/**/e/*/no-scheme.zip/**/f/*/data:text/html,x/**/"_s,
                    1) +
                trailer("1", 1));
        });
        QVERIFY(startWith(settings()));
        QVERIFY(showActive());
        clickRow(0);
        QCOMPARE(linkLabels().size(), 6);
        for (int i = 0; i < 6; ++i)
            clickLink(i);
        QCOMPARE(desktop->handedOver(), QStringList());
        QCOMPARE(status(), u"此链接不会交给系统打开：本地文件、脚本和数据地址一律不打开"_s);
    }

    // A download link that no program on the desktop takes is not lost in silence.
    void linkNoProgramOpens()
    {
        server->setHandler([](const QByteArray &) {
            return HttpFixture::Response::ok(
                record(u"c"_s, u"t"_s, u"迅雷/*/thunder://QUFodHRwOi8vZS9hWlo=/**/"_s, 1) +
                trailer("1", 1));
        });
        QVERIFY(startWith(settings()));
        QVERIFY(showActive());
        testing::FakeDesktop bare;
        bare.removeOpener();
        clickRow(0);
        clickLink(0);
        QTRY_COMPARE(status(), u"系统中没有能打开此链接的程序"_s);
    }

    // While a page is on its way the window says so and shows the busy cursor; the same request
    // again (a double click on 下一页) turns no second page, and afterwards nothing is replayed.
    void repeatedClickDuringLoadTurnsOnePage()
    {
        QVERIFY(start(3));
        server->setHandler([](const QByteArray &target) {
            return HttpFixture::Response::held(pageBody(target, 3));
        });
        click(nextButton);
        QTRY_COMPARE(server->targets().size(), 2);
        QCOMPARE(status(), u"正在加载…"_s);
        QVERIFY(busyCursorShown());
        click(nextButton);

        QVERIFY(andWait([&] { QCOMPARE(server->releaseHeld(), 1); }));
        QCOMPARE(cell(0, 1), u"p2  a"_s);
        QCOMPARE(status(), u"当前共有 6 个资源"_s);
        QVERIFY(!busyCursorShown());
        QCOMPARE(server->targets(), (QList<QByteArray>{"/qelvo/admin_upload.php?page=1",
                                                       "/qelvo/admin_upload.php?page=2"}));
    }

    // A row clicked while another page loads lists that row's links from the page on screen;
    // when the new page arrives they go with the old page.
    void rowClickDuringLoadActsOnShownPage()
    {
        QVERIFY(start(2));
        QVERIFY(showActive());
        server->setHandler([](const QByteArray &) {
            return HttpFixture::Response::held(
                record(u"其他"_s, u"另一页"_s, u"别的/*/http://dl.example/other/**/"_s, 9) +
                record(u"其他"_s, u"另一页 2"_s, u"别的/*/http://dl.example/other2/**/"_s, 10) +
                trailer("4", 2));
        });
        click(nextButton);
        QTRY_COMPARE(server->targets().size(), 2);
        clickRow(1);
        QCOMPARE(linkLabels(), (QStringList{u"迅雷"_s, u"磁力"_s}));

        QVERIFY(andWait([&] { QCOMPARE(server->releaseHeld(), 1); }));
        QCOMPARE(cell(1, 1), u"另一页 2"_s);
        QVERIFY(linkLabels().isEmpty());
        clickRow(1);
        QCOMPARE(linkAddresses(), QStringList{u"http://dl.example/other2"_s});
    }

    // Esc, wherever the focus is in the window, stops a running load: nothing changes but the
    // status, and the answer, should it still come, is never shown.
    void escapeCancelsLoad_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("search text") << u"Text1"_s;
        QTest::newRow("result list") << u"ListView"_s;
    }

    void escapeCancelsLoad()
    {
        QFETCH(QString, focus);
        QVERIFY(start(3));
        QVERIFY(showActive());
        QVERIFY(clickAndWait(nextButton));
        clickRow(0);
        server->setHandler([](const QByteArray &target) {
            return HttpFixture::Response::held(pageBody(target, 3));
        });
        QSignalSpy finished(browsing.get(), &session::BrowsingSession::loadFinished);
        click(nextButton);
        QTRY_COMPARE(server->targets().size(), 3);

        auto *focused = window->findChild<QWidget *>(focus);
        QVERIFY(focused);
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Escape);
        QCOMPARE(status(), u"已取消加载，按 F5 重试"_s);
        QVERIFY(!busyCursorShown());
        QCOMPARE(cell(0, 1), u"p2  a"_s);
        QCOMPARE(linkLabels(), QStringList{u"高清"_s});
        QVERIFY(previousEnabled() && nextEnabled());
        QTRY_COMPARE(server->abandonedRequests(), 1);
        QCOMPARE(server->releaseHeld(), 0);
        QCOMPARE(finished.size(), 0);

        // With nothing loading, Esc is the control's own again and the window ignores it; the
        // window goes on working.
        QTest::keyClick(focused, Qt::Key_Escape);
        QCOMPARE(status(), u"已取消加载，按 F5 重试"_s);
        server->setHandler([](const QByteArray &target) {
            return HttpFixture::Response::ok(pageBody(target, 3));
        });
        QVERIFY(clickAndWait(previousButton));
        QCOMPARE(cell(0, 1), u"p1  a"_s);
    }

    // Closing the window stops the load at once; nothing waits for the answer.
    void closingDuringLoadStopsIt()
    {
        QVERIFY(start(2));
        QVERIFY(showActive());
        server->setHandler([](const QByteArray &) { return HttpFixture::Response::silent(); });
        QSignalSpy finished(browsing.get(), &session::BrowsingSession::loadFinished);
        click(nextButton);
        QTRY_COMPARE(server->targets().size(), 2);
        QVERIFY(window->close());
        QVERIFY(!browsing->isLoading());
        QVERIFY(!busyCursorShown());
        QTRY_COMPARE(server->abandonedRequests(), 1);
        QCOMPARE(finished.size(), 0);
    }

    // A service that never answers does not keep the window away: it is on screen at once,
    // says it is loading and takes a search. The web panels come only after the first paint.
    void windowShowsWhileServiceIsSilent()
    {
        server->setHandler([](const QByteArray &) { return HttpFixture::Response::silent(); });
        QVERIFY(makeWindow(settings()));
        window->Load();
        QVERIFY(!window->findChild<QWidget *>(u"WebBrowser1"_s));
        QVERIFY(showActive());
        QCOMPARE(status(), u"正在加载…"_s);
        QVERIFY(browsing->isLoading());
        QVERIFY(searchButton->isEnabled());
        QTRY_VERIFY(window->findChild<QWidget *>(u"WebBrowser1"_s));
        QVERIFY(window->findChild<QWidget *>(u"WebBrowser1"_s)->isVisible());
        QVERIFY(!window->findChild<QWidget *>(u"WebBrowser2"_s)->isVisible());
        QVERIFY(!window->findChild<QWidget *>(u"LiuYan"_s)->isVisible());
        QTRY_COMPARE(server->targets().size(), 1);

        server->setHandler([](const QByteArray &target) {
            return HttpFixture::Response::ok(pageBody(target, 1));
        });
        searchText->setText(u"z"_s);
        QVERIFY(clickAndWait(searchButton));
        QCOMPARE(cell(0, 1), u"p1 z a"_s);
        QTRY_COMPARE(server->abandonedRequests(), 1);
    }

    // A click on a column header sorts the page by that column, again to reverse it; each row
    // keeps its own links whatever the order shown; dates sort as dates; the next page arrives
    // sorted the same way.
    void sortingKeepsEachRowsLinks()
    {
        server->setHandler([](const QByteArray &) {
            return HttpFixture::Response::ok(fields({u"电影"_s,
                                                     u"乙 第10集"_s,
                                                     {},
                                                     u"2026年9月5日"_s,
                                                     u"乙十/*/http://dl.example/b10/**/"_s,
                                                     u"1"_s}) +
                                             fields({u"电影"_s,
                                                     u"甲 第2集"_s,
                                                     {},
                                                     u"2026-10-01 10:00"_s,
                                                     u"甲二/*/http://dl.example/a2/**/"_s,
                                                     u"2"_s}) +
                                             fields({u"电影"_s,
                                                     u"乙 第2集"_s,
                                                     {},
                                                     u"2025-12-31 23:59"_s,
                                                     u"乙二/*/http://dl.example/b2/**/"_s,
                                                     u"3"_s}) +
                                             trailer("6", 2));
        });
        QVERIFY(startWith(settings()));
        QVERIFY(showActive());
        QHeaderView *header = list->header();
        const auto clickHeader = [&](int column) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              {header->sectionViewportPosition(column) + 10, header->height() / 2});
        };
        const auto shownTitles = [&] {
            QStringList titles;
            for (int row = 0; row < rows()->rowCount(); ++row)
                titles.append(cell(row, 1));
            return titles;
        };

        // By pinyin (甲 jia before 乙 yi), episode numbers as numbers.
        clickHeader(1);
        QCOMPARE(header->sortIndicatorSection(), 1);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(shownTitles(), (QStringList{u"甲 第2集"_s, u"乙 第2集"_s, u"乙 第10集"_s}));
        clickRow(0);
        QCOMPARE(linkLabels(), QStringList{u"甲二"_s});
        QCOMPARE(linkAddresses(), QStringList{u"http://dl.example/a2"_s});

        clickHeader(1);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(shownTitles(), (QStringList{u"乙 第10集"_s, u"乙 第2集"_s, u"甲 第2集"_s}));
        clickRow(0);
        QCOMPARE(linkLabels(), QStringList{u"乙十"_s});

        clickHeader(3);
        QCOMPARE(shownTitles(), (QStringList{u"乙 第2集"_s, u"乙 第10集"_s, u"甲 第2集"_s}));
        clickRow(2);
        QCOMPARE(linkAddresses(), QStringList{u"http://dl.example/a2"_s});

        // The next page comes sorted as the user left this one.
        QVERIFY(clickAndWait(nextButton));
        QCOMPARE(header->sortIndicatorSection(), 3);
        QCOMPARE(shownTitles(), (QStringList{u"乙 第2集"_s, u"乙 第10集"_s, u"甲 第2集"_s}));
        clickRow(1);
        QCOMPARE(linkLabels(), QStringList{u"乙十"_s});
    }

    // Ctrl+C or the context menu copies the selected record's title in the result list and the
    // selected link's address in List1. Copying opens nothing, and with nothing selected the
    // clipboard keeps what it held.
    void copyTitleAndLinkAddress()
    {
        QVERIFY(start(1));
        QVERIFY(showActive());
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(u"before"_s);
        const auto command = [](QWidget *widget, const QString &caption) {
            QAction *found = nullptr;
            for (QAction *action : widget->actions()) {
                if (action->text() == caption)
                    found = action;
            }
            return found;
        };
        QAction *copyTitle = command(list, u"复制标题"_s);
        QAction *copyAddress = command(labels, u"复制链接地址"_s);
        QVERIFY(copyTitle && copyAddress);
        QCOMPARE(list->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(labels->contextMenuPolicy(), Qt::ActionsContextMenu);

        list->setFocus();
        // The focus selects a row; with none selected the clipboard keeps what it held.
        list->selectionModel()->clear();
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), u"before"_s);
        // Clicked on its category, the row still gives its title.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(rows()->index(1, 0)).center());
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), u"p1  b"_s);

        // Sorted, the selected row is still the record copied.
        QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
                          {list->header()->sectionViewportPosition(1) + 10, 5});
        QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
                          {list->header()->sectionViewportPosition(1) + 10, 5});
        QCOMPARE(cell(0, 1), u"p1  b"_s);
        clipboard->setText(u"before"_s);
        copyTitle->trigger();
        QCOMPARE(clipboard->text(), u"p1  b"_s);

        labels->setFocus();
        QTest::keyClick(labels, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), u"p1  b"_s);
        QTest::keyClick(labels, Qt::Key_Down);
        QTest::keyClick(labels, Qt::Key_Down);
        QCOMPARE(labels->currentIndex().row(), 1);
        QTest::keyClick(labels, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), u"magnet:?xt=urn:btih:abc"_s);
        QTest::keyClick(labels, Qt::Key_Up);
        copyAddress->trigger();
        QCOMPARE(clipboard->text(), u"ftp://dl.example/b.zip"_s);

        // Several links at once: every selected address, one per line; or all of them.
        QTest::keyClick(labels, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(labels, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), u"ftp://dl.example/b.zip\nmagnet:?xt=urn:btih:abc"_s);
        QTest::mouseClick(labels->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          labels->visualRect(labels->model()->index(1, 0)).center());
        QCOMPARE(labels->selectionModel()->selectedIndexes().size(), 1);
        QAction *copyAll = command(labels, u"复制全部链接"_s);
        QVERIFY(copyAll);
        clipboard->setText(u"before"_s);
        copyAll->trigger();
        QCOMPARE(clipboard->text(), u"ftp://dl.example/b.zip\nmagnet:?xt=urn:btih:abc"_s);
        QCOMPARE(desktop->handedOver(), QStringList());
    }

    // A download field is held whole, however long: every one of its links is listed. A long
    // pasted search text is kept whole too.
    void longTexts()
    {
        QString downloads;
        for (int i = 0; i < 5000; ++i) {
            const QString padding(i < 2780 ? 14 : 13, u'x');
            downloads +=
                u"%1/*/http://e/%2"_s.arg(i, 4, 10, QChar(u'0')).arg(i, 5, 10, QChar(u'0')) +
                padding + u"/**/"_s;
        }
        QCOMPARE(downloads.size(), 192780);
        server->setHandler([&downloads](const QByteArray &) {
            return HttpFixture::Response::ok(record(u"c"_s, u"t"_s, downloads, 1) +
                                             trailer("1", 1));
        });
        QVERIFY(startWith(settings()));
        QVERIFY(showActive());
        clickRow(0);
        QCOMPARE(linkLabels().size(), 5000);
        QCOMPARE(linkLabels().last(), u"4999"_s);
        QCOMPARE(linkAddresses().last(), u"http://e/04999"_s + QString(13, u'x'));
        // An address wider than its line keeps both ends in sight and stays whole beneath.
        labels->setCurrentIndex(labels->model()->index(4999, 0));
        auto *addressLine = window->findChild<widgets::ElidedLabel *>(u"linkAddress"_s);
        QVERIFY(addressLine);
        QCOMPARE(addressLine->text(), linkAddresses().last());
        const QString shown = addressLine->shownText();
        QVERIFY2(shown.startsWith(u"http://") && shown.endsWith(u"xx") && shown.contains(u'…'),
                 qPrintable(shown));
        QVERIFY(addressLine->fontMetrics().horizontalAdvance(shown) <= addressLine->width());

        const QString pasted(40000, u'查');
        searchText->setText(pasted);
        QCOMPARE(searchText->text(), pasted);
    }

    // A record whose link a program took is marked in the list, and so is another record that
    // fetches the same file under another title; both stay marked after a restart, read from
    // the settings folder.
    void openedRecordsMarked()
    {
        const QString magnet = u"magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567"_s;
        server->setHandler([magnet](const QByteArray &) {
            return HttpFixture::Response::ok(
                record(u"c"_s, u"第一版"_s, u"磁力/*/"_s + magnet + u"&dn=a/**/"_s, 1) +
                record(u"c"_s, u"第二版"_s,
                       u"磁力/*/magnet:?xt=urn:btih:AERUKZ4JVPG66AJDIVTYTK6N54ASGRLH/**/"_s, 2) +
                record(u"c"_s, u"别的"_s, u"高清/*/http://dl.example/a/**/"_s, 3) +
                trailer("3", 1));
        });
        QTemporaryDir dir;
        app::Settings remembering = settings();
        remembering.stateFile = dir.filePath(u"qelvo.conf"_s);
        const auto markOf = [this](int row) {
            return rows()->index(row, 1).data(Qt::AccessibleDescriptionRole).toString();
        };
        QVERIFY(startWith(remembering));
        QVERIFY(showActive());
        QVERIFY(markOf(0).isEmpty());
        clickRow(0);
        clickLink(0);
        QTRY_COMPARE(status(), u"已交给系统打开"_s);
        QCOMPARE(markOf(0), u"已打开过"_s);
        QVERIFY(!rows()->index(0, 1).data(Qt::DecorationRole).isNull());
        QCOMPARE(markOf(1), u"同一文件已在“第一版”下打开过"_s);
        QVERIFY(markOf(2).isEmpty());

        window.reset();
        QVERIFY(QFile::exists(dir.filePath(u"opened-links.json"_s)));
        QVERIFY(startWith(remembering));
        // Read off the window's thread, the memory marks the rows when it comes.
        QTRY_COMPARE(markOf(0), u"已打开过"_s);
        QCOMPARE(markOf(1), u"同一文件已在“第一版”下打开过"_s);
    }

    // A double click on a record, or Alt+Enter, shows it in full in a window beside this one;
    // Enter keeps showing the record's links.
    void recordDetails()
    {
        QVERIFY(start(1));
        QVERIFY(showActive());
        // A double click comes as a click, then the second press.
        clickRow(1);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualRect(rows()->index(1, 1)).center());
        auto *details = window->findChild<QDialog *>(u"recordDetails"_s);
        QVERIFY(details);
        QVERIFY(details->isVisible());
        QVERIFY(!details->isModal());
        QStringList texts;
        for (QLineEdit *box : details->findChildren<QLineEdit *>())
            texts.append(box->text());
        QCOMPARE(texts, (QStringList{u"电影-爱情"_s, u"p1  b"_s, u"2026-12-01 10:00"_s, u"2"_s}));
        auto *detailLinks = details->findChild<QTreeWidget *>(u"detailLinks"_s);
        QVERIFY(detailLinks);
        QCOMPARE(detailLinks->topLevelItemCount(), 2);
        QCOMPARE(detailLinks->topLevelItem(1)->text(1), u"magnet:?xt=urn:btih:abc"_s);
        details->close();

        list->setFocus();
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!details->isVisible());
        QCOMPARE(linkLabels(), QStringList{u"高清"_s});
        QTest::keyClick(list, Qt::Key_Return, Qt::AltModifier);
        QVERIFY(details->isVisible());
        QCOMPARE(details->findChildren<QLineEdit *>().at(1)->text(), u"p1  a"_s);

        // A title cannot disguise its ending there either.
        server->setHandler([](const QByteArray &) {
            return HttpFixture::Response::ok(record(u"c"_s, u"\u202Eexe.txt"_s,
                                                    u"高清/*/http://e.example/\u202Efdp.exe/**/"_s,
                                                    1) +
                                             trailer("1", 1));
        });
        details->close();
        QVERIFY(showActive());
        QVERIFY(clickAndWait(searchButton));
        QCOMPARE(cell(0, 1), u"[U+202E]exe.txt"_s);
        clickRow(0);
        QTest::keyClick(list, Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(details->findChildren<QLineEdit *>().at(1)->text(), u"[U+202E]exe.txt"_s);
        QCOMPARE(detailLinks->topLevelItem(0)->text(1), u"http://e.example/[U+202E]fdp.exe"_s);
    }

    // A link of a kind other than the download schemes would start whatever program the desktop
    // has for it: the window asks first, naming the scheme and showing the address as plain
    // text, and opens it only on yes.
    void unknownSchemesAskFirst()
    {
        server->setHandler([](const QByteArray &) {
            return HttpFixture::Response::ok(record(u"c"_s, u"t"_s,
                                                    u"共享/*/smb://host/share/<b>x</b>.exe/**/"
                                                    u"终端/*/ssh://Admin@Server.Example/x/**/"_s,
                                                    1) +
                                             trailer("1", 1));
        });
        QVERIFY(startWith(settings()));
        QVERIFY(showActive());
        clickRow(0);
        const auto chooseLink = [&](int line) {
            clickLink(line);
            return window->findChild<QMessageBox *>(u"askBeforeOpening"_s);
        };

        QMessageBox *question = chooseLink(0);
        QVERIFY(question);
        QVERIFY(question->isVisible());
        QCOMPARE(question->textFormat(), Qt::PlainText);
        QVERIFY(question->text().contains(u"smb:"_s));
        QVERIFY(question->text().contains(u"smb://host/share/<b>x</b>.exe"_s));
        QTest::mouseClick(question->button(QMessageBox::No), Qt::LeftButton);
        QTRY_VERIFY(!window->findChild<QMessageBox *>(u"askBeforeOpening"_s));
        QCOMPARE(desktop->handedOver(), QStringList());

        // The host's letter case matters to this address, so it goes to the desktop's opener
        // as written.
        question = chooseLink(1);
        QVERIFY(question);
        QVERIFY(question->text().contains(u"ssh:"_s));
        QCOMPARE(desktop->handedOver(), QStringList());
        QTest::mouseClick(question->button(QMessageBox::Yes), Qt::LeftButton);
        QTRY_COMPARE(desktop->handedOver(), QStringList{u"ssh://Admin@Server.Example/x"_s});
    }
};

int main(int argc, char *argv[])
{
    webpanel::prepareWebEngine();
    QApplication application(argc, argv);
    TestMain test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main.moc"
