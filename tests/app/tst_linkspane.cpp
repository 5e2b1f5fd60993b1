#include "app/linkopener.h"
#include "app/linkspane.h"

#include "catalogue/downloadlinkmodel.h"
#include "support/fakedesktop.h"
#include "widgets/edgelayout.h"
#include "widgets/elidedlabel.h"
#include "widgets/listbox.h"
#include "widgets/schemeprograms.h"

#include <QApplication>
#include <QClipboard>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using session::LinkOutcome;
using session::LinkReport;

namespace {

catalogue::CatalogueRecord recordWith(QStringView field)
{
    return catalogue::CatalogueRecord(u"电影", u"片名", {}, {}, field, u"7");
}

// Each spy entry is the argument list of one emission, and the report is its first argument. `at`
// must be below the spy's size, so callers check the size first.
LinkOutcome outcomeOf(const QSignalSpy &reported, qsizetype at)
{
    return reported.at(at).constFirst().value<LinkReport>().outcome;
}

} // namespace

class TestLinksPane final : public QObject
{
    Q_OBJECT

    std::unique_ptr<testing::FakeDesktop> desktop;
    // Parent of the objects behind the raw pointers below, which are therefore valid only from
    // init() until cleanup() resets it.
    std::unique_ptr<QWidget> client;
    catalogue::DownloadLinkModel *links = nullptr;
    widgets::SchemePrograms *programs = nullptr;
    app::LinkOpener *opener = nullptr;
    app::LinksPane *pane = nullptr;

    // visualRect() is in viewport coordinates, so the click goes to the viewport and not to the
    // list itself. The line must be scrolled into view, which three short lines in a shown window
    // are.
    void clickLine(int line) const
    {
        QListView *list = pane->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(line, 0)).center());
    }

