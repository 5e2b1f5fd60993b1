// The drawing of the saved-state arithmetic: gradients, fill length, border, text places and
// effects, at ratio 1 and scaled, as pixels of the bar rendered into an image.
#include "progressbar/progressbar.h"

#include "qelvo/progressbar/control/container.h"
#include "qelvo/progressbar/control/jsonpropertybag.h"

#include <QJsonObject>
#include <QPainterPath>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using progressbar::ProgressBar;
using qelvo::progressbar::control::Container;
using qelvo::progressbar::control::JsonPropertyBag;

namespace {

// Under the bar in every picture: shows where the bar paints nothing.
constexpr std::int32_t clearColour = 0x00FF00FF;
constexpr std::int32_t textColour = 0x00FF0000;   // blue
constexpr std::int32_t effectColour = 0x0000C800; // green

constexpr std::int32_t rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

QRgb opaque(std::int32_t colour)
{
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

std::int32_t pixelColour(const QImage &image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return rgb(qRed(p), qGreen(p), qBlue(p));
}

// The bar as a device of `ratio` shows it: ceil(W * ratio) x ceil(H * ratio) pixels over the
// clear colour.
QImage shot(QWidget &bar, double ratio = 1.0)
{
    const auto scaled = [ratio](int length) {
        return static_cast<int>(std::ceil(length * ratio - 1e-6));
    };
    QImage image(scaled(bar.width()), scaled(bar.height()), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(opaque(clearColour));
    bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    image.setDevicePixelRatio(1.0);
    return image;
}

// The grey of a colour for the disabled look (its own unit test has the rounding cases).
std::int32_t grey(std::int32_t c)
{
    const double r = c % 256;
    const double g = std::nearbyint((c % 65536) / 256.0);
    const double b = std::nearbyint(c / 65536.0);
    const int v = std::min(255, int(std::nearbyint((r + g + b) / 3.0)));
    return rgb(v, v, v);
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
    // A bar set up as new, then sized and given plain square corners and no text.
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
        bar->setOrientations(0);
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(opaque(clearColour)));
        bar->setPalette(palette);
        QFont font(u"DejaVu Sans"_s);
        font.setPointSize(14);
        font.setStyleStrategy(QFont::NoAntialias);
        bar->setTextFont(font);
        bar->setTextForeColor(textColour);
        bar->setTextEffectColor(effectColour);
        bar->setText(u"Hg8%"_s);
        bar->setTextStyle(3);
        return bar;
    }

private Q_SLOTS:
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
        const QImage image = shot(*bar);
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
        // A picture of it would pass a megabyte: drawn straight, not from kept pictures.
        QTest::newRow("13109 wide: 6554.5 -> 6554") << 13109 << 0 << 50 << 6554;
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
        const QImage image = shot(*bar);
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

    // In a right-to-left layout a horizontal bar fills from the right edge of its border.
    void rightToLeftFillsFromTheRight()
    {
        auto bar = makeBar(101, 20);
        bar->setValue(30); // 30 of 101 pixels
        bar->setLayoutDirection(Qt::RightToLeft);
        const QImage image = shot(*bar);
        // The border's outer edge is at 100: the fill covers columns 70 to 99.
        QCOMPARE(pixelColour(image, 70, 5), gradientAt(goldAt(8), goldAt(10), 5, 10));
        QCOMPARE(pixelColour(image, 69, 5), gradientAt(goldAt(0), goldAt(2), 5, 10));
        QCOMPARE(pixelColour(image, 5, 5), gradientAt(goldAt(0), goldAt(2), 5, 10));
    }

    // A vertical bar fills rows from the top; its halves are the left and right ones, each a
    // left-to-right gradient.
    void verticalFillRows()
    {
        auto bar = makeBar(40, 100);
        bar->setOrientations(2);
        bar->setValue(30);
        const QImage image = shot(*bar);
        for (int y = 1; y < 98; ++y) {
            const bool filled = y < 30;
            QCOMPARE(pixelColour(image, 5, y), filled ? gradientAt(goldAt(8), goldAt(10), 5, 20)
                                                      : gradientAt(goldAt(0), goldAt(2), 5, 20));
            QCOMPARE(pixelColour(image, 30, y), filled ? gradientAt(goldAt(12), goldAt(14), 10, 20)
                                                       : gradientAt(goldAt(4), goldAt(6), 10, 20));
        }
    }

    // Theme 10 derives the background from colour 2 and fill and border from colour 1 with
    // the channel shifts 180, 50, 0 and 80.
    void customTheme()
    {
        auto bar = makeBar(60, 20);
        bar->setPBSCustomeColor2(rgb(0, 100, 200));
        bar->setPBSCustomeColor1(rgb(10, 0, 255));
        bar->setTheme(10);
        const QImage image = shot(*bar); // filled to column 30
        QCOMPARE(pixelColour(image, 50, 1),
                 gradientAt(rgb(180, 255, 255), rgb(50, 150, 250), 1, 10));
        QCOMPARE(pixelColour(image, 50, 11),
                 gradientAt(rgb(0, 100, 200), rgb(80, 180, 255), 1, 10));
        QCOMPARE(pixelColour(image, 10, 1),
                 gradientAt(rgb(190, 180, 255), rgb(60, 50, 255), 1, 10));
        QCOMPARE(pixelColour(image, 10, 11), gradientAt(rgb(10, 0, 255), rgb(90, 80, 255), 1, 10));
        QCOMPARE(pixelColour(image, 50, 0), rgb(10, 0, 255)); // border
    }

    // A theme outside 0 to 10 keeps what the previous one loaded.
    void unknownThemeKeepsColours()
    {
        auto bar = makeBar(60, 20);
        bar->setTheme(3);
        const QImage theme3 = shot(*bar);
        bar->setTheme(11);
        QCOMPARE(shot(*bar), theme3);
        QCOMPARE(pixelColour(theme3, 30, 0), rgb(0x3E, 0xCC, 0x4A));
        QCOMPARE(bar->theme(), qelvo::ProgressBar::Theme::Green);
    }

    // Disabled (the saved-state name or the widget's own enabled state, or a disabled
    // parent), every colour is replaced by its grey.
    void greyedWhenDisabled_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Enabled false") << u"Enabled"_s;
        QTest::newRow("setEnabled(false)") << u"widget"_s;
        QTest::newRow("disabled parent") << u"parent"_s;
    }
    void greyedWhenDisabled()
    {
        QFETCH(QString, how);
        QWidget parent;
        auto bar = makeBar(60, 20);
        bar->setParent(&parent);
        if (how == u"Enabled")
            bar->setBarEnabled(false);
        else if (how == u"widget")
            bar->setEnabled(false);
        else
            parent.setEnabled(false);
        const QImage image = shot(*bar); // filled to column 30
        QCOMPARE(pixelColour(image, 30, 0), grey(goldAt(16)));
        QCOMPARE(pixelColour(image, 45, 1), gradientAt(rgb(246, 246, 246), grey(goldAt(2)), 1, 10));
        QCOMPARE(pixelColour(image, 10, 11),
                 gradientAt(rgb(143, 143, 143), grey(goldAt(14)), 1, 10));
        bar->setEnabled(true);
        parent.setEnabled(true);
        QCOMPARE(pixelColour(shot(*bar), 30, 0), goldAt(16));
        bar->setParent(nullptr);
    }

