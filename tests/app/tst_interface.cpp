#include "app/mainwindow.h"
#include "app/translations/interfacelanguage.h"
#include "session/browsingsession.h"
#include "session/watches.h"
#include "support/fakedesktop.h"
#include "support/httpfixture.h"
#include "webpanel/webengine.h"
#include "widgets/listview.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using testsupport::HttpFixture;

namespace {

// One page holding one record; the trailer says `pages` pages and a total of 4.
QByteArray onePage(int pages)
{
    return (QStringList{u"电影-爱情"_s, u"标题"_s, u"备注"_s, u"2026-12-01"_s,
                        u"高清/*/http://dl.example/a/**/"_s, u"1"_s}
                .join(QChar(2)) +
            QChar(1) + u"?TtbBa?4?"_s + QString::number(pages))
        .toUtf8();
}

} // namespace

class TestInterface final : public QObject
{
    Q_OBJECT

    std::unique_ptr<HttpFixture> server;
    std::unique_ptr<session::BrowsingSession> browsing;
    QTemporaryDir settingsFolder;
    std::unique_ptr<session::Watches> watches;
    std::unique_ptr<app::Main> window;

    // Builds the window as the program does, after the translations, and waits for page 1.
    [[nodiscard]] bool start(int pages)
    {
        server->setHandler(
            [pages](const QByteArray &) { return HttpFixture::Response::ok(onePage(pages)); });
        const app::Settings settings{server->url(u"/qelvo/"_s).toString(),
                                     QUrl(u"about:blank"_s),
                                     QUrl(u"about:blank"_s),
                                     QStringLiteral(QELVO_SHIPPED_SKIN),
                                     QStringLiteral(QELVO_WEBENGINE_PLUGIN),
                                     QString()};
        browsing =
            std::make_unique<session::BrowsingSession>(catalogue::Endpoint::at(settings.BaseUrl));
        watches = std::make_unique<session::Watches>(
            catalogue::Endpoint::at(settings.BaseUrl), browsing->transfer(), settingsFolder.path(),
            std::chrono::hours(1), [] { return QDateTime(); });
        window = std::make_unique<app::Main>(settings, *browsing);
        // Which pages are kept must follow from the steps below alone, not from fetches ahead.
        browsing->setPrefetching(false);
        QSignalSpy finished(browsing.get(), &session::BrowsingSession::loadFinished);
        window->Load();
        window->watchWith(*watches);
        return finished.wait(10'000) && finished.constFirst().constFirst().toBool();
    }

    [[nodiscard]] bool andWait(const std::function<void()> &action) const
    {
        QSignalSpy finished(browsing.get(), &session::BrowsingSession::loadFinished);
        action();
        return finished.wait(10'000);
    }

    template <typename T> T *control(const QString &name) const
    {
        T *found = window->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

private Q_SLOTS:
    void init() { server = std::make_unique<HttpFixture>(); }
    void cleanup()
    {
        window.reset();
        watches.reset();
        browsing.reset();
        server.reset();
    }

    // English preferred first gives the English interface; Chinese, and every language the
    // client is not translated into, the Chinese one exactly as written in the source.
    void interfaceLanguage_data()
    {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("searchCaption");
        QTest::addColumn<QString>("filmsMenu");
        QTest::addColumn<QString>("romanceItem");
        QTest::addColumn<QString>("fieldItem");
        QTest::addColumn<QString>("statusAfterStart");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("watchesMenu");

        const QStringList chinese{
            u"搜索"_s,     u"电影"_s, u"爱情"_s, u"标题"_s, u"Qelvo共有 4 个资源"_s,
            u"更新时间"_s, u"关注"_s};
        const QStringList english{
            u"Search"_s,  u"Films"_s, u"Romance"_s, u"Title"_s, u"Qelvo has 4 resources"_s,
            u"Updated"_s, u"★"_s};
        const auto row = [](const char *name, const QStringList &languages,
                            const QStringList &texts) {
            QTest::newRow(name) << languages << texts[0] << texts[1] << texts[2] << texts[3]
                                << texts[4] << texts[5] << texts[6];
        };
        row("Simplified Chinese", {u"zh-Hans-CN"_s, u"zh-CN"_s, u"zh"_s}, chinese);
        row("Traditional Chinese", {u"zh-Hant-TW"_s}, chinese);
        row("English (US)", {u"en-US"_s, u"en"_s}, english);
        row("English (UK)", {u"en-GB"_s}, english);
        row("German, not translated", {u"de-DE"_s, u"de"_s}, chinese);
        row("German, then English", {u"de-DE"_s, u"en-US"_s}, english);
        row("Chinese before English", {u"zh-CN"_s, u"en-US"_s}, chinese);
        row("C locale", {u"C"_s}, chinese);
        row("nothing known", QStringList{}, chinese);
    }
    void interfaceLanguage()
    {
        QFETCH(QStringList, uiLanguages);
        QFETCH(QString, searchCaption);
        QFETCH(QString, filmsMenu);
        QFETCH(QString, romanceItem);
        QFETCH(QString, fieldItem);
        QFETCH(QString, statusAfterStart);
        QFETCH(QString, header);
        QFETCH(QString, watchesMenu);

        const app::InterfaceTranslations translations(uiLanguages);
        QVERIFY(start(2));
        QCOMPARE(window->windowTitle(), u"Qelvo3.0"_s);
        QCOMPARE(control<QPushButton>(u"SoSo"_s)->text(), searchCaption);
        QCOMPARE(control<QMenu>(u"dianying"_s)->title(), filmsMenu);
        QCOMPARE(control<QAction>(u"aiqing"_s)->text(), romanceItem);
        QCOMPARE(control<QMenu>(u"guanzhu"_s)->title(), watchesMenu);
        QCOMPARE(control<QComboBox>(u"xuanze"_s)->itemText(1), fieldItem);
        QCOMPARE(control<QLabel>(u"JiLu_Text"_s)->text(), statusAfterStart);
        QCOMPARE(control<widgets::ListView>(u"ListView"_s)
                     ->model()
                     ->headerData(3, Qt::Horizontal)
                     .toString(),
                 header);

        // Every caption fits: the whole menu bar on one line, no entry pushed out of sight.
        window->show();
        QMenuBar *bar = window->menuBar();
        const QList<QAction *> entries = bar->actions();
        QCOMPARE(entries.size(), 17);
        for (QAction *entry : entries) {
            const QRect place = bar->actionGeometry(entry);
            QVERIFY2(!place.isEmpty() && bar->rect().contains(place), qPrintable(entry->text()));
            QCOMPARE(place.top(), bar->actionGeometry(entries.constFirst()).top());
        }
        // The captions of the buttons and the field chooser fit their boxes.
        for (const char *name : {"SoSo", "Qian", "Hou"}) {
            auto *button = control<QPushButton>(QString::fromLatin1(name));
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <
                         button->contentsRect().width() - 8,
                     name);
        }
        auto *field = control<QComboBox>(u"xuanze"_s);
        for (int i = 0; i < field->count(); ++i) {
            QVERIFY2(field->fontMetrics().horizontalAdvance(field->itemText(i)) <
                         field->width() - field->iconSize().width() - 8,
                     qPrintable(field->itemText(i)));
        }
        auto *linksTitle = control<QLabel>(u"Label1"_s);
        QVERIFY(linksTitle->fontMetrics().horizontalAdvance(linksTitle->text()) <=
                linksTitle->width());
    }

    // A field's name longer than the drawn chooser ("Category") takes the room it needs from
    // the search box: the chooser grows, the box starts later and ends where it did; in
    // Chinese both stay where they were drawn.
    void chooserAsWideAsItsNames_data()
    {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("firstField");
        QTest::addColumn<bool>("wider");
        QTest::newRow("Chinese") << QStringList{u"zh-CN"_s} << u"分类"_s << false;
        QTest::newRow("English") << QStringList{u"en-US"_s} << u"Category"_s << true;
    }
    void chooserAsWideAsItsNames()
    {
        QFETCH(QStringList, uiLanguages);
        QFETCH(QString, firstField);
        QFETCH(bool, wider);
        const app::InterfaceTranslations translations(uiLanguages);
        QVERIFY(start(2));
        window->show();
        auto *field = control<QComboBox>(u"xuanze"_s);
        auto *text = control<QLineEdit>(u"Text1"_s);
        QCOMPARE(field->itemText(0), firstField);
        // As drawn: 73 pixels from 8, and the box from 90 to 228.
        QCOMPARE(field->x(), 8);
        QCOMPARE(field->width() > 73, wider);
        QCOMPARE(text->x() - field->geometry().right(), 90 - 80);
        QCOMPARE(text->geometry().right(), 228);
        QVERIFY(field->fontMetrics().horizontalAdvance(firstField) <
                field->width() - field->iconSize().width() - 8);
        // So does the category button below it, with its arrow, beside the scope mark.
        auto *categories = control<QToolButton>(u"categoryList"_s);
        auto *scope = control<QToolButton>(u"scopeMark"_s);
        QCOMPARE(categories->x(), 8);
        QCOMPARE(categories->width() > 73, wider);
        QCOMPARE(scope->x() - categories->geometry().right(), 90 - 80);
        QCOMPARE(scope->geometry().right(), 289);
    }

    // Whatever the interface language, a category item searches the catalogue's own text, and
    // the status texts after a search and a page step are whole translated sentences.
    void searchTextsStayUntranslated()
    {
        const app::InterfaceTranslations translations({u"en-US"_s});
        QCOMPARE(translations.language(), QLocale::English);
        QVERIFY(start(3));

        QVERIFY(andWait([this] { control<QAction>(u"aiqing"_s)->trigger(); }));
        QCOMPARE(control<QLineEdit>(u"Text1"_s)->text(), u"电影-爱情"_s);
        const QUrlQuery query(QUrl(QString::fromUtf8(server->targets().last())));
        QCOMPARE(query.queryItemValue(u"q"_s, QUrl::FullyDecoded), u"电影-爱情"_s);
        QCOMPARE(query.queryItemValue(u"t"_s), u"0"_s);
        QCOMPARE(control<QLabel>(u"JiLu_Text"_s)->text(), u"Found 4 results"_s);

        QVERIFY(andWait([this] { control<QPushButton>(u"Hou"_s)->click(); }));
        QCOMPARE(control<QLabel>(u"JiLu_Text"_s)->text(), u"4 resources in this list"_s);

        // A failure's sentence, and a saved copy's, among the longest, still fit the status line.
        server->setHandler([](const QByteArray &) { return HttpFixture::Response::error(503); });
        QVERIFY(andWait([this] { control<QPushButton>(u"Hou"_s)->click(); }));
        auto *status = control<QLabel>(u"JiLu_Text"_s);
        QCOMPARE(status->text(), u"Service answered HTTP 503. Press F5 to retry."_s);
        QVERIFY(status->fontMetrics().horizontalAdvance(status->text()) <= status->width());
        QVERIFY(andWait([this] { control<QPushButton>(u"Qian"_s)->click(); }));
        QVERIFY2(status->text().startsWith(u"Offline: copy from "_s), qPrintable(status->text()));
        QVERIFY2(status->fontMetrics().horizontalAdvance(status->text()) <= status->width(),
                 qPrintable(status->text()));
    }

    // Every control a person reaches has a name a screen reader can say.
    void accessibleNames()
    {
        QVERIFY(start(2));
        for (const char *name : {"Text1", "xuanze", "SoSo", "ListView", "JiLu_Text", "Qian", "Hou",
                                 "List1", "Label1"}) {
            QAccessibleInterface *accessible =
                QAccessible::queryAccessibleInterface(control<QWidget>(QString::fromLatin1(name)));
            QVERIFY2(accessible, name);
            QVERIFY2(!accessible->text(QAccessible::Name).trimmed().isEmpty(), name);
        }
        for (const char *name : {"Text1", "xuanze", "SoSo", "ListView", "Qian", "Hou", "List1"}) {
            QVERIFY2(
                !control<QWidget>(QString::fromLatin1(name))->accessibleDescription().isEmpty(),
                name);
        }
    }

    // Everything a mouse does can be done from the keyboard: type a search, run it, pick a row,
    // pick one of its links and open it.
    void keyboardAlone()
    {
        QVERIFY(start(1));
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        testing::FakeDesktop desktop;

        auto *searchText = control<QLineEdit>(u"Text1"_s);
        searchText->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(searchText->hasFocus());
        QTest::keyClicks(searchText, u"film"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(u"SoSo"_s));
        QVERIFY(andWait([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); }));
        QCOMPARE(QUrlQuery(QUrl(QString::fromUtf8(server->targets().last())))
                     .queryItemValue(u"q"_s, QUrl::FullyDecoded),
                 u"film"_s);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto *list = control<widgets::ListView>(u"ListView"_s);
        QCOMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        auto *links = control<QListView>(u"List1"_s);
        QCOMPARE(links->model()->rowCount(), 1);

        // Both page buttons are disabled on a one-page result, so the next stop is the links.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), links);
        QTest::keyClick(links, Qt::Key_Down);
        QCOMPARE(desktop.handedOver(), QStringList());
        QTest::keyClick(links, Qt::Key_Return);
        QTRY_COMPARE(desktop.handedOver(), QStringList{u"http://dl.example/a"_s});
    }

    // Tab walks the window as it is read, left to right and top to bottom: field chooser,
    // search field, search button, result list, previous page, next page, links; Shift+Tab
    // walks it back.
    void tabOrder()
    {
        QVERIFY(start(3));
        // Page 2 of 3: both page buttons can be reached.
        QVERIFY(andWait([this] { control<QPushButton>(u"Hou"_s)->click(); }));
        QVERIFY(control<QPushButton>(u"Qian"_s)->isEnabled());
        QVERIFY(control<QPushButton>(u"Hou"_s)->isEnabled());
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        const QStringList order{u"xuanze"_s, u"Text1"_s,    u"SoSo"_s, u"ListView"_s,
                                u"Qian"_s,   u"pageJump"_s, u"Hou"_s,  u"List1"_s};
        control<QWidget>(order.first())->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), control<QWidget>(order.first()));
        QStringList walked{QApplication::focusWidget()->objectName()};
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(walked, order);

        QStringList back{QApplication::focusWidget()->objectName()};
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            back.prepend(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(back, order);
    }
};

int main(int argc, char *argv[])
{
    webpanel::prepareWebEngine();
    QApplication application(argc, argv);
    TestInterface test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_interface.moc"
