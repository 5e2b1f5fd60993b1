#include "progressbar/progressbar.h"

#include "platform/control/container.h"
#include "platform/control/gdi.h"
#include "platform/control/jsonpropertybag.h"
#include "progressbar/colourmath.h"

#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using platform::Container;
using progressbar::ProgressBar;

namespace {

// Never drawn by a theme: shows where the surface was only cleared.
constexpr std::int32_t clearColour = 0x00FF00FF;
constexpr std::int32_t textColour = 0x00FF0000;   // blue
constexpr std::int32_t effectColour = 0x0000C800; // green

constexpr std::int32_t rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

std::int32_t pixelColour(const QImage &image, int x, int y)
{
    return platform::colourValueFromRgb(image.pixel(x, y));
}

// The system gradient fill at offset k of d pixels from c1 to c2: each channel enters as
// c * 256, interpolates as (C1 * (d - k) + C2 * k) / d truncated, and its high byte is drawn.
std::int32_t gradientAt(std::int32_t c1, std::int32_t c2, int k, int d)
{
    auto channel = [&](int shift) {
        const qint64 a = ((c1 >> shift) & 0xFF) * 256;
        const qint64 b = ((c2 >> shift) & 0xFF) * 256;
        return static_cast<int>(((a * (d - k) + b * k) / d) >> 8);
    };
    return rgb(channel(0), channel(8), channel(16));
}

// Theme 1 (gold) as written in its palette: red, green, blue per even index.
const std::int32_t gold[9] = {rgb(0xF8, 0xF6, 0xF2), rgb(0xE9, 0xE3, 0xD3), rgb(0xE2, 0xD7, 0xB6),
                              rgb(0xEF, 0xE9, 0xD7), rgb(0xFB, 0xF4, 0xDF), rgb(0xEF, 0xD5, 0x85),
                              rgb(0xCB, 0xA6, 0x39), rgb(0xED, 0xE0, 0xBB), rgb(0xCC, 0xA8, 0x3E)};
std::int32_t goldAt(int index)
{
    return gold[index / 2];
}

// The pixels where `image` differs from `base`.
QList<QPoint> difference(const QImage &image, const QImage &base)
{
    QList<QPoint> points;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != base.pixel(x, y))
                points << QPoint(x, y);
    return points;
}

} // namespace

class TestProgressBarRender final : public QObject
{
    Q_OBJECT

private:
    // A bar set up as new, then sized and given plain square corners and no text; the caller
    // changes more and the last setter redraws.
    std::unique_ptr<ProgressBar> makeBar(int width, int height)
    {
        auto bar = std::make_unique<ProgressBar>();
        bar->resize(width, height);
        m_container.initNew(*bar);
        bar->setRoundedValue(0);
        bar->setTextStyle(0);
        return bar;
    }

    // A bar for text pixels: no background, hard-edged glyphs, a large font.
    std::unique_ptr<ProgressBar> makeTextBar()
    {
        auto bar = makeBar(200, 60);
        bar->setTextAntialiasing(false);
        bar->setOrientations(0);
        bar->setTextFont(std::make_shared<platform::StdFont>(u"DejaVu Sans"_s, 14));
        bar->setTextForeColor(textColour);
        bar->setTextEffectColor(effectColour);
        bar->setText(u"Hg8%"_s);
        bar->setTextStyle(3);
        return bar;
    }

private Q_SLOTS:
    void initTestCase() { m_container.setBackColor(clearColour); }

