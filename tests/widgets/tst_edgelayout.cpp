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
        QTest::addColumn<QRect>("grown");
        const int right = EdgeLayout::FollowRight;
        const int bottom = EdgeLayout::FollowBottom;
        const int width = EdgeLayout::StretchWidth;
        const int height = EdgeLayout::StretchHeight;
        QTest::newRow("fixed") << 0 << QRect(10, 20, 30, 40);
        QTest::newRow("right") << right << QRect(110, 20, 30, 40);
        QTest::newRow("bottom") << bottom << QRect(10, 70, 30, 40);
        QTest::newRow("wider and taller") << (width | height) << QRect(10, 20, 130, 90);
        QTest::newRow("bottom, wider") << (bottom | width) << QRect(10, 70, 130, 40);
        QTest::newRow("right, taller") << (right | height) << QRect(110, 20, 30, 90);
    }

    void grownPlace()
    {
        QFETCH(int, edges);
        QFETCH(QRect, grown);
        QCOMPARE(widgets::grownPlace({10, 20, 30, 40}, EdgeLayout::Edges(edges), {100, 50}), grown);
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
};

QTEST_MAIN(TestEdgeLayout)
#include "tst_edgelayout.moc"
