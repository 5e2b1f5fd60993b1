/*
 * Checks what a link really leads to, how it is told apart from others in a list, and when two
 * links mean the same file. resolveLink() unwraps thunder links and reports a problem when it
 * cannot; distinguishingText() and sameFileKey() then work on plain addresses. Each test is a
 * table of rows and a short function that runs once per row, with no state carried between rows.
 */
#include "catalogue/linktarget.h"

#include <QTest>

using namespace Qt::StringLiterals;
using catalogue::LinkProblem;

class TestLinkTarget final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A thunder link leads to the address it wraps, kept with the link as sent; one that does
    // not decode leads nowhere else and says why; any other address is its own target.
    void resolve_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("address");
        QTest::addColumn<LinkProblem>("problem");
        // The link doubles as the row name, so a failure shows at once which spelling broke. Every
        // row made here expects LinkProblem::None.
        const auto wrapped = [](const char *written, const QString &address) {
            QTest::newRow(written) << QString::fromLatin1(written) << address << LinkProblem::None;
        };
        // The written link fills both columns, because a link that fails to decode keeps itself as
        // its address.
        const auto broken = [](const char *name, const QString &written, LinkProblem problem) {
            QTest::newRow(name) << written << written << problem;
        };
        wrapped("thunder://QUFodHRwOi8vZGwuZXhhbXBsZS9hLnppcFpa", u"http://dl.example/a.zip"_s);
        // The slash at the end is also a letter of the base64 alphabet, yet here it must not count
        // as part of the payload.
        wrapped("THUNDER://QUFodHRwOi8vZGwuZXhhbXBsZS9hLnppcFpa/", u"http://dl.example/a.zip"_s);
        wrapped("thunder://QUFodHRwOi8vZGwuZXhhbXBsZS/nlLXlvbEubWt2Wlo=",
                u"http://dl.example/电影.mkv"_s);
        // Same payload as the row before in the URL-safe alphabet, with "_" for "/" and without
        // the closing "=". Both spellings must give the same address.
        wrapped("thunder://QUFodHRwOi8vZGwuZXhhbXBsZS_nlLXlvbEubWt2Wlo",
                u"http://dl.example/电影.mkv"_s);
        wrapped("thunder://QUFodHRwOi8vZGwuZXhhbXBsZS+159OwLm1rdlpa",
                u"http://dl.example/电影.mkv"_s);
        broken("not base64", u"thunder://QUF!odHRw"_s, LinkProblem::ThunderNotBase64);
        // An empty payload is reported as not base64. ThunderEmpty is kept for a proper wrapper
        // with nothing between its ends.
        broken("nothing after the scheme", u"thunder://"_s, LinkProblem::ThunderNotBase64);
        broken("beyond ASCII", u"thunder://QUF电影"_s, LinkProblem::ThunderNotBase64);
        // This payload passes as base64 and fails only at the next step, the check for the
        // wrapper, so the two problems stay distinct.
        broken("no AA", u"thunder://aHR0cDovL3gvYVpa"_s, LinkProblem::ThunderNotWrapped);
        broken("empty inside", u"thunder://QUFaWg=="_s, LinkProblem::ThunderEmpty);
        broken("control character inside", u"thunder://QUFodHRwOi8veC8BWlo="_s,
               LinkProblem::ThunderNotText);
        broken("not text inside", u"thunder://QUH//oBaWg=="_s, LinkProblem::ThunderNotText);
        // Unwrapping goes one level deep: a thunder link found inside is reported and not
        // followed.
        broken("thunder inside", u"thunder://QUF0aHVuZGVyOi8vUVVGYVdnPT1aWg=="_s,
               LinkProblem::ThunderNested);
        QTest::newRow("http") << u"http://dl.example/a"_s << u"http://dl.example/a"_s
                              << LinkProblem::None;
    }
    void resolve()
    {
        QFETCH(QString, written);
        QFETCH(QString, address);
        QFETCH(LinkProblem, problem);
        const catalogue::LinkTarget target = catalogue::resolveLink(written);
        QCOMPARE(target.address, address);
        QCOMPARE(target.problem, problem);
        // A link counts as unwrapped only if its address changed, and only then is the written
        // form kept in original. For a plain http link or a broken thunder link, original stays
        // empty.
        QCOMPARE(target.isUnwrapped(), address != written);
        QCOMPARE(target.original, target.isUnwrapped() ? written : QString());
        // Every problem needs a text for the user, and None must have an empty one, so a new
        // LinkProblem value needs a text and a row here.
        QCOMPARE(catalogue::linkProblemText(problem).isEmpty(), problem == LinkProblem::None);
    }

    // Lines with the same label differ by what their addresses fetch.
    void distinguishingText_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("text");
        QTest::newRow("web, one level") << u"http://dl.example/a.zip"_s << u"dl.example/a.zip"_s;
        // The host is lower-cased, the folders between host and file shrink to one ellipsis, and
        // the file name is percent-decoded: /x/y/%E7%94%B5.mkv becomes /…/电.mkv.
        QTest::newRow("web, deeper")
            << u"https://Dl.Example/x/y/%E7%94%B5.mkv"_s << u"dl.example/…/电.mkv"_s;
        QTest::newRow("web, no file") << u"ftp://dl.example/"_s << u"dl.example"_s;
        // In the dn value a plus sign stands for a space, so "%E7%94%B5+1.mkv" reads "电 1.mkv".
        QTest::newRow("magnet with a name")
            << u"magnet:?xt=urn:btih:0123&dn=%E7%94%B5+1.mkv"_s << u"电 1.mkv"_s;
        QTest::newRow("magnet without") << u"magnet:?xt=urn:btih:0123"_s << u"0123"_s;
        QTest::newRow("ed2k")
            << u"ed2k://|file|%E7%94%B5.mkv|12|0123456789ABCDEF0123456789ABCDEF|/"_s << u"电.mkv"_s;
        // A server link names no file, so the whole address is shown, as for any scheme without a
        // special form.
        QTest::newRow("ed2k server")
            << u"ed2k://|server|1.2.3.4|4661|/"_s << u"ed2k://|server|1.2.3.4|4661|/"_s;
        QTest::newRow("other") << u"smb://host/x"_s << u"smb://host/x"_s;
    }
    void distinguishingText()
    {
        QFETCH(QString, address);
        QFETCH(QString, text);
        QCOMPARE(catalogue::distinguishingText(address), text);
    }

    // Links that fetch the same file share a key whatever else they carry.
    void sameFile_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        const QString hex = u"0123456789abcdef0123456789abcdef01234567"_s;
        // The hash is found wherever xt stands in the query, and its hex digits compare without
        // regard to case.
        QTest::newRow("btih, other name and trackers")
            << u"magnet:?xt=urn:btih:%1&dn=a"_s.arg(hex)
            << u"magnet:?dn=b&tr=udp://t&xt=urn:btih:%1"_s.arg(hex.toUpper()) << true;
        // A 160-bit hash is written as 40 hex digits or 32 base32 characters, so the key has to
        // bring both to one form before comparing.
        QTest::newRow("btih hex and base32")
            << u"magnet:?xt=urn:btih:%1"_s.arg(hex)
            << u"magnet:?xt=urn:btih:AERUKZ4JVPG66AJDIVTYTK6N54ASGRLH"_s << true;
        // The copy is needed because replace() changes the string in place and hex is const. Each
        // 0 becomes f, which gives another hash of the same length.
        QTest::newRow("btih differs")
            << u"magnet:?xt=urn:btih:%1"_s.arg(hex)
            << u"magnet:?xt=urn:btih:%1"_s.arg(QString(hex).replace(u'0', u'f')) << false;
        QTest::newRow("ed2k, other name")
            << u"ed2k://|file|a.mkv|1|0123456789ABCDEF0123456789ABCDEF|/"_s
            << u"ed2k://|file|b.mkv|1|0123456789abcdef0123456789abcdef|h=X|/"_s << true;
        // The magnet carries no size while the ed2k link has 1, so a key that included the size
        // would part these two.
        QTest::newRow("ed2k link and magnet with its hash")
            << u"ed2k://|file|a.mkv|1|0123456789ABCDEF0123456789ABCDEF|/"_s
            << u"magnet:?xt=urn:ed2k:0123456789abcdef0123456789abcdef"_s << true;
        QTest::newRow("web host case")
            << u"http://DL.example/a.zip"_s << u"http://dl.example/a.zip"_s << true;
        // Host names ignore case but paths do not, so lower-casing the whole address would wrongly
        // join these two files.
        QTest::newRow("web path case")
            << u"http://dl.example/A.zip"_s << u"http://dl.example/a.zip"_s << false;
        // The link is resolved first and its address keyed, which is the order this row relies on.
        QTest::newRow("thunder and what it wraps")
            << catalogue::resolveLink(u"thunder://QUFodHRwOi8vZGwuZXhhbXBsZS9hLnppcFpa"_s).address
            << u"http://dl.example/a.zip"_s << true;
    }
    void sameFile()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        // Only equality of the keys is checked, so their form may change as long as equal files
        // still give equal keys.
        QCOMPARE(catalogue::sameFileKey(a) == catalogue::sameFileKey(b), same);
    }
};

// This main creates a QCoreApplication but no GUI application, so the tests run without a display.
QTEST_GUILESS_MAIN(TestLinkTarget)
#include "tst_linktarget.moc"