    // A horizontal bar is two halves split at row H / 2 rounded half to even: each half runs
    // its own gradient, [0] -> [2] above and [4] -> [6] below.
    void halfSplitRow_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("split");
        QTest::newRow("H 21 splits at 10") << 21 << 10;
        QTest::newRow("H 23 splits at 12") << 23 << 12;
        QTest::newRow("H 20 splits at 10") << 20 << 10;
    }
    void halfSplitRow()
    {
        QFETCH(int, height);
        QFETCH(int, split);
        auto bar = makeBar(60, height);
        bar->setValue(0); // no fill
        const QImage &image = bar->surface();
        // Rows 1 to H - 3 lie inside the border (rows 0 and H - 2); row H - 1 is outside it.
        for (int y = 1; y < height - 2; ++y) {
            const std::int32_t expected =
                y < split ? gradientAt(goldAt(0), goldAt(2), y, split)
                          : gradientAt(goldAt(4), goldAt(6), y - split, height - split);
            QCOMPARE(pixelColour(image, 30, y), expected);
        }
        QCOMPARE(pixelColour(image, 30, split), goldAt(4));
    }

    // The fill reaches W * Value / Max rounded half to even, from 0 whatever Min is.
    void fillEdge_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("filled");
        QTest::newRow("295: 147.5 -> 148") << 295 << 0 << 50 << 148;
        QTest::newRow("293: 146.5 -> 146") << 293 << 0 << 50 << 146;
        QTest::newRow("Min 20, Value 20 fills a fifth") << 100 << 20 << 20 << 20;
        QTest::newRow("Value 0 has no fill") << 100 << 0 << 0 << 0;
    }
    void fillEdge()
    {
        QFETCH(int, width);
        QFETCH(int, min);
        QFETCH(int, value);
        QFETCH(int, filled);
        auto bar = makeBar(width, 20);
        bar->setMin(min);
        bar->setValue(value);
        const QImage &image = bar->surface();
        for (int y = 1; y < 18; ++y) {
            const bool upper = y < 10;
            const int k = upper ? y : y - 10;
            const std::int32_t fill = upper ? gradientAt(goldAt(8), goldAt(10), k, 10)
                                            : gradientAt(goldAt(12), goldAt(14), k, 10);
            const std::int32_t back = upper ? gradientAt(goldAt(0), goldAt(2), k, 10)
                                            : gradientAt(goldAt(4), goldAt(6), k, 10);
            if (filled > 1)
                QCOMPARE(pixelColour(image, filled - 1, y), fill);
            QCOMPARE(pixelColour(image, std::max(filled, 1), y), back);
        }
    }

    // A vertical bar fills rows from the top; its halves are the left and right ones, each a
    // left-to-right gradient.
    void verticalFillRows()
    {
        auto bar = makeBar(40, 100);
        bar->setOrientations(2);
        bar->setValue(30);
        const QImage &image = bar->surface();
        for (int y = 1; y < 98; ++y) {
            const bool filled = y < 30;
            QCOMPARE(pixelColour(image, 5, y), filled ? gradientAt(goldAt(8), goldAt(10), 5, 20)
                                                      : gradientAt(goldAt(0), goldAt(2), 5, 20));
            QCOMPARE(pixelColour(image, 30, y), filled ? gradientAt(goldAt(12), goldAt(14), 10, 20)
                                                       : gradientAt(goldAt(4), goldAt(6), 10, 20));
        }
    }

    // Theme 10 derives the background from colour 2 and fill and border from colour 1.
    void customTheme()
    {
        auto bar = makeBar(60, 20);
        bar->setPBSCustomeColor2(rgb(0, 100, 200));
        bar->setPBSCustomeColor1(rgb(10, 0, 255));
        bar->setTheme(10);
        const auto &t = bar->ThemeColors();
        const std::int32_t expected[17] = {
            rgb(180, 255, 255), rgb(180, 255, 255), rgb(50, 150, 250), rgb(50, 150, 250),
            rgb(0, 100, 200),   rgb(0, 100, 200),   rgb(80, 180, 255), rgb(80, 180, 255),
            rgb(190, 180, 255), rgb(190, 180, 255), rgb(60, 50, 255),  rgb(60, 50, 255),
            rgb(10, 0, 255),    rgb(10, 0, 255),    rgb(90, 80, 255),  rgb(90, 80, 255),
            rgb(10, 0, 255)};
        for (int i = 0; i < 17; ++i)
            QCOMPARE(t[static_cast<std::size_t>(i)], expected[i]);
        QCOMPARE(pixelColour(bar->surface(), 50, 10), rgb(0, 100, 200)); // lower half, first row
        QCOMPARE(pixelColour(bar->surface(), 50, 0), rgb(10, 0, 255));   // border
    }

    // A theme outside 1 to 10 keeps what the previous redraw loaded.
    void unknownThemeKeepsTable()
    {
        auto bar = makeBar(60, 20);
        bar->setTheme(3);
        const auto theme3 = bar->ThemeColors();
        bar->setTheme(11);
        QCOMPARE(bar->ThemeColors(), theme3);
        QCOMPARE(theme3[16], rgb(0x3E, 0xCC, 0x4A));
    }

    // Disabled, every entry is replaced by its grey, and the border is drawn in it.
    void greyedTable()
    {
        auto bar = makeBar(60, 20);
        bar->setBarEnabled(false);
        const auto &t = bar->ThemeColors();
        QCOMPARE(t[0], rgb(246, 246, 246)); // (248, 246, 242)
        QCOMPARE(t[1], rgb(246, 246, 246));
        QCOMPARE(t[12], rgb(143, 143, 143)); // (203, 166, 57)
        for (int i = 0; i < 17; ++i)
            QCOMPARE(t[static_cast<std::size_t>(i)], progressbar::GreyColour(goldAt(i & ~1)));
        QCOMPARE(pixelColour(bar->surface(), 30, 0), progressbar::GreyColour(goldAt(16)));
        bar->setBarEnabled(true);
        QCOMPARE(bar->ThemeColors()[12], goldAt(12));
    }

    // The border covers columns 0 to W - 2 and rows 0 to H - 2, exactly the window region's
    // edge; RoundedValue rounds both.
    void borderPixels()
    {
        auto bar = makeBar(50, 20);
        const QImage &image = bar->surface();
        const std::int32_t border = goldAt(16);
        for (int y = 0; y <= 18; ++y) {
            QCOMPARE(pixelColour(image, 0, y), border);
            QCOMPARE(pixelColour(image, 48, y), border);
            QVERIFY(pixelColour(image, 49, y) != border);
        }
        for (int x = 0; x <= 48; ++x) {
            QCOMPARE(pixelColour(image, x, 0), border);
            QCOMPARE(pixelColour(image, x, 18), border);
        }
        QCOMPARE(bar->mask(), QRegion(0, 0, 49, 19));

        bar->setRoundedValue(8);
        QVERIFY(pixelColour(image, 0, 0) != border);
        QCOMPARE(pixelColour(image, 25, 0), border);
        QVERIFY(!bar->mask().contains(QPoint(0, 0)));
        QVERIFY(bar->mask().contains(QPoint(25, 0)));
    }

    // Each effect prints the same glyphs at its offsets: effect colour copies first, the fixed
    // grey (128, 128, 128) of the relief effects, and the text colour on top. Disabled, the
    // text and effect colours are greyed but the relief grey is not.
    void textEffectOffsets_data()
    {
        QTest::addColumn<int>("effect");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QList<int>>("passes"); // colour (0 effect, 1 grey, 2 text), dx, dy
        QTest::newRow("1 plain") << 1 << true << QList<int>{2, 0, 0};
        QTest::newRow("2 raised") << 2 << true << QList<int>{0, -1, -1, 1, 1, 1, 2, 0, 0};
        QTest::newRow("3 sunken") << 3 << true << QList<int>{0, 1, 1, 1, -1, 0, 2, 0, 0};
        QTest::newRow("4 outline")
            << 4 << true << QList<int>{0, 1, 0, 0, -1, 0, 0, 0, -1, 0, 0, 1, 2, 0, 0};
        QTest::newRow("5 shadow") << 5 << true << QList<int>{0, 1, 1, 2, 0, 0};
        QTest::newRow("2 raised, disabled")
            << 2 << false << QList<int>{0, -1, -1, 1, 1, 1, 2, 0, 0};
        QTest::newRow("5 shadow, disabled") << 5 << false << QList<int>{0, 1, 1, 2, 0, 0};
        QTest::newRow("6 draws nothing") << 6 << true << QList<int>{};
    }
    void textEffectOffsets()
    {
        QFETCH(int, effect);
        QFETCH(bool, enabled);
        QFETCH(QList<int>, passes);
        auto bar = makeTextBar();
        bar->setBarEnabled(enabled);
        bar->setTextEffect(0);
        const QImage base = bar->surface().copy();
        bar->setTextEffect(1);
        const QList<QPoint> glyph = difference(bar->surface(), base);
        QVERIFY(glyph.size() > 20);

        const std::int32_t colours[3] = {
            enabled ? effectColour : progressbar::GreyColour(effectColour), rgb(128, 128, 128),
            enabled ? textColour : progressbar::GreyColour(textColour)};
        QImage expected = base.copy();
        for (qsizetype p = 0; p < passes.size(); p += 3) {
            const QRgb colour = platform::rgbFromColourValue(colours[passes[p]]);
            for (const QPoint &point : glyph)
                expected.setPixel(point + QPoint(passes[p + 1], passes[p + 2]), colour);
        }
        bar->setTextEffect(effect);
        QCOMPARE(difference(bar->surface(), expected), QList<QPoint>{});
    }

    // The text's top-left corner goes where the alignment's formula puts it, rounded half to
    // even, using the measured text size.
    void textAlignment_data()
    {
        QTest::addColumn<int>("alignment");
        for (int a = 1; a <= 10; ++a)
            QTest::addRow("alignment %d", a) << a;
    }
    void textAlignment()
    {
        QFETCH(int, alignment);
        auto bar = makeTextBar();
        bar->setTextEffect(0);
        const QImage base = bar->surface().copy();
        bar->setTextEffect(1);
        bar->setTextAlignment(0);
        const QList<QPoint> atOrigin = difference(bar->surface(), base);
        bar->setTextAlignment(alignment);

        const double w = 200, h = 60, tw = bar->TextWidth(bar->Text()),
                     th = bar->TextHeight(bar->Text());
        const int column = (alignment - 1) / 3, row = (alignment - 1) % 3;
        QPoint shift;
        if (alignment <= 9) {
            shift.setX(int(std::nearbyint(column == 0   ? 1
                                          : column == 1 ? w / 2 - tw / 2 - 1
                                                        : w - tw - 3)));
            shift.setY(int(std::nearbyint(row == 0   ? 0
                                          : row == 1 ? h / 2 - th / 2 - 1
                                                     : h - th - 1)));
        }
        QList<QPoint> expected;
        for (const QPoint &p : atOrigin)
            if (QRect(0, 0, 200, 60).contains(p + shift))
                expected << p + shift;
        std::sort(expected.begin(), expected.end(), [](QPoint a, QPoint b) {
            return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
        });
        QCOMPARE(difference(bar->surface(), base), expected);
    }

    // TextStyle 2 prints the percentage with the locale's separator; 1 prints Value.
    void textStyles_data()
    {
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("sameAsText");
        QTest::newRow("1 of 3") << QJsonObject{{u"Value"_s, 1}, {u"Max"_s, 3}, {u"TextStyle"_s, 2}}
                                << u"en_US"_s << u"33.3333333333333%"_s;
        QTest::newRow("1 of 3, German")
            << QJsonObject{{u"Value"_s, 1}, {u"Max"_s, 3}, {u"TextStyle"_s, 2}} << u"de_DE"_s
            << u"33,3333333333333%"_s;
        QTest::newRow("1 of two million")
            << QJsonObject{{u"Value"_s, 1}, {u"Max"_s, 2000000}, {u"TextStyle"_s, 2}} << u"en_US"_s
            << u"5E-05%"_s;
        QTest::newRow("Max unreadable: % alone")
            << QJsonObject{{u"Max"_s, u"x"_s}, {u"TextStyle"_s, 2}} << u"en_US"_s << u"%"_s;
        QTest::newRow("the value")
            << QJsonObject{{u"Value"_s, 42}, {u"TextStyle"_s, 1}} << u"en_US"_s << u"42"_s;
    }
    void textStyles()
    {
        QFETCH(QJsonObject, stored);
        QFETCH(QString, locale);
        QFETCH(QString, sameAsText);
        ProgressBar bar, reference;
        for (ProgressBar *b : {&bar, &reference}) {
            b->setLocale(QLocale(locale));
            b->setTextAntialiasing(false);
        }
        platform::JsonPropertyBag bag(stored);
        m_container.restore(bar, bag);
        QJsonObject asText = stored;
        asText.insert(u"TextStyle"_s, 3);
        asText.insert(u"Text"_s, sameAsText);
        platform::JsonPropertyBag textBag(asText);
        m_container.restore(reference, textBag);
        QCOMPARE(bar.surface(), reference.surface());
        reference.setText(sameAsText + u'0');
        QVERIFY(bar.surface() != reference.surface());
    }

    // At ratio R the bar is drawn on a surface of ceil(W * R) x ceil(H * R) pixels with the
    // same arithmetic on that size: the fill ends at the scaled width times Value / Max rounded
    // half to even (at 2, 590 * 50 % = 295, not the 296 of a doubled 1x picture), the halves
    // split at the scaled height / 2 rounded, and the border is R rounded pixels wide.
    void scaledGeometry_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("surface");
        QTest::addColumn<int>("filled");
        QTest::addColumn<int>("split");
        QTest::addColumn<int>("border");
        QTest::newRow("2: 590 x 40, fill 295") << 2.0 << 295 << QSize(590, 40) << 295 << 20 << 2;
        QTest::newRow("1.5: 442.5 -> 443, fill 221.5 -> 222")
            << 1.5 << 295 << QSize(443, 30) << 222 << 15 << 2;
        QTest::newRow("1.25: 366.25 -> 367, fill 183.5 -> 184, split 12.5 -> 12")
            << 1.25 << 293 << QSize(367, 25) << 184 << 12 << 1;
    }
    void scaledGeometry()
    {
        QFETCH(double, ratio);
        QFETCH(int, width);
        QFETCH(QSize, surface);
        QFETCH(int, filled);
        QFETCH(int, split);
        QFETCH(int, border);
        auto bar = makeBar(width, 20);
        bar->setFixedPixelRatio(ratio);
        bar->setValue(50);
        const QImage &image = bar->surface();
        QCOMPARE(image.size(), surface);
        const int h = surface.height();
        for (int y = border; y < h - 1 - border; ++y) {
            const bool upper = y < split;
            const int k = upper ? y : y - split;
            const int d = upper ? split : h - split;
            QCOMPARE(pixelColour(image, filled - 1, y),
                     upper ? gradientAt(goldAt(8), goldAt(10), k, d)
                           : gradientAt(goldAt(12), goldAt(14), k, d));
            QCOMPARE(pixelColour(image, filled, y), upper ? gradientAt(goldAt(0), goldAt(2), k, d)
                                                          : gradientAt(goldAt(4), goldAt(6), k, d));
        }
        // The border: `border` columns at each side, then the last column is outside it.
        const int right = surface.width() - 2;
        for (int i = 0; i < border; ++i) {
            QCOMPARE(pixelColour(image, i, h / 2), goldAt(16));
            QCOMPARE(pixelColour(image, right - i, h / 2), goldAt(16));
            QCOMPARE(pixelColour(image, filled, i), goldAt(16));
        }
        QVERIFY(pixelColour(image, border, h / 2) != goldAt(16));
        QVERIFY(pixelColour(image, right - border, h / 2) != goldAt(16));
    }

    // At a fractional ratio every surface pixel inside the rounded window is painted by a
    // gradient or the border: no row or column is left at the clear colour between the halves,
    // between fill and background, or at the edges; and the window region lets every one of
    // them through.
    void noSeams_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("orientation");
        QTest::newRow("1.5 horizontal") << 1.5 << 1;
        QTest::newRow("1.5 vertical") << 1.5 << 2;
        QTest::newRow("1.25 horizontal") << 1.25 << 1;
        QTest::newRow("1.75 vertical") << 1.75 << 2;
    }
    void noSeams()
    {
        QFETCH(double, ratio);
        QFETCH(int, orientation);
        auto bar = makeBar(orientation == 1 ? 151 : 23, orientation == 1 ? 21 : 97);
        bar->setFixedPixelRatio(ratio);
        bar->setRoundedValue(7);
        bar->setOrientations(orientation);
        bar->setValue(37);
        const QImage &image = bar->surface();
        const QRegion inside = platform::gdi::CreateRoundRectRgn(
            0, 0, image.width(), image.height(), int(std::nearbyint(7 * ratio)),
            int(std::nearbyint(7 * ratio)));
        QVERIFY(!inside.isEmpty());
        const QRegion window = bar->mask();
        for (const QRect &rect : inside) {
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    QVERIFY2(pixelColour(image, x, y) != clearColour,
                             qPrintable(u"seam at %1, %2"_s.arg(x).arg(y)));
                    QVERIFY(window.contains(QPoint(int(x / ratio), int(y / ratio))));
                }
            }
        }
    }

    // At ratio 2 the text is drawn with the font at twice the pixels, not a 1x picture doubled:
    // its edges fall on odd pixels too, so some 2 x 2 blocks of the glyphs are not uniform,
    // and it stands about twice as tall as at ratio 1.
    void textAtRatioTwo()
    {
        auto measure = [this](double ratio, QImage *picture) {
            auto bar = makeTextBar();
            bar->setFixedPixelRatio(ratio);
            bar->setTextEffect(0);
            const QImage base = bar->surface().copy();
            bar->setTextEffect(1);
            *picture = bar->surface().copy();
            return difference(*picture, base);
        };
        QImage once, twice;
        const QList<QPoint> glyphs1 = measure(1.0, &once);
        const QList<QPoint> glyphs2 = measure(2.0, &twice);
        QVERIFY(glyphs1.size() > 20);
        QCOMPARE(twice.size(), QSize(400, 120));

        int mixedBlocks = 0;
        for (int y = 0; y + 1 < twice.height(); y += 2) {
            for (int x = 0; x + 1 < twice.width(); x += 2) {
                const QRgb p = twice.pixel(x, y);
                if (twice.pixel(x + 1, y) != p || twice.pixel(x, y + 1) != p ||
                    twice.pixel(x + 1, y + 1) != p)
                    ++mixedBlocks;
            }
        }
        QVERIFY2(mixedBlocks > 10, qPrintable(QString::number(mixedBlocks)));

        const auto rowsSpanned = [](const QList<QPoint> &points) {
            int top = std::numeric_limits<int>::max(), bottom = -1;
            for (const QPoint &p : points) {
                top = std::min(top, p.y());
                bottom = std::max(bottom, p.y());
            }
            return bottom - top + 1;
        };
        const double growth = double(rowsSpanned(glyphs2)) / rowsSpanned(glyphs1);
        QVERIFY2(growth > 1.8 && growth < 2.2, qPrintable(QString::number(growth)));
    }

    // Nothing the border draws at ratio 2 is cut off by the window region, whose pixels are
    // widget pixels: the region is every widget pixel that the scaled shape touches.
    void regionCoversScaledBorder()
    {
        auto bar = makeBar(120, 24);
        bar->setFixedPixelRatio(2.0);
        bar->setRoundedValue(9);
        const QImage &image = bar->surface();
        const QRegion window = bar->mask();
        int borderPixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (pixelColour(image, x, y) == goldAt(16)) {
                    ++borderPixels;
                    QVERIFY(window.contains(QPoint(x / 2, y / 2)));
                }
            }
        }
        QVERIFY(borderPixels > 2 * (2 * 238 + 2 * 46) - 200);
        QVERIFY(!window.contains(QPoint(0, 0)));
    }

    // A change of ratio (a move to another screen, or a fixed ratio) resizes the surface and
    // redraws once at the new resolution; going back gives the ratio-1 picture again.
    void ratioChangeRedraws()
    {
        auto bar = makeBar(80, 20);
        bar->setValue(40);
        const QImage once = bar->surface().copy();
        const auto redraws = bar->redrawCount();
        bar->setFixedPixelRatio(2.0);
        QCOMPARE(bar->redrawCount(), redraws + 1);
        QCOMPARE(bar->surface().size(), QSize(160, 40));
        QCOMPARE(pixelColour(bar->surface(), 63, 5), gradientAt(goldAt(8), goldAt(10), 5, 20));
        QCOMPARE(pixelColour(bar->surface(), 64, 5), gradientAt(goldAt(0), goldAt(2), 5, 20));
        bar->setFixedPixelRatio(2.0);
        QCOMPARE(bar->redrawCount(), redraws + 1);
        bar->setFixedPixelRatio(0); // back to the widget's own ratio, 1 here
        QCOMPARE(bar->redrawCount(), redraws + 2);
        QCOMPARE(bar->surface(), once);
    }

    // A redraw step that fails is skipped, the rest of the redraw still happens, and each
    // failing step is reported once through "qelvo.progressbar", however often it fails.
    void failedStepsReportedOnce()
    {
        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                if (type == QtWarningMsg && qstrcmp(context.category, "qelvo.progressbar") == 0)
                    messages << message;
            });
        auto bar = makeBar(100, 20);
        bar->setObjectName(u"Failing"_s);
        bar->setFixedPixelRatio(1.5);
        // A corner this large cannot be scaled into 32 bits: shape and border steps fail.
        bar->setRoundedValue(std::numeric_limits<std::int32_t>::max());
        bar->setValue(60);
        bar->setValue(70);
        qInstallMessageHandler(previous);

        QCOMPARE(messages.size(), 2);
        QVERIFY(messages[0].contains(u"Failing"_s));
        QVERIFY(messages[0].contains(u"\"window shape\""_s));
        QVERIFY(messages[1].contains(u"\"border\""_s));
        // The fill (70 % of 150) is drawn all the same, and no border was.
        const QImage &image = bar->surface();
        QCOMPARE(pixelColour(image, 104, 5), gradientAt(goldAt(8), goldAt(10), 5, 15));
        QCOMPARE(pixelColour(image, 105, 5), gradientAt(goldAt(0), goldAt(2), 5, 15));
        QCOMPARE(pixelColour(image, 50, 0), goldAt(8));
    }

private:
    Container m_container;
};

QTEST_MAIN(TestProgressBarRender)
#include "tst_progressbarrender.moc"
