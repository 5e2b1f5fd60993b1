/*
 * Checks the colour arithmetic behind the gradients against fixed values. Qt Test pairs a test
 * with the function of the same name plus "_data" and runs it once for each row built there;
 * QFETCH reads the row's columns by name. GradientLine is compared with hand-written runs, and
 * also serves as the reference for the forms that write into a caller's buffer. The tests share no
 * state, so they can run alone or in any order.
 */
#include "colourmath.h"
#include "errors.h"

#include <QTest>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

using namespace qelvo::progressbar;

namespace {

// Packs red into bits 0-7, green into 8-15 and blue into 16-23, so rgb(0x56, 0x34, 0x12) is
// 0x123456. Nothing is masked: an argument above 255 would carry into the next channel.
constexpr std::int32_t rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

// A colour value given as its 32 bits (0x80ABCDEF has bit 31 set, so it is negative).
constexpr std::int32_t bits(std::uint32_t value)
{
    return static_cast<std::int32_t>(value);
}

enum Channel { Red, Green, Blue };

// An index other than Red or Green reads Blue, so callers must stay within Channel's values.
std::uint8_t channelOf(const BgrPixel &pixel, int channel)
{
    return channel == Red ? pixel.Red : channel == Green ? pixel.Green : pixel.Blue;
}

// Fills the three channels with `others`, then overwrites the chosen one. The conditional yields
// the member itself, not a copy, which is why it can be assigned to.
BgrPixel withChannel(int channel, int value, int others)
{
    BgrPixel pixel{static_cast<std::uint8_t>(others), static_cast<std::uint8_t>(others),
                   static_cast<std::uint8_t>(others)};
    const auto v = static_cast<std::uint8_t>(value);
    (channel == Red ? pixel.Red : channel == Green ? pixel.Green : pixel.Blue) = v;
    return pixel;
}

} // namespace

