/*
 * Checks the property bag that keeps a control's state as JSON, the conversions that take typed
 * values back out of it, and the container's ambient font. A value is written together with its
 * default, and a read gives a general PropertyValue that toInt32, toBool, toString or toFont
 * narrows to one type or refuses. The file tests put saving and loading between those two halves.
 * Each test builds its own bag or container, so the tests do not depend on their order.
 */
#include "qelvo/progressbar/control/container.h"
#include "qelvo/progressbar/control/jsonpropertybag.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using namespace qelvo::progressbar::control;

// QTest::addColumn and QFETCH carry a PropertyValue through QVariant, which needs the type
// declared to Qt's meta-type system.
Q_DECLARE_METATYPE(qelvo::progressbar::control::PropertyValue)

class TestUserControl final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Absent keys read as the default itself: a default font comes back as the same object.
    void readReturnsDefault()
    {
        const JsonPropertyBag bag;
        auto font = std::make_shared<StdFont>(u"Serif"_s, 10);
        // Compares the pointers, not the contents: a bag that built an equal font of its own would
        // fail here.
        QCOMPARE(toFont(bag.read(u"TextFont"_s, font).value()).value().get(), font.get());
        QCOMPARE(toInt32(bag.read(u"Max"_s, 100).value()), std::optional<std::int32_t>(100));
    }

    // A value equal to its default is left out, also replacing an earlier stored value.
    void writeOmitsDefault()
    {
        JsonPropertyBag bag;
        QVERIFY(bag.write(u"Max"_s, 7, 100));
        QCOMPARE(bag.object().value(u"Max"_s).toInt(), 7);
        // Writing the default has to remove the 7 stored above. Were the write merely skipped, a
        // later read would give 7 instead of 100.
        QVERIFY(bag.write(u"Max"_s, 100, 100));
        QVERIFY(!bag.object().contains(u"Max"_s));
        // Two separate objects with equal contents: the bag has to compare what the fonts hold,
        // not their addresses.
        QVERIFY(bag.write(u"TextFont"_s, std::make_shared<StdFont>(u"Serif"_s, 10),
                          std::make_shared<StdFont>(u"Serif"_s, 10)));
        QVERIFY(!bag.object().contains(u"TextFont"_s));
        QVERIFY(bag.write(u"Text"_s, QString(), QString()));
        QVERIFY(bag.object().isEmpty());
    }

    // What is compared has passed through the file's text: a fractional font size, two font flags,
    // characters outside ASCII and a bool.
    void fileRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"state.json"_s);
        JsonPropertyBag bag;
        auto font = std::make_shared<StdFont>(u"Sans"_s, 12.5);
        font->setUnderline(true);
        font->setStrikethrough(true);
        QVERIFY(bag.write(u"TextFont"_s, font, FontRef{}));
        QVERIFY(bag.write(u"Text"_s, u"文字"_s, QString()));
        // The value differs from its default on purpose: a lost key would read back as true and
        // fail the check below.
        QVERIFY(bag.write(u"Enabled"_s, false, true));
        QVERIFY(bag.saveFile(path));
        const JsonPropertyBag loaded = JsonPropertyBag::loadFile(path).value();
        QCOMPARE(*toFont(loaded.read(u"TextFont"_s, FontRef{}).value()).value(), *font);
        QCOMPARE(toString(loaded.read(u"Text"_s, QString()).value()).value(), u"文字"_s);
        QCOMPARE(toBool(loaded.read(u"Enabled"_s, true).value()).value(), false);
    }

    // A file that cannot be read, or holds no JSON object, gives no bag and says why; a stored
    // value the bag cannot read fails that read only.
    void loadFailures()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!JsonPropertyBag::loadFile(dir.filePath(u"missing.json"_s), &error));
        QVERIFY2(error.startsWith(u"cannot open "_s), qPrintable(error));
        QFile file(dir.filePath(u"array.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[1, 2]");
        file.close();
        QVERIFY(!JsonPropertyBag::loadFile(file.fileName(), &error));
        QCOMPARE(error, u"the file does not hold a JSON object"_s);
        // Saving does not create missing folders; it fails and fills the error text.
        QVERIFY(!JsonPropertyBag().saveFile(dir.filePath(u"no/such/folder/state.json"_s), &error));
        QVERIFY2(error.startsWith(u"cannot write "_s), qPrintable(error));
        const JsonPropertyBag bag(QJsonObject{{u"Bad"_s, QJsonArray{1}}});
        QVERIFY(!bag.read(u"Bad"_s, 0));
        // A stored font without a size is an unreadable value, not an absent one, so the default
        // must not stand in for it.
        const JsonPropertyBag fontWithoutSize(
            QJsonObject{{u"TextFont"_s, QJsonObject{{u"Name"_s, u"Serif"_s}}}});
        QVERIFY(!fontWithoutSize.read(u"TextFont"_s, FontRef{}));
    }

    void conversions_data()
    {
        QTest::addColumn<PropertyValue>("value");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("expected"); // "none" when the conversion fails
        QTest::newRow("int from int") << PropertyValue(7) << u"int"_s << u"7"_s;
        // Together with the next row this pins ties to even: 2.5 gives 2 and 3.5 gives 4, where
        // rounding half up would give 3 and 4, and truncation 2 and 3.
        QTest::newRow("int from 2.5 rounds to even") << PropertyValue(2.5) << u"int"_s << u"2"_s;
        QTest::newRow("int from 3.5 rounds to even") << PropertyValue(3.5) << u"int"_s << u"4"_s;
        // The largest std::int32_t is 2147483647, so 3e9 does not fit and must fail rather than
        // wrap.
        QTest::newRow("int from 3e9 fails") << PropertyValue(3e9) << u"int"_s << u"none"_s;
        QTest::newRow("int from text fails") << PropertyValue(u"5"_s) << u"int"_s << u"none"_s;
        QTest::newRow("int from bool fails") << PropertyValue(true) << u"int"_s << u"none"_s;
        QTest::newRow("bool from number") << PropertyValue(-1) << u"bool"_s << u"true"_s;
        QTest::newRow("bool from text fails") << PropertyValue(u"true"_s) << u"bool"_s << u"none"_s;
        QTest::newRow("string from number fails") << PropertyValue(1) << u"string"_s << u"none"_s;
        QTest::newRow("font from null fails") << PropertyValue(FontRef{}) << u"font"_s << u"none"_s;
    }
    // The wanted column picks the conversion. The result starts as "none" and is replaced only on
    // success, so failures and values compare alike, as text. For a font only the success is
    // recorded.
    void conversions()
    {
        QFETCH(PropertyValue, value);
        QFETCH(QString, wanted);
        QString result = u"none"_s;
        if (wanted == u"int"_s) {
            if (const auto v = toInt32(value))
                result = QString::number(*v);
        } else if (wanted == u"bool"_s) {
            if (const auto v = toBool(value))
                result = *v ? u"true"_s : u"false"_s;
        } else if (wanted == u"string"_s) {
            if (const auto v = toString(value))
                result = *v;
        } else if (toFont(value)) {
            result = u"font"_s;
        }
        QTEST(result, "expected");
    }

    // The ambient font is a fresh object each time: a control changing it cannot change the
    // container's.
    void ambientFontIsACopy()
    {
        Container container;
        container.setAmbientFont(StdFont(u"Serif"_s, 9));
        const FontRef first = container.ambientFont();
        // Changes the object handed out, then asks again: 30 below would mean that the container
        // shares its font.
        first->setSize(30);
        QCOMPARE(container.ambientFont()->size(), 9.0);
    }
};

QTEST_MAIN(TestUserControl)
#include "tst_usercontrol.moc"
