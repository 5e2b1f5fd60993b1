#include "app/statusline.h"

#include "widgets/edgelayout.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using session::StatusMessage;

class TestStatusLine final : public QObject
{
    Q_OBJECT

    // Whether any pixel of the label's left end, where the warning sign goes, differs from the
    // label's background. Asked of a label without text, which would be drawn there too.
    static bool signDrawn(QLabel *label)
    {
        const QImage shot = label->grab().toImage();
        const QColor background = shot.pixelColor(shot.width() - 1, 0);
        const int signWidth = label->fontMetrics().height();
        for (int x = 0; x < signWidth; ++x) {
            for (int y = 0; y < shot.height(); ++y) {
                if (shot.pixelColor(x, y) != background)
                    return true;
            }
        }
        return false;
    }

private Q_SLOTS:
    // A failure has a warning sign before its text and says so to a screen reader; a count
    // has neither. The text keeps its red either way, and is shown as plain text.
    void failureMarked_data()
    {
        QTest::addColumn<StatusMessage>("message");
        QTest::addColumn<bool>("marked");
        QTest::newRow("count") << StatusMessage{u"Qelvo共有 20 个资源"_s,
                                                StatusMessage::Kind::Information,
                                                {}}
                               << false;
        QTest::newRow("failure") << StatusMessage{u"连接服务器失败，按 F5 重试"_s,
                                                  StatusMessage::Kind::Failure,
                                                  {}}
                                 << true;
    }
    void failureMarked()
    {
        QFETCH(StatusMessage, message);
        QFETCH(bool, marked);
        QWidget client;
        auto *layout = new widgets::EdgeLayout(QSize(867, 574), &client);
        app::StatusLine line(layout);
        line.setDarkColours(false);
        line.show({u"earlier"_s, StatusMessage::Kind::Failure, {}});
        line.show(message);
        QLabel *label = line.label();
        QCOMPARE(label->objectName(), u"JiLu_Text"_s);
        QCOMPARE(label->text(), message.text);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(label->accessibleDescription(), marked ? u"状态：出错"_s : u"状态"_s);
        QCOMPARE(label->indent() > 0, marked);
        line.show({QString(), message.kind, {}});
        QCOMPARE(signDrawn(label), marked);
    }

    // While the line tells of a link, "复制地址" at its end copies that link's address; it goes
    // with the sentence.
    void copyAddressOffered()
    {
        QWidget client;
        auto *layout = new widgets::EdgeLayout(QSize(867, 574), &client);
        app::StatusLine line(layout);
        client.show();
        QToolButton *copy = line.copyButton();
        QCOMPARE(copy->objectName(), u"copyAddress"_s);
        QCOMPARE(copy->text(), u"复制地址"_s);
        QVERIFY(!copy->isVisible());
        line.show({u"系统中没有能打开此链接的程序"_s, StatusMessage::Kind::Failure,
                   u"ed2k://|file|a|1|0123456789ABCDEF0123456789ABCDEF|/"_s});
        QVERIFY(copy->isVisible());
        QCOMPARE(copy->geometry().right(), line.label()->geometry().right());
        QGuiApplication::clipboard()->setText(u"before"_s);
        copy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 u"ed2k://|file|a|1|0123456789ABCDEF0123456789ABCDEF|/"_s);
        line.show({u"Qelvo共有 20 个资源"_s, StatusMessage::Kind::Information, {}});
        QVERIFY(!copy->isVisible());
    }

    // On a dark desktop the red is lighter, so that it reads.
    void darkColours()
    {
        QWidget client;
        auto *layout = new widgets::EdgeLayout(QSize(867, 574), &client);
        app::StatusLine line(layout);
        line.setDarkColours(true);
        QCOMPARE(line.label()->palette().color(QPalette::WindowText), QColor(255, 138, 128));
    }
};

QTEST_MAIN(TestStatusLine)
#include "tst_statusline.moc"
