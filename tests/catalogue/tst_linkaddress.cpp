#include "catalogue/linkaddress.h"

#include <QTest>

using namespace catalogue;
using namespace Qt::StringLiterals;

class TestLinkAddress final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only an absolute URL with an accepted scheme goes to the desktop, in full Unicode;
    // everything else is refused without failing. `opened` is the URL as it would be
    // handed over (fully encoded), empty when refused.
    void fromAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened");

        QTest::newRow("http") << u"http://example.com/a.zip"_s << u"http://example.com/a.zip"_s;
        QTest::newRow("https, upper-case scheme and host")
            << u"HTTPS://Example.COM/A.zip"_s << u"https://example.com/A.zip"_s;
        QTest::newRow("ftp") << u"ftp://ftp.example.org/pub/x.iso"_s
                             << u"ftp://ftp.example.org/pub/x.iso"_s;
        QTest::newRow("Unicode path with a space")
            << u"http://example.com/电影 1.mp4"_s
            << u"http://example.com/%E7%94%B5%E5%BD%B1%201.mp4"_s;
        QTest::newRow("Unicode host") << u"http://例子.cn/a"_s << u"http://xn--fsqu00a.cn/a"_s;
        QTest::newRow("magnet") << u"magnet:?xt=urn:btih:ABC123&dn=名字"_s
                                << u"magnet:?xt=urn:btih:ABC123&dn=%E5%90%8D%E5%AD%97"_s;
        QTest::newRow("other scheme, no authority")
            << u"mailto:a@example.com"_s << u"mailto:a@example.com"_s;
        QTest::newRow("payload authority kept as written")
            << u"thunder://abc123/x"_s << u"thunder://abc123/x"_s;

        QTest::newRow("payload authority QUrl would lower-case")
            << u"thunder://QUFodHRwOi8vYS5jb20vYi56aXBaWg"_s << QString();
        QTest::newRow("payload authority QUrl cannot hold")
            << u"ed2k://|file|名字.avi|123|ABCDEF|/"_s << QString();
        QTest::newRow("Windows drive path") << u"C:\\x.exe"_s << QString();
        QTest::newRow("Windows drive path, forward slash") << u"c:/x.exe"_s << QString();
        QTest::newRow("Unix path") << u"/etc/passwd"_s << QString();
        QTest::newRow("UNC path") << u"\\\\host\\share\\x.exe"_s << QString();
        QTest::newRow("network-path reference") << u"//host/share/x.exe"_s << QString();
        QTest::newRow("no scheme") << u"www.example.com/a.zip"_s << QString();
        QTest::newRow("relative") << u"../a.zip"_s << QString();
        QTest::newRow("leading space") << u" http://example.com/a.zip"_s << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("bare scheme") << u"http:"_s << QString();
        QTest::newRow("file") << u"file:///etc/passwd"_s << QString();
        QTest::newRow("FILE") << u"FILE:///C:/Windows/x.exe"_s << QString();
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << QString();
        QTest::newRow("JavaScript") << u"JavaScript:alert(1)"_s << QString();
        QTest::newRow("VBScript") << u"VBScript:MsgBox(1)"_s << QString();
        QTest::newRow("data") << u"data:text/html,<b>x</b>"_s << QString();
        QTest::newRow("DaTa") << u"DaTa:text/html,x"_s << QString();
    }

    void fromAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);

        const QUrl url = linkFromAddress(address);
        QCOMPARE(isOpenableLink(url), !opened.isEmpty());
        if (!opened.isEmpty())
            QCOMPARE(url.toString(QUrl::FullyEncoded), opened);
    }

    // URLs made by other means than parsing an address follow the same rule.
    void openableUrl_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("openable");

        QTest::newRow("http") << QUrl(u"http://example.com/"_s) << true;
        QTest::newRow("default URL") << QUrl() << false;
        QTest::newRow("local file") << QUrl::fromLocalFile(u"/etc/passwd"_s) << false;
        QTest::newRow("user input path") << QUrl::fromUserInput(u"/etc/passwd"_s) << false;
        QTest::newRow("invalid") << QUrl(u"http://a b/"_s) << false;
        QTest::newRow("one-letter scheme") << QUrl(u"c:/x.exe"_s) << false;
        QTest::newRow("two-letter scheme") << QUrl(u"ab:cd"_s) << true;
    }

    void openableUrl()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, openable);
        QCOMPARE(isOpenableLink(url), openable);
    }
};

QTEST_APPLESS_MAIN(TestLinkAddress)
#include "tst_linkaddress.moc"
