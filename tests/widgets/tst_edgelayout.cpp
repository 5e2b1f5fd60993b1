#include "widgets/edgelayout.h"

#include <QPushButton>
#include <QTest>
#include <QWidget>

using widgets::EdgeLayout;

class TestEdgeLayout final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each edge flag moves or stretches by the growth in its own direction only.
    void grownPlace_data()
    {
        QTest::addColumn<int>("edges");
        QTest::addColumn<int>("stripGrowth");
        QTest::addColumn<QRect>("grown");
        const int strip = EdgeLayout::SideStrip;
        const int right = EdgeLayout::FollowRight;
        const int bottom = EdgeLayout::FollowBottom;
        const int width = EdgeLayout::StretchWidth;
        const int height = EdgeLayout::StretchHeight;
        QTest::newRow("fixed") << 0 << 0 << QRect(10, 20, 30, 40);
        QTest::newRow("right") << right << 0 << QRect(110, 20, 30, 40);
        QTest::newRow("bottom") << bottom << 0 << QRect(10, 70, 30, 40);
        QTest::newRow("wider and taller") << (width | height) << 0 << QRect(10, 20, 130, 90);
        QTest::newRow("bottom, wider") << (bottom | width) << 0 << QRect(10, 70, 130, 40);
        QTest::newRow("right, taller") << (right | height) << 0 << QRect(110, 20, 30, 90);
        // The side strip 30 wider: the rest grows by 70.
        QTest::newRow("rest, wider") << width << 30 << QRect(10, 20, 100, 40);
        QTest::newRow("rest, right") << right << 30 << QRect(80, 20, 30, 40);
        QTest::newRow("strip, at the split") << strip << 30 << QRect(80, 20, 30, 40);
        QTest::newRow("strip, its width") << (strip | width) << 30 << QRect(80, 20, 60, 40);
        QTest::newRow("strip, right edge") << (strip | right) << 30 << QRect(110, 20, 30, 40);
    }

    void grownPlace()
    {
        QFETCH(int, edges);
        QFETCH(int, stripGrowth);
        QFETCH(QRect, grown);
        QCOMPARE(
            widgets::grownPlace({10, 20, 30, 40}, EdgeLayout::Edges(edges), {100, 50}, stripGrowth),
            grown);
    }

    // At the default size widgets stand exactly where they were added, whatever their own size
    // hints; a larger form moves them by its growth; a smaller one is not possible.
    void formGrowsFromItsDefault()
    {
        QWidget form;
        auto *layout = new EdgeLayout({200, 100}, &form);
        // A button's fixed vertical policy would give it its own height in a layout item.
        auto *fixed = new QPushButton(&form);
        auto *corner = new QWidget(&form);
        layout->addWidget(fixed, {10, 10, 50, 44}, EdgeLayout::Fixed);
        layout->addWidget(corner, {150, 60, 40, 30},
                          EdgeLayout::FollowRight | EdgeLayout::FollowBottom);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.size(), QSize(200, 100));
        QCOMPARE(fixed->geometry(), QRect(10, 10, 50, 44));
        QCOMPARE(corner->geometry(), QRect(150, 60, 40, 30));
        QCOMPARE(form.minimumSizeHint(), QSize(200, 100));

        form.resize(300, 160);
        QTRY_COMPARE(corner->geometry(), QRect(250, 120, 40, 30));
        QCOMPARE(fixed->geometry(), QRect(10, 10, 50, 44));
        form.resize(50, 50);
        QTRY_COMPARE(form.size(), QSize(200, 100));
        QCOMPARE(corner->geometry(), QRect(150, 60, 40, 30));
    }

    // A smallest size below the default lets the form shrink to it, its widgets moving and
    // stretching back by as much. The side strip takes or gives width at the split, keeping
    // the rest of the form at least as wide as at the smallest size, and hides when narrower
    // than a quarter of itself. A scale makes every place and size larger by as much.
    void shrinkSplitAndScale()
    {
        QWidget form;
        auto *layout = new EdgeLayout({200, 100}, &form);
        layout->setSmallestSize({160, 80});
        auto *rest = new QWidget(&form);
        auto *strip = new QWidget(&form);
        auto *corner = new QWidget(&form);
        layout->addWidget(rest, {0, 0, 140, 100},
                          EdgeLayout::StretchWidth | EdgeLayout::StretchHeight);
        layout->addWidget(strip, {140, 0, 60, 100},
                          EdgeLayout::SideStrip | EdgeLayout::StretchWidth |
                              EdgeLayout::StretchHeight);
        layout->addWidget(corner, {180, 0, 20, 10},
                          EdgeLayout::SideStrip | EdgeLayout::FollowRight);
        QCOMPARE(layout->defaultStripWidth(), 60);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.resize(100, 50);
        QTRY_COMPARE(form.size(), QSize(160, 80));
        QCOMPARE(rest->geometry(), QRect(0, 0, 100, 80));
        QCOMPARE(strip->geometry(), QRect(100, 0, 60, 80));
        QCOMPARE(corner->geometry(), QRect(140, 0, 20, 10));

        form.resize(300, 100);
        QTRY_COMPARE(form.size(), QSize(300, 100));
        layout->setStripGrowth(40);
        QCOMPARE(rest->geometry(), QRect(0, 0, 200, 100));
        QCOMPARE(strip->geometry(), QRect(200, 0, 100, 100));
        QCOMPARE(corner->geometry(), QRect(280, 0, 20, 10));
        layout->setStripGrowth(-50); // 10 wide: hidden
        QCOMPARE(strip->width(), 0);
        QCOMPARE(rest->width(), 300);
        QCOMPARE(layout->shownStripGrowth(), -60);
        layout->setStripGrowth(500); // the rest keeps its smallest width, 160 - 60
        QCOMPARE(rest->width(), 100);
        QCOMPARE(strip->geometry(), QRect(100, 0, 200, 100));

        layout->setStripGrowth(0);
        layout->setScale(1.5);
        QCOMPARE(layout->sizeHint(), QSize(300, 150));
        QCOMPARE(layout->minimumSize(), QSize(240, 120));
        form.resize(300, 150);
        QTRY_COMPARE(rest->geometry(), QRect(0, 0, 210, 150));
        QCOMPARE(strip->geometry(), QRect(210, 0, 90, 150));
    }
};

QTEST_MAIN(TestEdgeLayout)
#include "tst_edgelayout.moc"
