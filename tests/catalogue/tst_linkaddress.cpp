/*
 * Checks how a link address is sorted into open at once, ask first or refuse, both as raw text and
 * as a ready-made QUrl. Qt Test runs addresses() and openableUrl() once for each row of the
 * function with the same name plus _data, so a new case is only a new row. Nothing is opened: the
 * tests only compare the answers of the catalogue functions.
 */
#include "catalogue/linkaddress.h"

#include <QTest>

using namespace catalogue;
using namespace Qt::StringLiterals;

// The macro specializes a template at global scope, so it stands outside any namespace and names
// the enum in full. It lets LinkHandling travel through the QVariant-like storage behind addColumn
// and QFETCH.
Q_DECLARE_METATYPE(catalogue::LinkHandling)

class TestLinkAddress final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only an absolute URL with an accepted scheme goes to the desktop, a download scheme at
    // once, any other once the user agrees; everything else is refused without failing.
    // Addresses are judged as written.
    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<LinkHandling>("handling");

        QTest::newRow("http") << u"http://example.com/a.zip"_s << LinkHandling::Open;
        QTest::newRow("https, upper-case scheme")
            << u"HTTPS://Example.com/A.zip"_s << LinkHandling::Open;
        QTest::newRow("ftp") << u"ftp://ftp.example.org/pub/x.iso"_s << LinkHandling::Open;
        QTest::newRow("Unicode path with a space")
            << u"http://example.com/电影 1.mkv"_s << LinkHandling::Open;
        QTest::newRow("magnet") << u"magnet:?xt=urn:btih:ABC123&dn=名字"_s << LinkHandling::Open;
        // Base64 tells letter case apart, so an address may not be lower-cased as a whole just to
        // recognise its scheme.
        QTest::newRow("thunder, case-sensitive payload")
            << u"thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg=="_s << LinkHandling::Open;
        QTest::newRow("ed2k") << u"ed2k://|file|a.zip|123|0123456789ABCDEF0123456789ABCDEF|/"_s
                              << LinkHandling::Open;
        // Two letters are the shortest scheme that counts as one. A single letter before the
        // colon, as in the next two rows, reads as a Windows drive.
        QTest::newRow("two-letter scheme") << u"ab:cd"_s << LinkHandling::AskFirst;
        QTest::newRow("Windows drive path") << u"C:\\x.exe"_s << LinkHandling::Refuse;
        QTest::newRow("Windows drive path, forward slash") << u"c:/x.exe"_s << LinkHandling::Refuse;
        QTest::newRow("Unix path") << u"/etc/passwd"_s << LinkHandling::Refuse;
        QTest::newRow("UNC path") << u"\\\\host\\share\\x.exe"_s << LinkHandling::Refuse;
        // A reference that starts with two slashes takes its scheme from a base address, and here
        // there is none to take it from.
        QTest::newRow("network-path reference") << u"//host/share/x.exe"_s << LinkHandling::Refuse;
        QTest::newRow("no scheme") << u"www.example.com/a.zip"_s << LinkHandling::Refuse;
        QTest::newRow("relative") << u"../a.zip"_s << LinkHandling::Refuse;
        QTest::newRow("leading space") << u" http://example.com/a.zip"_s << LinkHandling::Refuse;
        QTest::newRow("empty") << QString() << LinkHandling::Refuse;
        // An accepted scheme is not enough by itself: with nothing after the colon there is
        // nothing to open.
        QTest::newRow("bare scheme") << u"http:"_s << LinkHandling::Refuse;
        QTest::newRow("file") << u"file:///etc/passwd"_s << LinkHandling::Refuse;
        QTest::newRow("FILE") << u"FILE:///C:/Windows/x.exe"_s << LinkHandling::Refuse;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << LinkHandling::Refuse;
        QTest::newRow("JavaScript") << u"JavaScript:alert(1)"_s << LinkHandling::Refuse;
        QTest::newRow("VBScript") << u"VBScript:MsgBox(1)"_s << LinkHandling::Refuse;
        // Schemes that are neither for downloads nor refused outright end in a question to the
        // user, even when they start another program.
        QTest::newRow("smb") << u"smb://host/share/x.exe"_s << LinkHandling::AskFirst;
        QTest::newRow("ssh") << u"ssh://user@host"_s << LinkHandling::AskFirst;
        QTest::newRow("ms-msdt") << u"ms-msdt:/id PCWDiagnostic"_s << LinkHandling::AskFirst;
        QTest::newRow("search-ms") << u"search-ms:query=x"_s << LinkHandling::AskFirst;
        QTest::newRow("Thunder") << u"Thunder://QUFo"_s << LinkHandling::Open;
        QTest::newRow("ED2K") << u"ED2K://|file|a|1|0|/"_s << LinkHandling::Open;
        QTest::newRow("data") << u"data:text/html,<b>x</b>"_s << LinkHandling::Refuse;
        QTest::newRow("DaTa") << u"DaTa:text/html,x"_s << LinkHandling::Refuse;
    }

    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(LinkHandling, handling);
        QCOMPARE(linkHandling(QStringView(address)), handling);
        QCOMPARE(isOpenableLink(QStringView(address)), handling != LinkHandling::Refuse);
    }

    // URLs made by other means than parsing an address follow the same rule.
    void openableUrl_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("openable");

        QTest::newRow("http") << QUrl(u"http://example.com/"_s) << true;
        QTest::newRow("default URL") << QUrl() << false;
        QTest::newRow("local file") << QUrl::fromLocalFile(u"/etc/passwd"_s) << false;
        // fromUserInput turns an absolute path into a file URL, so the refusal must look at the
        // resulting scheme and not at how the URL was made.
        QTest::newRow("user input path") << QUrl::fromUserInput(u"/etc/passwd"_s) << false;
        QTest::newRow("invalid") << QUrl(u"http://a b/"_s) << false;
        // QUrl itself accepts this and reports the scheme "c", so a validity check alone would let
        // a drive path through.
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
