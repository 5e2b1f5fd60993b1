/*
 * Checks the percent-encoding of query text in two ways. Fixed vectors pin the exact output for
 * delimiters, the limits of each UTF-8 length and broken surrogates. The round trip then encodes
 * large and random texts, decodes them with Qt's own percent decoder and compares the bytes with
 * the UTF-8 of the text. Lone surrogates cannot survive that trip, so they are replaced in the
 * expected text first.
 */
#include "encoding/querytext.h"
#include "support/unicodetext.h"

#include <algorithm>

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QTest>
#include <QUtf8StringView>

using namespace encoding;
using namespace Qt::StringLiterals;

namespace {

QString fromUnits(std::initializer_list<char16_t> units)
{
    // Building from single units lets a row hold a null or a lone surrogate, which is awkward to
    // write in a literal.
    QString text;
    for (char16_t unit : units)
        text.append(QChar(unit));
    return text;
}

// Random code units drawn so that every UTF-8 length, the escaped ASCII characters and
// surrogates (paired and lone) all come up often.
QString randomUnits(QRandomGenerator &random, qsizetype length, bool validOnly)
{
    QString text;
    // A character outside the BMP adds two units at once, so the result can be one unit longer
    // than asked. Cutting it to length would split the pair.
    while (text.size() < length) {
        switch (random.bounded(6)) {
        case 0:
            text.append(QChar(char16_t(random.bounded(0x80))));
            break;
        case 1:
            // bounded() leaves out its upper limit, so this gives U+0080 to U+07FF, the characters
            // of two UTF-8 bytes.
            text.append(QChar(char16_t(0x80 + random.bounded(0x800 - 0x80))));
            break;
        case 2:
            text.append(QChar(char16_t(0x4E00 + random.bounded(0x9FFF - 0x4E00))));
            break;
        case 3: {
            // Starts right after the surrogates and runs to U+FFFF, which takes three bytes.
            const char16_t unit = char16_t(0xE000 + random.bounded(0x10000 - 0xE000));
            text.append(QChar(unit));
            break;
        }
        case 4: {
            // U+10000 to U+10FFFF: four UTF-8 bytes and a surrogate pair in the string.
            const char32_t c = 0x10000 + random.bounded(0x110000 - 0x10000);
            text.append(QChar::fromUcs4(c));
            break;
        }
        default:
            // Valid text gets U+0800 to U+D7FF here, the rest a unit from the surrogates. Two such
            // draws, a high one and then a low one, can still form a proper pair.
            if (validOnly)
                text.append(QChar(char16_t(0x800 + random.bounded(0xD800 - 0x800))));
            else
                text.append(QChar(char16_t(0xD800 + random.bounded(0x800))));
            break;
        }
    }
    return text;
}

bool isPureAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

class TestQueryText final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void vectors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");