class TestColourMath final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The channel routines read bits 0-7, 8-15 and 16-23 whatever bits 24-31 hold.
    void channels_data()
    {
        QTest::addColumn<std::int32_t>("colour");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::newRow("ordinary") << rgb(0x56, 0x34, 0x12) << 0x56 << 0x34 << 0x12;
        QTest::newRow("white") << rgb(255, 255, 255) << 255 << 255 << 255;
        QTest::newRow("bits 24-30 set") << bits(0x7F123456u) << 0x56 << 0x34 << 0x12;
        QTest::newRow("negative") << bits(0x80ABCDEFu) << 0xEF << 0xCD << 0xAB;
        QTest::newRow("system colour reference") << bits(0x80000005u) << 5 << 0 << 0;
        QTest::newRow("minus one") << -1 << 255 << 255 << 255;
    }
    void channels()
    {
        QFETCH(std::int32_t, colour);
        QTEST(GetRed(colour), "red");
        QTEST(GetGreen(colour), "green");
        QTEST(GetBlue(colour), "blue");
    }

    void safeDivide_data()
    {
        QTest::addColumn<std::int32_t>("numerator");
        QTest::addColumn<std::int32_t>("denominator");
        QTest::addColumn<float>("expected");
        QTest::newRow("zero numerator") << 0 << 5 << 0.0f;
        QTest::newRow("zero denominator") << 5 << 0 << 0.0f;
        QTest::newRow("one third to single precision") << 1 << 3 << 0.33333334f;
        QTest::newRow("negative") << -1 << 4 << -0.25f;
        QTest::newRow("exact half") << 1 << 2 << 0.5f;
        // The quotient 2^31 does not fit the 32-bit integer type, so it cannot come from an
        // integer division. As a power of two it is exact in a float.
        QTest::newRow("extreme quotient")
            << std::numeric_limits<std::int32_t>::min() << -1 << 2147483648.0f;
    }
    void safeDivide()
    {
        QFETCH(std::int32_t, numerator);
        QFETCH(std::int32_t, denominator);
        QFETCH(float, expected);
        // Bit-exact: QCOMPARE on floats would forgive the last bits that matter here.
        QCOMPARE(std::bit_cast<std::uint32_t>(SafeDivide(numerator, denominator)),
                 std::bit_cast<std::uint32_t>(expected));
    }

    // Each case runs on every channel in turn while the two others stay constant.
    void gradientLine_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<std::int32_t>("count");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("expected");
        struct Case
        {
            const char *name;
            std::int32_t count;
            int from;
            int to;
            QList<int> expected;
        };
        // A run has count + 1 pixels, both ends included, and pixel i is from + (to - from) * i /
        // count, rounded. For 10 to 20 over 4 the exact values are 10, 12.5, 15, 17.5 and 20; ties
        // go to the even neighbour, giving 12 and 18.
        const Case cases[] = {
            {"count 0 is start", 0, 77, 200, {77}},
            {"0 to 1 over 2, half rounds to even", 2, 0, 1, {0, 0, 1}},
            {"10 to 20 over 4", 4, 10, 20, {10, 12, 15, 18, 20}},
            {"255 to 0 over 3", 3, 255, 0, {255, 170, 85, 0}},
            {"0 to 255 over 7", 7, 0, 255, {0, 36, 73, 109, 146, 182, 219, 255}},
            {"constant", 3, 9, 9, {9, 9, 9, 9}},
        };
        const char *channelNames[] = {"red", "green", "blue"};
        for (int channel : {Red, Green, Blue}) {
            for (const Case &c : cases) {
                QTest::addRow("%s / %s", c.name, channelNames[channel])
                    << channel << c.count << c.from << c.to << c.expected;
            }
        }
    }
    void gradientLine()
    {
        QFETCH(int, channel);
        QFETCH(std::int32_t, count);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, expected);
        // Held equal at both ends, so a channel that picks up its neighbour's change moves away
        // from 123.
        constexpr int other = 123;
        const std::vector<BgrPixel> run =
            GradientLine(count, withChannel(channel, from, other), withChannel(channel, to, other));
        QList<int> actual;
        for (const BgrPixel &pixel : run) {
            actual << channelOf(pixel, channel);
            for (int c : {Red, Green, Blue}) {
                if (c != channel)
                    QCOMPARE(channelOf(pixel, c), other);
            }
        }
        QCOMPARE(actual, expected);
    }

    // The allocation-free form gives the same pixels for any window of the run.
    void gradientLineWindow()
    {
        const BgrPixel start{3, 250, 17};
        const BgrPixel end{200, 1, 90};
        const std::int32_t count = 1001;
        const std::vector<BgrPixel> whole = GradientLine(count, start, end);
        std::vector<BgrPixel> window(300);
        // The window is half-open: pixels 702 to 1001 of the 1002 in the run, which fill the 300
        // places exactly and include the end colour. Pixel 702 goes to window[0].
        gradientLineInto(count, start, end, 702, 1002, window.data());
        QVERIFY(std::equal(window.begin(), window.end(), whole.begin() + 702));
    }

    // The per-channel form, with its search for runs of equal values, gives exactly the bytes
    // of GradientLine's channel, for slow and fast changes and any window.
    void gradientChannelMatchesGradientLine_data()
    {
        QTest::addColumn<std::int32_t>("count");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
        QTest::newRow("7") << 7;
        QTest::newRow("255") << 255;
        QTest::newRow("256") << 256;
        QTest::newRow("509") << 509;
        QTest::newRow("1080") << 1080;
        QTest::newRow("1920") << 1920;
        QTest::newRow("65535") << 65535;
        QTest::newRow("1000003") << 1'000'003;
    }
    void gradientChannelMatchesGradientLine()
    {
        QFETCH(std::int32_t, count);
        // Close values give long stretches of equal pixels, while distant ones over a small count
        // jump many levels per pixel. The clusters lie at the ends and the middle of the byte
        // range.
        const int values[] = {0, 1, 2, 3, 100, 127, 128, 129, 200, 253, 254, 255};
        const std::int64_t pixels = std::int64_t{count} + 1;
        std::vector<BgrPixel> out(static_cast<std::size_t>(pixels));
        for (int from : values) {
            for (int to : values) {
                // Only the 1000003 row passes this limit. Six of the twelve values are even, so it
                // runs 36 pairs instead of 144.
                if (count > 100'000 && (from % 2 != 0 || to % 2 != 0))
                    continue; // keep the long runs few
                BgrPixel start{};
                BgrPixel end{};
                start.Green = static_cast<std::uint8_t>(from);
                end.Green = static_cast<std::uint8_t>(to);
                const std::vector<BgrPixel> expected = GradientLine(count, start, end);
                // The second window starts inside the run, except for count 1, where 2 / 3 is 0
                // and both passes cover the whole run.
                for (const std::int64_t first : {std::int64_t{0}, pixels / 3}) {
                    // Removes the previous pass's output, which could hide a pixel left unwritten,
                    // and gives Blue and Red a known value.
                    std::fill(out.begin(), out.end(), BgrPixel{7, 7, 7});
                    // The target is the first Green byte and the stride one whole pixel, so writes
                    // step from Green to Green. A wrong stride would disturb the 7s in Blue and
                    // Red.
                    gradientChannelInto(count, start.Green, end.Green, first, pixels,
                                        &out.front().Green, sizeof(BgrPixel));
                    for (std::int64_t i = first; i < pixels; ++i) {
                        const BgrPixel &got = out[static_cast<std::size_t>(i - first)];
                        if (got.Green != expected[static_cast<std::size_t>(i)].Green ||
                            got.Blue != 7 || got.Red != 7)
                            QFAIL(
                                qPrintable(QStringLiteral("%1 -> %2, pixel %3: %4, expected %5")
                                               .arg(from)
                                               .arg(to)
                                               .arg(i)
                                               .arg(got.Green)
                                               .arg(expected[static_cast<std::size_t>(i)].Green)));
                    }
                }
            }
        }
    }

    void gradientLineNegativeCount()
    {
        QVERIFY_THROWS_EXCEPTION(RangeError, (void)GradientLine(-1, {}, {}));
        BgrPixel out{};
        // The window is empty here, so the count must be rejected even when there is nothing to
        // write.
        QVERIFY_THROWS_EXCEPTION(RangeError, gradientLineInto(-1, {}, {}, 0, 0, &out));
        QVERIFY_THROWS_EXCEPTION(RangeError, gradientChannelInto(-1, 0, 0, 0, 0, &out.Red, 3));
    }

    // Every 16-bit channel value keeps its 16 bits in the signed field.
    void toColour16WholeRange()
    {
        for (std::int32_t v = 0; v <= 65535; ++v) {
            const std::int16_t field = ToColour16(v);
            if (static_cast<std::uint16_t>(field) != v || (v < 32768) != (field >= 0))
                QFAIL(qPrintable(QStringLiteral("ToColour16(%1) = %2").arg(v).arg(field)));
        }
        QCOMPARE(ToColour16(65280), std::int16_t{-256});
    }

    void toColour16Overflow_data()
    {
        QTest::addColumn<std::int32_t>("value");
        // 98304 - 65536 = 32768, one more than the signed field holds, so even the wrap that turns
        // 65280 into -256 does not bring it into range. The next row is one below the field's
        // minimum.
        QTest::newRow("above the signed field") << 98304;
        QTest::newRow("below the signed field") << -32769;
        QTest::newRow("largest int") << std::numeric_limits<std::int32_t>::max();
    }
    void toColour16Overflow()
    {
        QFETCH(std::int32_t, value);
        QVERIFY_THROWS_EXCEPTION(OverflowError, (void)ToColour16(value));
    }

    // The expected greys agree with a rounded third of the channel sum, where green and blue are
    // rounded quotients that still contain the lower channels. For rgb(129, 1, 0) green is 385 /
    // 256 = 1.504, rounded to 2, and 131 / 3 gives 44. For rgb(128, 2, 0) green is exactly 2.5 and
    // ties to 2, so 130 / 3 gives 43; a green of 3 would give 44.
    void greyColour_data()
    {
        QTest::addColumn<std::int32_t>("colour");
        QTest::addColumn<int>("grey");
        QTest::newRow("black") << rgb(0, 0, 0) << 0;
        // Green and blue both round up to 256, and (255 + 256 + 256) / 3 = 255.67 rounds to 256,
        // which does not fit a channel without the cap.
        QTest::newRow("white stays white (256 capped)") << rgb(255, 255, 255) << 255;
        QTest::newRow("red above 128 lifts green") << rgb(129, 1, 0) << 44;
        QTest::newRow("green 2.5 ties to even") << rgb(128, 2, 0) << 43;
        QTest::newRow("gold background") << rgb(248, 246, 242) << 246;
        QTest::newRow("gold fill") << rgb(203, 166, 57) << 143;
        QTest::newRow("green 128") << rgb(0, 128, 0) << 43;
        // 2^24 / 65536 is 256, and a third of that rounds to 85. Unlike the channel routines, this
        // one does not ignore bit 24.
        QTest::newRow("bit 24 counts as blue 256") << bits(0x01000000u) << 85;
        QTest::newRow("negative: minus one") << -1 << 0;
        QTest::newRow("negative: bit 31 and white") << bits(0x80FFFFFFu) << 0;
        QTest::newRow("negative: smallest") << std::numeric_limits<std::int32_t>::min() << 0;
    }
    void greyColour()
    {
        QFETCH(std::int32_t, colour);
        QFETCH(int, grey);
        QCOMPARE(GreyColour(colour), rgb(grey, grey, grey));
    }

    // The amount is added to each channel, the absolute value is taken, and the result is capped
    // at 255. By 180, the channels 0, 100 and 200 become 180, 280 and 380, hence 180, 255, 255. By
    // -30, red 10 becomes -20 and then 20.
    void shiftColour_data()
    {
        QTest::addColumn<std::int32_t>("colour");
        QTest::addColumn<std::int32_t>("amount");
        QTest::addColumn<std::int32_t>("expected");
        QTest::newRow("by 180") << rgb(0, 100, 200) << 180 << rgb(180, 255, 255);
        QTest::newRow("by 50") << rgb(0, 100, 200) << 50 << rgb(50, 150, 250);
        QTest::newRow("by 80") << rgb(0, 100, 200) << 80 << rgb(80, 180, 255);
        QTest::newRow("below zero turns back up") << rgb(10, 40, 30) << -30 << rgb(20, 10, 0);
        QTest::newRow("white stays white") << rgb(255, 255, 255) << 180 << rgb(255, 255, 255);
        QTest::newRow("bits 24-31 ignored by blue") << bits(0x7F0000C8u) << 10 << rgb(210, 10, 10);
        // Red and green take the sign of a negative colour value, then the absolute value.
        QTest::newRow("negative: minus one") << -1 << 0 << rgb(1, 1, 255);
        // The absolute value comes after the addition: red and green go from -1 to 49, not from 1
        // to 51. Blue starts at 255 and stays capped.
        QTest::newRow("negative: shifted") << -1 << 50 << rgb(49, 49, 255);
    }
    void shiftColour()
    {
        QFETCH(std::int32_t, colour);
        QFETCH(std::int32_t, amount);
        QTEST(ShiftColour(colour, amount), "expected");
    }

    void shiftColourOverflow_data()
    {
        QTest::addColumn<std::int32_t>("colour");
        QTest::addColumn<std::int32_t>("amount");
        // The two rows fail at different steps. Here the sum 1 + 2147483647 is too large; in the
        // next row the sum fits, but its absolute value 2147483648 does not.
        QTest::newRow("sum above 32 bits")
            << rgb(1, 0, 0) << std::numeric_limits<std::int32_t>::max();
        QTest::newRow("absolute value of the smallest int")
            << rgb(0, 0, 0) << std::numeric_limits<std::int32_t>::min();
    }
    void shiftColourOverflow()
    {
        QFETCH(std::int32_t, colour);
        QFETCH(std::int32_t, amount);
        QVERIFY_THROWS_EXCEPTION(OverflowError, (void)ShiftColour(colour, amount));
    }
};

QTEST_APPLESS_MAIN(TestColourMath)
#include "tst_colourmath.moc"
