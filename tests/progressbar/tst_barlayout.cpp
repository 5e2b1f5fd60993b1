/*
 * Checks the arithmetic behind a progress bar's painting: fill length, gradient areas, text
 * position, text passes and percent text. percentOf() feeds both the fill length and the text, and
 * its empty result for a Max of 0 turns into length 0 and an empty string. Results that are lists
 * of structs are flattened to integers, so one comparison covers their number, order and contents.
 * Nothing here needs an application object, so the test runs without one.
 */
#include "barlayout.h"

#include "errors.h"
#include "percenttext.h"

#include <QLocale>
#include <QTest>

#include <limits>
#include <optional>

using namespace Qt::StringLiterals;
using namespace qelvo::progressbar;

class TestBarLayout final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The fill length is W * Value / Max rounded half to even, measured from 0 (Min ignored).
    void filledLength_data()
    {
        QTest::addColumn<double>("extent");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("expected");
        // 295 * 50 / 100 is 147.5, a tie that goes to the even 148; in the next row 293 gives
        // 146.5, which goes to 146. Truncation would fail the first row and rounding halves up
        // would fail the second.
        QTest::newRow("147.5 rounds up to even") << 295.0 << 50 << 100 << 148;
        QTest::newRow("146.5 rounds down to even") << 293.0 << 50 << 100 << 146;
        // Measured from a Min of 20 this fill would be 0; measured from 0 it is 20.
        QTest::newRow("a fifth with Min at 20") << 100.0 << 20 << 100 << 20;
        QTest::newRow("vertical 30 of 100 over 100 rows") << 100.0 << 30 << 100 << 30;
        QTest::newRow("full") << 295.0 << 7 << 7 << 295;
        // There is no percentage of 0, so percentOf() returns an empty optional instead of
        // dividing, and filledLength() takes that as 0.
        QTest::newRow("Max 0 counts as empty") << 295.0 << 0 << 0 << 0;
    }
    void filledLength()
    {
        QFETCH(double, extent);
        QFETCH(int, value);
        QFETCH(int, max);
        // The qualified name is needed because inside the class filledLength means this slot,
        // which hides the function under test. The same holds for barAreas, textOrigin and
        // percentText.
        QTEST(qelvo::progressbar::filledLength(extent, percentOf(value, max)), "expected");
    }

    void percentOfZeroMaxIsEmpty()
    {
        QVERIFY(!percentOf(5, 0).has_value());
        QCOMPARE(percentOf(1, 3).value(), 100.0 / 3.0);
        // Computed in double: a Value far above 21474836 does not overflow the product.
        QCOMPARE(percentOf(std::numeric_limits<std::int32_t>::max(),
                           std::numeric_limits<std::int32_t>::max())
                     .value(),
                 100.0);
    }

    void roundedInt32OutOfRangeThrows()
    {
        QVERIFY_THROWS_EXCEPTION(OverflowError, (void)roundedInt32(3e9));
        // NaN compares false with everything, so a plain test for too small or too large would let
        // it through; it has to throw as well.
        QVERIFY_THROWS_EXCEPTION(OverflowError,
                                 (void)roundedInt32(std::numeric_limits<double>::quiet_NaN()));
        // -2.5 lies halfway between -3 and -2, and the even neighbour is -2.
        QCOMPARE(roundedInt32(-2.5), -2);
    }

    // Halves split at H / 2 (horizontal) or W / 2 (vertical), rounded half to even.
    void barAreas_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("filled");
        QTest::addColumn<bool>("withFill");
        QTest::addColumn<QList<int>>("expected"); // direction, l, t, r, b, from, to per area
        // 21 / 2 is 10.5, which rounds to the even 10. The halves run 0 to 10 and 10 to 21,
        // sharing an edge so that no row is left out. The first pair spans the full 295, the
        // second stops at the filled 148.
        QTest::newRow("horizontal H 21 splits at 10")
            << 1 << 295.0 << 21.0 << 148 << true
            << QList<int>{1, 0, 0, 295, 10, 0, 2,  1, 0, 10, 295, 21, 4,  6,
                          1, 0, 0, 148, 10, 8, 10, 1, 0, 10, 148, 21, 12, 14};
        // 23 / 2 is 11.5, which rounds to 12. Without a fill only the two full-width areas remain.
        QTest::newRow("horizontal H 23 splits at 12, no fill")
            << 1 << 50.0 << 23.0 << 0 << false
            << QList<int>{1, 0, 0, 50, 12, 0, 2, 1, 0, 12, 50, 23, 4, 6};
        // Here the width is split, 41 / 2 = 20.5 to 20, and the filled length limits the bottom
        // edge: the last two areas end at row 30 instead of 100.
        QTest::newRow("vertical fills rows from the top")
            << 2 << 41.0 << 100.0 << 30 << true
            << QList<int>{0, 0, 0, 20, 100, 0, 2,  0, 20, 0, 41, 100, 4,  6,
                          0, 0, 0, 20, 30,  8, 10, 0, 20, 0, 41, 30,  12, 14};
        QTest::newRow("other orientation paints nothing")
            << 3 << 295.0 << 20.0 << 148 << true << QList<int>{};
    }
    void barAreas()
    {
        QFETCH(int, orientation);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(int, filled);
        QFETCH(bool, withFill);
        QFETCH(QList<int>, expected);
        const BarAreas result =
            qelvo::progressbar::barAreas(orientation, width, height, filled, withFill);
        QList<int> flat;
        // Stopping at count makes the length of the flat list check the count too: seven numbers
        // per area, so 28 with a fill and 14 without.
        for (int i = 0; i < result.count; ++i) {
            const GradientArea &a = result.areas[static_cast<std::size_t>(i)];
            flat << a.direction << a.left << a.top << a.right << a.bottom << a.fromIndex
                 << a.toIndex;
        }
        QCOMPARE(flat, expected);
    }

    void textOrigin_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QPoint>("expected");
        // W 295, H 20, TW 100, TH 13: centre x = 147.5 - 50 - 1 = 96.5 -> 96;
        // middle y = 10 - 6.5 - 1 = 2.5 -> 2; right x = 192; bottom y = 6.
        QTest::newRow("1 top left") << 1 << QPoint(1, 0);
        // The numbers run down a column before moving right: 1 to 3 are left, 4 to 6 centre, 7 to
        // 9 right.
        QTest::newRow("2 middle left") << 2 << QPoint(1, 2);
        QTest::newRow("3 bottom left") << 3 << QPoint(1, 6);
        QTest::newRow("4 top centre") << 4 << QPoint(96, 0);
        QTest::newRow("5 middle centre") << 5 << QPoint(96, 2);
        QTest::newRow("6 bottom centre") << 6 << QPoint(96, 6);
        QTest::newRow("7 top right") << 7 << QPoint(192, 0);
        QTest::newRow("8 middle right") << 8 << QPoint(192, 2);
        QTest::newRow("9 bottom right") << 9 << QPoint(192, 6);
        // Values outside 1 to 9 give the plain origin, which differs from top left at (1, 0).
        QTest::newRow("0 origin") << 0 << QPoint(0, 0);
        QTest::newRow("10 origin") << 10 << QPoint(0, 0);
    }
    void textOrigin()
    {
        QFETCH(int, alignment);
        QTEST(qelvo::progressbar::textOrigin(alignment, 295.0, 20.0, 100.0, 13.0), "expected");
    }

    void textPassesOrder_data()
    {
        using C = TextPass::Colour;
        QTest::addColumn<int>("effect");
        QTest::addColumn<QList<int>>("expected"); // colour, dx, dy per pass
        const int e = int(C::Effect), g = int(C::Grey), t = int(C::Text);
        QTest::newRow("1 plain") << 1 << QList<int>{t, 0, 0};
        // Wherever there is text, the unshifted text pass comes last, so that painting in list
        // order puts it over the shifted copies.
        QTest::newRow("2 raised") << 2 << QList<int>{e, -1, -1, g, 1, 1, t, 0, 0};
        QTest::newRow("3 sunken, grey on the same row")
            << 3 << QList<int>{e, 1, 1, g, -1, 0, t, 0, 0};
        QTest::newRow("4 outline")
            << 4 << QList<int>{e, 1, 0, e, -1, 0, e, 0, -1, e, 0, 1, t, 0, 0};
        QTest::newRow("5 shadow") << 5 << QList<int>{e, 1, 1, t, 0, 0};
        QTest::newRow("0 no text") << 0 << QList<int>{};
        QTest::newRow("6 no text") << 6 << QList<int>{};
    }
    void textPassesOrder()
    {
        QFETCH(int, effect);
        const TextPasses passes = textPasses(effect);
        QList<int> flat;
        for (int i = 0; i < passes.count; ++i) {
            const TextPass &p = passes.passes[static_cast<std::size_t>(i)];
            flat << int(p.colour) << p.dx << p.dy;
        }
        QTEST(flat, "expected");
    }

    void checkedAddOverflows()
    {
        // The sum would be 2147483648, one more than the type holds. Signed overflow is undefined
        // in C++, so the check must come before any 32-bit addition.
        QVERIFY_THROWS_EXCEPTION(OverflowError,
                                 (void)checkedAdd(std::numeric_limits<std::int32_t>::max(), 1));
        QCOMPARE(checkedAdd(-1, 1), 0);
    }

    // Up to 15 significant digits, the locale's separator, exponent form below 0.0001.
    void percentText_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 50.0 << u"en_US"_s << u"50"_s;
        QTest::newRow("zero") << 0.0 << u"en_US"_s << u"0"_s;
        // Two digits before the separator and thirteen after it make up the 15 significant ones.
        QTest::newRow("one third") << 100.0 / 3.0 << u"en_US"_s << u"33.3333333333333"_s;
        QTest::newRow("comma locale") << 100.0 / 3.0 << u"de_DE"_s << u"33,3333333333333"_s;
        // 100 / 2000000 is 0.00005, below the 0.0001 limit, so the exponent form applies, with a
        // capital E and a two-digit exponent. The next row sits on the limit itself and stays
        // fixed.
        QTest::newRow("1 of two million") << 100.0 / 2000000.0 << u"en_US"_s << u"5E-05"_s;
        QTest::newRow("0.0001 stays fixed") << 0.0001 << u"en_US"_s << u"0.0001"_s;
        // The locale's separator also applies to the mantissa.
        QTest::newRow("mantissa in exponent form") << 1.5e-5 << u"de_DE"_s << u"1,5E-05"_s;
        QTest::newRow("no trailing zeros") << 12.5 << u"en_US"_s << u"12.5"_s;
    }
    void percentText()
    {
        QFETCH(double, percent);
        QFETCH(QString, locale);
        QTEST(qelvo::progressbar::percentText(percent, QLocale(locale)), "expected");
    }

    void percentTextEmpty() { QCOMPARE(qelvo::progressbar::percentText(std::nullopt), QString()); }
};

QTEST_APPLESS_MAIN(TestBarLayout)
#include "tst_barlayout.moc"