    // The border covers columns 0 to W - 2 and rows 0 to H - 2; the last column and row, and
    // the rounded corners, show what is under the bar.
    void borderPixels()
    {
        auto bar = makeBar(50, 20);
        const std::int32_t border = goldAt(16);
        QImage image = shot(*bar);
        for (int y = 0; y <= 18; ++y) {
            QVERIFY2(pixelColour(image, 0, y) == border, qPrintable(QString::number(y)));
            QCOMPARE(pixelColour(image, 48, y), border);
            QCOMPARE(pixelColour(image, 49, y), clearColour);
        }
        for (int x = 0; x <= 48; ++x) {
            QCOMPARE(pixelColour(image, x, 0), border);
            QCOMPARE(pixelColour(image, x, 18), border);
            QCOMPARE(pixelColour(image, x, 19), clearColour);
        }
        bar->setRoundedValue(8);
        image = shot(*bar);
        QCOMPARE(pixelColour(image, 0, 0), clearColour);
        QCOMPARE(pixelColour(image, 25, 0), border);
        QCOMPARE(pixelColour(image, 0, 9), border);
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
        const QImage base = shot(*bar);
        bar->setTextEffect(1);
        const QList<QPoint> glyph = difference(shot(*bar), base);
        QVERIFY(glyph.size() > 20);

        const std::int32_t colours[3] = {enabled ? effectColour : grey(effectColour),
                                         rgb(128, 128, 128),
                                         enabled ? textColour : grey(textColour)};
        QImage expected = base.copy();
        for (qsizetype p = 0; p < passes.size(); p += 3) {
            for (const QPoint &point : glyph)
                expected.setPixel(point + QPoint(passes[p + 1], passes[p + 2]),
                                  opaque(colours[passes[p]]));
        }
        bar->setTextEffect(effect);
        QCOMPARE(difference(shot(*bar), expected), QList<QPoint>{});
    }

