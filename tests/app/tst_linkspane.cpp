#include "app/linkopener.h"
#include "app/linkspane.h"

#include "catalogue/downloadlinkmodel.h"
#include "widgets/edgelayout.h"
#include "widgets/elidedlabel.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using session::LinkOutcome;

// Catches what would be handed to the desktop for the schemes the tests use.
class LinkCatcher final : public QObject
{
    Q_OBJECT

public:
    LinkCatcher()
    {
        for (const QString &scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~LinkCatcher() override
    {
        for (const QString &scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }

private:
    inline static const QStringList schemes{u"http"_s, u"ftp"_s, u"smb"_s, u"file"_s};
};

class TestLinksPane final : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> client;
    catalogue::DownloadLinkModel *links = nullptr;
    app::LinkOpener *opener = nullptr;
    app::LinksPane *pane = nullptr;

    void clickLine(int line) const
    {
        QListView *list = pane->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(line, 0)).center());
    }

private Q_SLOTS:
    void init()
    {
        client = std::make_unique<QWidget>();
        client->resize(867, 574);
        auto *layout = new widgets::EdgeLayout(QSize(867, 574), client.get());
        links = new catalogue::DownloadLinkModel(client.get());
        opener = new app::LinkOpener(client.get());
        pane = new app::LinksPane(layout, links, opener, client.get());
        links->setDownloadField(
            u"高清/*/http://dl.example/a/**/本地/*/file:///etc/passwd/**/共享/*/smb://host/x/**/"_s);
        client->show();
        QVERIFY(QTest::qWaitForWindowExposed(client.get()));
    }
    void cleanup() { client.reset(); }

    // A click hands a line's address to the opener, which says how it ended: a download link
    // opens, a local file is refused, another scheme waits for the user's answer.
    void clickOpens()
    {
        LinkCatcher catcher;
        QSignalSpy finished(opener, &app::LinkOpener::finished);
        clickLine(0);
        clickLine(1);
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(u"http://dl.example/a"_s)});
        QCOMPARE(finished.size(), 2);
        QCOMPARE(finished.at(0).constFirst().value<LinkOutcome>(), LinkOutcome::Opened);
        QCOMPARE(finished.at(1).constFirst().value<LinkOutcome>(), LinkOutcome::Refused);

        clickLine(2);
        QCOMPARE(finished.size(), 2);
        auto *question = client->findChild<QMessageBox *>(u"askBeforeOpening"_s);
        QVERIFY(question);
        QCOMPARE(question->textFormat(), Qt::PlainText);
        question->button(QMessageBox::No)->click();
        QCOMPARE(finished.size(), 3);
        QCOMPARE(finished.at(2).constFirst().value<LinkOutcome>(), LinkOutcome::Declined);
        QCOMPARE(catcher.opened.size(), 1);
    }

    // The opener's outcome table, answered at once or after the question.
    void openerOutcomes_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<LinkOutcome>("outcome");
        QTest::addColumn<bool>("pathEmpty");
        QTest::newRow("download link")
            << u"ftp://dl.example/b.zip"_s << QMessageBox::NoButton << LinkOutcome::Opened << false;
        QTest::newRow("script") << u"javascript:alert(1)"_s << QMessageBox::NoButton
                                << LinkOutcome::Refused << false;
        QTest::newRow("no program") << u"thunder://QUFodHRwOi8vZS9hWlo="_s << QMessageBox::NoButton
                                    << LinkOutcome::NoProgram << true;
        QTest::newRow("other scheme, yes")
            << u"smb://host/x"_s << QMessageBox::Yes << LinkOutcome::Opened << false;
        QTest::newRow("other scheme, no")
            << u"smb://host/x"_s << QMessageBox::No << LinkOutcome::Declined << false;
    }
    void openerOutcomes()
    {
        QFETCH(QString, address);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(LinkOutcome, outcome);
        QFETCH(bool, pathEmpty);
        LinkCatcher catcher;
        QTemporaryDir empty;
        const QByteArray path = qgetenv("PATH");
        const auto restore = qScopeGuard([path] { qputenv("PATH", path); });
        if (pathEmpty)
            qputenv("PATH", empty.path().toUtf8()); // no opener at all
        QSignalSpy finished(opener, &app::LinkOpener::finished);
        const std::optional<LinkOutcome> now = opener->open(address);
        if (answer == QMessageBox::NoButton) {
            QCOMPARE(now, outcome);
        } else {
            QCOMPARE(now, std::nullopt);
            QCOMPARE(finished.size(), 0);
            auto *question = client->findChild<QMessageBox *>(u"askBeforeOpening"_s);
            QVERIFY(question);
            question->button(answer)->click();
        }
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.constFirst().constFirst().value<LinkOutcome>(), outcome);
    }

    // The current line's address stands beside the title; copying takes the selected lines'
    // addresses in the list's order, or every address.
    void addressShownAndCopied()
    {
        auto *address = client->findChild<widgets::ElidedLabel *>(u"linkAddress"_s);
        QVERIFY(address);
        QListView *list = pane->list();
        list->setCurrentIndex(list->model()->index(2, 0));
        QCOMPARE(address->toolTip(), u"smb://host/x"_s);

        list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"http://dl.example/a\nsmb://host/x"_s);

        QAction *copyAll = nullptr;
        for (QAction *action : list->actions()) {
            if (action->text() == u"复制全部链接"_s)
                copyAll = action;
        }
        QVERIFY(copyAll);
        copyAll->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 u"http://dl.example/a\nfile:///etc/passwd\nsmb://host/x"_s);
        links->clear();
        QVERIFY(address->toolTip().isEmpty());
    }
};

QTEST_MAIN(TestLinksPane)
#include "tst_linkspane.moc"
