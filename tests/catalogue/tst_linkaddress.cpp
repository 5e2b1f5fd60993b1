#include "catalogue/linkaddress.h"

#include <QTest>

using namespace catalogue;
using namespace Qt::StringLiterals;

class TestLinkAddress final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only an absolute URL with an accepted scheme goes to the desktop; everything else is
    // refused without failing. Addresses are judged as written.
    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("openable");

        QTest::newRow("http") << u"http://example.com/a.zip"_s << true;
        QTest::newRow("https, upper-case scheme") << u"HTTPS://Example.com/A.zip"_s << true;
        QTest::newRow("ftp") << u"ftp://ftp.example.org/pub/x.iso"_s << true;
        QTest::newRow("Unicode path with a space") << u"http://example.com/电影 1.mkv"_s << true;
        QTest::newRow("magnet") << u"magnet:?xt=urn:btih:ABC123&dn=名字"_s << true;
        QTest::newRow("thunder, case-sensitive payload")
            << u"thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg=="_s << true;
        QTest::newRow("ed2k") << u"ed2k://|file|a.zip|123|0123456789ABCDEF0123456789ABCDEF|/"_s
                              << true;
        QTest::newRow("two-letter scheme") << u"ab:cd"_s << true;
        QTest::newRow("Windows drive path") << u"C:\\x.exe"_s << false;
        QTest::newRow("Windows drive path, forward slash") << u"c:/x.exe"_s << false;
        QTest::newRow("Unix path") << u"/etc/passwd"_s << false;
        QTest::newRow("UNC path") << u"\\\\host\\share\\x.exe"_s << false;
        QTest::newRow("network-path reference") << u"//host/share/x.exe"_s << false;
        QTest::newRow("no scheme") << u"www.example.com/a.zip"_s << false;
        QTest::newRow("relative") << u"../a.zip"_s << false;
        QTest::newRow("leading space") << u" http://example.com/a.zip"_s << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("bare scheme") << u"http:"_s << false;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("FILE") << u"FILE:///C:/Windows/x.exe"_s << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
        QTest::newRow("JavaScript") << u"JavaScript:alert(1)"_s << false;
        QTest::newRow("VBScript") << u"VBScript:MsgBox(1)"_s << false;
        QTest::newRow("data") << u"data:text/html,<b>x</b>"_s << false;
        QTest::newRow("DaTa") << u"DaTa:text/html,x"_s << false;
    }

    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, openable);
        QCOMPARE(isOpenableLink(QStringView(address)), openable);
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
        QCOMPARE(isOpenableUrl(url), openable);
    }
};

QTEST_APPLESS_MAIN(TestLinkAddress)
#include "tst_linkaddress.moc"