private Q_SLOTS:
    void init()
    {
        desktop = std::make_unique<testing::FakeDesktop>();
        // Only http gets a program. The smb line of the record below stays without one, which
        // programPerLine() relies on.
        desktop->setSchemeProgram(u"http"_s, u"fake-browser.desktop"_s, u"Fake Browser"_s);
        client = std::make_unique<QWidget>();
        // The same size as the layout is drawn for, so nothing is stretched or moved.
        client->resize(867, 574);
        auto *layout = new widgets::EdgeLayout(QSize(867, 574), client.get());
        links = new catalogue::DownloadLinkModel(client.get());
        programs = new widgets::SchemePrograms(60s, client.get());
        opener = new app::LinkOpener(client.get(), programs, 60s);
        pane = new app::LinksPane(layout, links, opener, programs, client.get());
        // Created before the record is set, so that no answer is missed. The record has three
        // different schemes (http, file and smb), hence three answers to wait for. Without the
        // wait, a test could read a line before its program is known.
        QSignalSpy found(programs, &widgets::SchemePrograms::found);
        links->setRecord(recordWith(
            u"高清/*/http://dl.example/a/**/本地/*/file:///etc/passwd/**/共享/*/smb://host/x/**/"));
        QTRY_COMPARE(found.size(), 3);
        client->show();
        QVERIFY(QTest::qWaitForWindowExposed(client.get()));
    }
    void cleanup()
    {
        client.reset();
        desktop.reset();
    }

    // A click hands a line's address to the opener, which tells each step: a download link
    // goes to the program named for its scheme, a local file is refused, another scheme waits
    // for the user's answer.
    void clickOpens()
    {
        QSignalSpy reported(opener, &app::LinkOpener::reported);
        clickLine(0);
        // Compared without waiting: the Opening report is sent during the click, already with the
        // program's name. The outcome follows from the event loop, so the next check has to poll.
        QCOMPARE(reported.size(), 1);
        QCOMPARE(
            reported.at(0).constFirst().value<LinkReport>(),
            (LinkReport{LinkOutcome::Opening, u"http://dl.example/a"_s, u"Fake Browser"_s, 0, {}}));
        QTRY_COMPARE(reported.size(), 2);
        QCOMPARE(outcomeOf(reported, 1), LinkOutcome::Opened);
        QCOMPARE(desktop->arguments(), u"http://dl.example/a\n"_s);

        clickLine(1);
        QCOMPARE(reported.size(), 3);
        QCOMPARE(outcomeOf(reported, 2), LinkOutcome::Refused);

        clickLine(2);
        // Still three: while the question is open nothing is reported. The answer itself brings
        // the fourth report.
        QCOMPARE(reported.size(), 3);
        auto *question = client->findChild<QMessageBox *>(u"askBeforeOpening"_s);
        QVERIFY(question);
        QCOMPARE(question->textFormat(), Qt::PlainText);
        question->button(QMessageBox::No)->click();
        QCOMPARE(reported.size(), 4);
        QCOMPARE(outcomeOf(reported, 3), LinkOutcome::Declined);
    }

    // How each hand-over ends, whatever the opener does; open() returns before any opener
    // has ended, so the window never waits, even for one that hangs. Only a link a program
    // took counts as opened for the record.
    void openerOutcomes_data()
    {
        // An empty script stands for a desktop with no opener at all, NoButton for an address that
        // must raise no question, and an empty handedOver for a row in which no address reaches
        // the opener.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<LinkOutcome>("outcome");
        QTest::addColumn<int>("exitStatus");
        QTest::addColumn<QString>("handedOver");
        const QString ftp = u"ftp://dl.example/b.zip"_s;
        const auto none = QMessageBox::NoButton;
        QTest::newRow("succeeds") << ftp << QByteArray("exit 0") << none << LinkOutcome::Opened << 0
                                  << ftp;
        // The opener did run and received the address, so handedOver is set although the outcome
        // is Failed and the link does not count as taken.
        QTest::newRow("no method, 3")
            << ftp << QByteArray("exit 3") << none << LinkOutcome::Failed << 3 << ftp;
        QTest::newRow("missing") << ftp << QByteArray() << none << LinkOutcome::NoProgram << 0
                                 << QString();
        // An opener still running when the patience is over counts as having taken the link, with
        // exit status 0.
        QTest::newRow("hangs") << ftp << QByteArray("exec sleep 60") << none << LinkOutcome::Opened
                               << 0 << ftp;
        QTest::newRow("script") << u"javascript:alert(1)"_s << QByteArray("exit 0") << none
                                << LinkOutcome::Refused << 0 << QString();
        QTest::newRow("thunder, unwrapped")
            << u"thunder://QUFodHRwOi8vZS9hWlo="_s << QByteArray("exit 0") << none
            << LinkOutcome::Opened << 0 << u"http://e/a"_s;
        QTest::newRow("thunder wrapping a local file")
            << u"thunder://QUFmaWxlOi8vL2V0Yy9wYXNzd2RaWg=="_s << QByteArray("exit 0") << none
            << LinkOutcome::Refused << 0 << QString();
        QTest::newRow("thunder, undecodable") << u"thunder://QUFaWg=="_s << QByteArray("exit 0")
                                              << none << LinkOutcome::Undecodable << 0 << QString();
        QTest::newRow("other scheme, yes")
            << u"smb://host/x"_s << QByteArray("exit 0") << QMessageBox::Yes << LinkOutcome::Opened
            << 0 << u"smb://host/x"_s;
        QTest::newRow("other scheme, no")
            << u"smb://host/x"_s << QByteArray("exit 0") << QMessageBox::No << LinkOutcome::Declined
            << 0 << QString();
    }
    void openerOutcomes()
    {
        QFETCH(QString, address);
        QFETCH(QByteArray, script);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(LinkOutcome, outcome);
        QFETCH(int, exitStatus);
        QFETCH(QString, handedOver);
        if (script.isEmpty())
            desktop->removeOpener();
        else
            desktop->setOpener(script);
        const bool hangs = script.startsWith("exec sleep");
        // A hanging opener is reported only when the patience ends, so 50 ms keeps that within the
        // polling time of QTRY_COMPARE. The other rows get 60 s, so that a slow machine cannot
        // turn a real exit into a time-out.
        app::LinkOpener patient(client.get(), programs, hangs ? 50ms : 60s);
        QSignalSpy reported(&patient, &app::LinkOpener::reported);
        QSignalSpy taken(&patient, &app::LinkOpener::taken);
        patient.open(address, recordWith(u"x"));
        if (answer != QMessageBox::NoButton) {
            QCOMPARE(reported.size(), 0);
            auto *question = client->findChild<QMessageBox *>(u"askBeforeOpening"_s);
            QVERIFY(question);
            question->button(answer)->click();
        }
        // These three outcomes come after an Opening report, even when the opener turns out to be
        // missing, so they make two reports. Refused, Undecodable and Declined make one: smb
        // answered with No gives 1, with Yes 2.
        const bool handsOver = outcome == LinkOutcome::Opened || outcome == LinkOutcome::Failed ||
                               outcome == LinkOutcome::NoProgram;
        if (handsOver) {
            QCOMPARE(reported.size(), 1);
            QCOMPARE(outcomeOf(reported, 0), LinkOutcome::Opening);
            QTRY_COMPARE(reported.size(), 2);
        }
        QCOMPARE(reported.size(), handsOver ? 2 : 1);
        const auto last = reported.constLast().constFirst().value<LinkReport>();
        QCOMPARE(last.outcome, outcome);
        QCOMPARE(last.exitStatus, exitStatus);
        QCOMPARE(taken.size(), outcome == LinkOutcome::Opened ? 1 : 0);
        // Polled because the opener is a separate process, which may write down its arguments
        // after the report has come.
        if (!handedOver.isEmpty())
            QTRY_COMPARE(desktop->arguments(), handedOver + u'\n');
        if (outcome == LinkOutcome::Opened)
            QCOMPARE(taken.constFirst().at(1).toString(), handedOver);
    }

    // Each line says which program takes it; one whose scheme no program takes is marked
    // before it is clicked.
    void programPerLine()
    {
        QAbstractItemModel *shown = pane->list()->model();
        QCOMPARE(shown->index(0, 0).data(Qt::ToolTipRole).toString(),
                 u"http://dl.example/a\n打开程序：Fake Browser"_s);
        QVERIFY(shown->index(0, 0).data(Qt::DecorationRole).isNull());
        QVERIFY(shown->index(2, 0)
                    .data(Qt::AccessibleDescriptionRole)
                    .toString()
                    .startsWith(u"smb://host/x\n系统中没有能打开 smb: 链接的程序"_s));
        QVERIFY(!shown->index(2, 0).data(Qt::DecorationRole).isNull());
    }

    // The list names its record, and says when the record has no links or none that can be
    // read.
    void recordNamedAndEmptyFieldsSaid_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("links") << u"A/*/http://x/**/"_s << QString();
        QTest::newRow("no field") << QString() << u"没有下载地址"_s;
        // The entry has a label, but its address "x" has no scheme, so the field is not empty and
        // still yields no link.
        QTest::newRow("unreadable") << u"A/*/x"_s << u"下载地址无法读取"_s;
    }
    void recordNamedAndEmptyFieldsSaid()
    {
        QFETCH(QString, field);
        QFETCH(QString, placeholder);
        links->setRecord(recordWith(field));
        auto *list = qobject_cast<widgets::ListBox *>(pane->list());
        QVERIFY(list);
        QCOMPARE(list->placeholderText(), placeholder);
        QCOMPARE(list->accessibleName(), u"下载地址：片名"_s);
        auto *address = client->findChild<widgets::ElidedLabel *>(u"linkAddress"_s);
        // With no line current yet, the address label falls back to the record's title.
        QCOMPARE(address->toolTip(), u"片名"_s);
        links->clear();
        QVERIFY(list->placeholderText().isEmpty());
        QCOMPARE(list->accessibleName(), u"下载地址"_s);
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
            // The action is found by its caption, so a changed caption has to be changed here too.
            if (action->text() == u"复制全部链接"_s)
                copyAll = action;
        }
        QVERIFY(copyAll);
        copyAll->trigger();
        // The file address is copied as well: refusing to open a link does not keep it from being
        // copied.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 u"http://dl.example/a\nfile:///etc/passwd\nsmb://host/x"_s);
        links->clear();
        QVERIFY(address->toolTip().isEmpty());
    }
};

// Creates the QApplication itself. That is enough here, as no web engine has to be prepared before
// it.
QTEST_MAIN(TestLinksPane)
#include "tst_linkspane.moc"