    // The text's top-left corner goes where the alignment's formula puts it, rounded half to
    // even, using the measured text size, then moved in where it would touch the border (the
    // top row, and the origin that alignments outside 1 to 9 give).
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
        const QImage base = shot(*bar);
        bar->setTextEffect(1);
        bar->setTextAlignment(0);
        const QList<QPoint> atOrigin = difference(shot(*bar), base); // drawn at (1, 1)
        bar->setTextAlignment(alignment);

        const QFontMetricsF metrics(bar->font());
        const double w = 200, h = 60, tw = metrics.horizontalAdvance(bar->Text()),
                     th = metrics.height();
        const int column = (alignment - 1) / 3, row = (alignment - 1) % 3;
        QPointF place;
        if (alignment <= 9) {
            place.setX(std::nearbyint(column == 0   ? 1
                                      : column == 1 ? w / 2 - tw / 2 - 1
                                                    : w - tw - 3));
            place.setY(std::nearbyint(row == 0 ? 0 : row == 1 ? h / 2 - th / 2 - 1 : h - th - 1));
        }
        // Inside the border: from 1 to the border's inner edge, 198 and 58.
        const QPoint shift(int(std::clamp(place.x(), 1.0, 198 - tw)) - 1,
                           int(std::clamp(place.y(), 1.0, 58 - th)) - 1);
        QList<QPoint> expected;
        for (const QPoint &p : atOrigin)
            expected << p + shift;
        std::sort(expected.begin(), expected.end(), [](QPoint a, QPoint b) {
            return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
        });
        QCOMPARE(difference(shot(*bar), base), expected);
    }

    // TextStyle 2 prints the percentage with the locale's separator; 1 prints Value; 4 the
    // format, whose %p is the whole percentage.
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
        QTest::newRow("the value")
            << QJsonObject{{u"Value"_s, 42}, {u"TextStyle"_s, 1}} << u"en_US"_s << u"42"_s;
        QTest::newRow("format, 2 of 3")
            << QJsonObject{{u"Value"_s, 2}, {u"Max"_s, 3}, {u"TextStyle"_s, 4}} << u"en_US"_s
            << u"67%"_s;
    }
    void textStyles()
    {
        QFETCH(QJsonObject, stored);
        QFETCH(QString, locale);
        QFETCH(QString, sameAsText);
        ProgressBar bar, reference;
        QFont font(u"DejaVu Sans"_s);
        font.setStyleStrategy(QFont::NoAntialias);
        for (ProgressBar *b : {&bar, &reference}) {
            b->setLocale(QLocale(locale));
            b->resize(295, 20);
        }
        stored.insert(u"TextFont"_s, QJsonObject{{u"Name"_s, u"DejaVu Sans"_s}, {u"Size"_s, 9}});
        JsonPropertyBag bag(stored);
        m_container.restore(bar, bag);
        QJsonObject asText = stored;
        asText.insert(u"TextStyle"_s, 3);
        asText.insert(u"Text"_s, sameAsText);
        JsonPropertyBag textBag(asText);
        m_container.restore(reference, textBag);
        QCOMPARE(bar.displayedText(), sameAsText);
        QCOMPARE(shot(bar), shot(reference));
        reference.setText(sameAsText + u'0');
        QVERIFY(shot(bar) != shot(reference));
    }

    // At ratio R the bar is drawn on ceil(W * R) x ceil(H * R) device pixels with the same
    // arithmetic on that size: the fill ends at the scaled width times Value / Max rounded
    // half to even (at 2, 590 * 50 % = 295, not the 296 of a doubled 1x picture), the halves
    // split at the scaled height / 2 rounded, and the border is R rounded pixels wide, its
    // outer edge one border width in from the right and bottom.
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
        bar->setValue(50);
        const QImage image = shot(*bar, ratio);
        QCOMPARE(image.size(), surface);
        const int h = surface.height();
        for (int y = border; y < h - 2 * border; ++y) {
            const bool upper = y < split;
            const int k = upper ? y : y - split;
            const int d = upper ? split : h - split;
            QCOMPARE(pixelColour(image, filled - 1, y),
                     upper ? gradientAt(goldAt(8), goldAt(10), k, d)
                           : gradientAt(goldAt(12), goldAt(14), k, d));
            QCOMPARE(pixelColour(image, filled, y), upper ? gradientAt(goldAt(0), goldAt(2), k, d)
                                                          : gradientAt(goldAt(4), goldAt(6), k, d));
        }
        // The border: `border` columns at each side, then `border` columns outside it.
        const int right = surface.width() - border - 1;
        for (int i = 0; i < border; ++i) {
            QCOMPARE(pixelColour(image, i, h / 2), goldAt(16));
            QCOMPARE(pixelColour(image, right - i, h / 2), goldAt(16));
            QCOMPARE(pixelColour(image, right + 1 + i, h / 2), clearColour);
            QCOMPARE(pixelColour(image, filled, i), goldAt(16));
        }
        QVERIFY(pixelColour(image, border, h / 2) != goldAt(16));
        QVERIFY(pixelColour(image, right - border, h / 2) != goldAt(16));
    }

    // At every ratio, with rounded corners: every device pixel well inside the border is a
    // gradient's (no seam between halves, fill and background), every pixel outside the
    // border's outer edge is untouched (no fringe), and the corners are antialiased, some
    // pixels of each blending the border into what is under the bar.
    void cornersAndEdges_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("orientation");
        QTest::newRow("1 horizontal") << 1.0 << 1;
        QTest::newRow("1.25 horizontal") << 1.25 << 1;
        QTest::newRow("1.5 horizontal") << 1.5 << 1;
        QTest::newRow("1.5 vertical") << 1.5 << 2;
        QTest::newRow("1.75 vertical") << 1.75 << 2;
        QTest::newRow("2 horizontal") << 2.0 << 1;
        QTest::newRow("2 vertical") << 2.0 << 2;
    }
    void cornersAndEdges()
    {
        QFETCH(double, ratio);
        QFETCH(int, orientation);
        auto bar = makeBar(orientation == 1 ? 151 : 23, orientation == 1 ? 21 : 97);
        bar->setRoundedValue(8);
        bar->setOrientations(orientation);
        bar->setValue(37);
        const QImage image = shot(*bar, ratio);
        const int stroke = std::max(1, int(std::nearbyint(ratio)));
        const QRectF outer(0, 0, image.width() - stroke, image.height() - stroke);
        const double radius = 8 * ratio / 2;
        QPainterPath outerShape;
        outerShape.addRoundedRect(outer, radius, radius);
        QPainterPath innerShape;
        innerShape.addRoundedRect(outer.adjusted(stroke + 1, stroke + 1, -stroke - 1, -stroke - 1),
                                  radius - stroke - 1, radius - stroke - 1);
        int blended = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRectF pixel(x, y, 1, 1);
                const std::int32_t colour = pixelColour(image, x, y);
                if (!outerShape.intersects(pixel))
                    QVERIFY2(colour == clearColour,
                             qPrintable(u"fringe at %1, %2"_s.arg(x).arg(y)));
                else if (innerShape.contains(pixel))
                    QVERIFY2(colour != clearColour, qPrintable(u"seam at %1, %2"_s.arg(x).arg(y)));
                else if (colour != clearColour && colour != goldAt(16) && x < radius && y < radius)
                    ++blended;
            }
        }
        QVERIFY2(blended >= 2, qPrintable(QString::number(blended)));
    }

    // Bars that look alike share the drawings of their shape. A bar is never drawn with another
    // look's drawing: a bar in the new look drawn first, then one in the old look, which is
    // then changed, must show the old look and then exactly the first bar's.
    void changedLookIsRedrawn_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change :
             {"theme", "size", "corners", "orientation", "disabled", "palette", "right to left"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void changedLookIsRedrawn()
    {
        QFETCH(QString, change);
        const auto apply = [&change](ProgressBar &bar) {
            if (change == u"theme")
                bar.setTheme(3);
            else if (change == u"size")
                bar.resize(97, 17);
            else if (change == u"corners")
                bar.setRoundedValue(0);
            else if (change == u"orientation")
                bar.setOrientations(2);
            else if (change == u"disabled")
                bar.setBarEnabled(false);
            else if (change == u"palette") {
                QPalette palette = bar.palette();
                palette.setColor(QPalette::Highlight, Qt::red);
                bar.setPalette(palette);
            } else if (change == u"right to left")
                bar.setLayoutDirection(Qt::RightToLeft);
        };
        // A size no other test draws, so that no drawing of the old look is already kept.
        const auto oldLook = [this] {
            auto bar = makeBar(133, 19);
            bar->setTheme(0);
            bar->setRoundedValue(8);
            bar->setValue(40);
            return bar;
        };
        auto fresh = oldLook();
        apply(*fresh);
        const QImage expected = shot(*fresh);
        auto bar = oldLook();
        QVERIFY(shot(*bar) != expected);
        apply(*bar);
        QCOMPARE(shot(*bar), expected);
    }

    // At ratio 2 the text is drawn with the font at twice the pixels, not a 1x picture doubled:
    // its edges fall on odd pixels too, so some 2 x 2 blocks of the glyphs are not uniform,
    // and it stands about twice as tall as at ratio 1.
    void textAtRatioTwo()
    {
        auto measure = [this](double ratio, QImage *picture) {
            auto bar = makeTextBar();
            bar->setTextEffect(0);
            const QImage base = shot(*bar, ratio);
            bar->setTextEffect(1);
            *picture = shot(*bar, ratio);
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

    // A vertical bar too narrow for its text turns the text to read bottom to top, inside the
    // border; a text that fits across is drawn across.
    void verticalTextFits()
    {
        auto bar = makeBar(24, 200);
        bar->setOrientations(2);
        bar->setTextStyle(3);
        bar->setTextEffect(1);
        QFont font(u"DejaVu Sans"_s);
        font.setPointSize(9);
        font.setStyleStrategy(QFont::NoAntialias);
        bar->setTextFont(font);
        bar->setText(u"Downloading"_s);
        const auto textRows = [&](const QImage &image) {
            QRect box;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (pixelColour(image, x, y) == 0)
                        box |= QRect(x, y, 1, 1);
            return box;
        };
        const QRect turned = textRows(shot(*bar));
        QVERIFY(turned.isValid());
        QVERIFY2(turned.height() > turned.width(),
                 qPrintable(u"%1 x %2"_s.arg(turned.width()).arg(turned.height())));
        QVERIFY(QRect(1, 1, 21, 197).contains(turned));
        bar->setText(u"5"_s);
        const QRect across = textRows(shot(*bar));
        QVERIFY2(across.height() >= across.width(),
                 qPrintable(u"%1 x %2"_s.arg(across.width()).arg(across.height())));
        QVERIFY(across.height() < 20);
    }

    // A corner ellipse larger than the bar, even one that no 32-bit length can scale, is the
    // bar's own size: the bar draws, with its fill.
    void hugeCornerIsClamped()
    {
        auto bar = makeBar(100, 20);
        bar->setRoundedValue(std::numeric_limits<std::int32_t>::max());
        bar->setValue(60);
        const QImage image = shot(*bar, 1.5);
        QCOMPARE(pixelColour(image, 50, 15), gradientAt(goldAt(12), goldAt(14), 0, 15));
        QCOMPARE(pixelColour(image, 0, 0), clearColour);
    }

private:
    Container m_container;
};

QTEST_MAIN(TestProgressBarRender)
#include "tst_progressbarrender.moc"