        QTest::newRow("empty") << QString() << QString();
        // Each ideograph takes three bytes and so nine characters, while the hyphen stays as it
        // is.
        QTest::newRow("category text")
            << u"电影-动作"_s << u"%E7%94%B5%E5%BD%B1-%E5%8A%A8%E4%BD%9C"_s;
        QTest::newRow("two-byte letter") << u"é"_s << u"%C3%A9"_s;
        // A space becomes %20, not a plus sign.
        QTest::newRow("query delimiters escaped") << u"a b&c=1"_s << u"a%20b%26c%3D1"_s;
        // Form decoders read a bare plus as a space, so it has to be escaped.
        QTest::newRow("plus reaches the service") << u"C++"_s << u"C%2B%2B"_s;
        // A percent sign in the text is not taken for the start of an escape.
        QTest::newRow("percent reaches the service") << u"50%"_s << u"50%25"_s;
        QTest::newRow("ampersand reaches the service") << u"A&B"_s << u"A%26B"_s;
        QTest::newRow("fragment mark") << u"a#b"_s << u"a%23b"_s;
        QTest::newRow("every other escaped sign")
            << u"\"<>\\^`{|}"_s << u"%22%3C%3E%5C%5E%60%7B%7C%7D"_s;
        QTest::newRow("control characters")
            << fromUnits({0x00, 0x09, 0x0A, 0x0D, 0x1F}) << u"%00%09%0A%0D%1F"_s;
        QTest::newRow("safe ASCII kept")
            << u"AZaz09-_.~!$'()*,/:;?@[]"_s << u"AZaz09-_.~!$'()*,/:;?@[]"_s;
        // U+007F still fits one byte but is a control character; the next rows step over the
        // limits of two and three bytes.
        QTest::newRow("U+007F escaped") << fromUnits({0x7F}) << u"%7F"_s;
        QTest::newRow("U+0080") << fromUnits({0x80}) << u"%C2%80"_s;
        QTest::newRow("U+07FF") << fromUnits({0x7FF}) << u"%DF%BF"_s;
        QTest::newRow("U+0800") << fromUnits({0x800}) << u"%E0%A0%80"_s;
        QTest::newRow("U+0FFF") << fromUnits({0xFFF}) << u"%E0%BF%BF"_s;
        QTest::newRow("U+1000") << fromUnits({0x1000}) << u"%E1%80%80"_s;
        QTest::newRow("U+FFFF") << fromUnits({0xFFFF}) << u"%EF%BF%BF"_s;
        QTest::newRow("leading U+FEFF kept, not a byte order mark")
            << fromUnits({0xFEFF, u'a'}) << u"%EF%BB%BFa"_s;
        QTest::newRow("ideographic space") << fromUnits({0x3000}) << u"%E3%80%80"_s;
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, so the pair is one character of four bytes.
        QTest::newRow("surrogate pair U+1F600") << fromUnits({0xD83D, 0xDE00}) << u"%F0%9F%98%80"_s;
        QTest::newRow("highest character U+10FFFF")
            << fromUnits({0xDBFF, 0xDFFF}) << u"%F4%8F%BF%BF"_s;
        QTest::newRow("lone high surrogate") << fromUnits({0xD83D}) << u"%EF%BF%BD"_s;
        QTest::newRow("lone low surrogate") << fromUnits({0xDE00}) << u"%EF%BF%BD"_s;
        // The letter after the lone surrogate must not be swallowed with it.
        QTest::newRow("high surrogate before a letter")
            << fromUnits({0xD83D, u'a'}) << u"%EF%BF%BDa"_s;
        QTest::newRow("low then high is two lone surrogates")
            << fromUnits({0xDE00, 0xD83D}) << u"%EF%BF%BD%EF%BF%BD"_s;
        // The first high surrogate is replaced alone; it must not use up the second, which belongs
        // to the low one.
        QTest::newRow("two highs then a low: the second pairs")
            << fromUnits({0xD83D, 0xD83D, 0xDE00}) << u"%EF%BF%BD%F0%9F%98%80"_s;
    }

    void vectors()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(percentEncodedUtf8(text), encoded);
    }

    // Whatever the text, the service reads back exactly the text typed (lone surrogates as
    // U+FFFD), and the value never carries anything but ASCII.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");

        QTest::newRow("every BMP unit outside the surrogates") << [] {
            QString all;
            // The counter is wider than 16 bits because a char16_t would wrap at 0xFFFF and the
            // loop would not end.
            for (char32_t c = 0; c <= 0xFFFF; ++c)
                if (c < 0xD800 || c > 0xDFFF)
                    all.append(QChar(char16_t(c)));
            return all;
        }();
        QTest::newRow("first and last of each plane") << [] {
            QString text;
            // Plane 1 gives U+10000 and U+1FFFF, plane 16 gives U+100000 and U+10FFFF.
            for (char32_t plane = 1; plane <= 16; ++plane) {
                text.append(QChar::fromUcs4(plane << 16));
                text.append(QChar::fromUcs4((plane << 16) | 0xFFFF));
            }
            return text;
        }();
        // The fixed seed gives the same texts in each run, so a failing row can be repeated. Both
        // loops draw from this generator: changing the first changes the texts of the second.
        QRandomGenerator random(20240611);
        for (int i = 0; i < 200; ++i)
            QTest::addRow("random valid %d", i) << randomUnits(random, random.bounded(1, 64), true);
        for (int i = 0; i < 200; ++i)
            QTest::addRow("random with lone surrogates %d", i)
                << randomUnits(random, random.bounded(1, 64), false);
    }

    void roundTrip()
    {
        QFETCH(QString, text);
        const QString encoded = percentEncodedUtf8(text);

        QVERIFY(isPureAscii(encoded));
        // toLatin1() loses nothing here, because the check above has shown the text to be ASCII.
        const QByteArray bytes = QByteArray::fromPercentEncoding(encoded.toLatin1());
        // Replacing lone surrogates beforehand keeps the expected bytes from depending on how
        // toUtf8() treats them.
        const QString expected = testsupport::withLoneSurrogatesReplaced(text);
        QVERIFY(QUtf8StringView(bytes).isValidUtf8());
        QCOMPARE(bytes, expected.toUtf8());
    }
};

QTEST_APPLESS_MAIN(TestQueryText)
#include "tst_querytext.moc"
