#pragma once

#include <QFlags>
#include <QLayout>
#include <QList>
#include <QRect>

namespace widgets {

// Places widgets where a fixed form drew them, and lets the form grow and shrink: at its default
// size each widget is exactly at the place it was added with; when the form is larger by
// (dx, dy) (or smaller: negative), each widget moves or stretches by that much as its edges say.
// The form is never smaller than its smallest size (the default size unless set), and its
// default size is the layout's size hint.
//
// A strip along the right edge (the widgets marked SideStrip) may take more or less of the
// width than the form gave it: its left edge is a split that the user moves. The rest of the
// form grows by what the strip gives up. A strip of no width is hidden.
//
// All places scale by one factor, so that a form drawn for one font grows with a larger one.
class EdgeLayout final : public QLayout
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EdgeLayout)

public:
    enum Edge {
        Fixed = 0,
        FollowRight = 0x1,   // moves right as the form widens
        FollowBottom = 0x2,  // moves down as the form grows taller
        StretchWidth = 0x4,  // widens with the form
        StretchHeight = 0x8, // grows taller with the form
        // In the strip at the right: keeps to the split (with StretchWidth, takes the strip's
        // width), or with FollowRight keeps to the form's right edge.
        SideStrip = 0x10,
    };
    Q_DECLARE_FLAGS(Edges, Edge)

    explicit EdgeLayout(QSize defaultSize, QWidget *parent = nullptr);
    ~EdgeLayout() override;

    // Takes `widget` (a child of the layout's widget) at `place`, its geometry at the default
    // size, in pixels.
    void addWidget(QWidget *widget, const QRect &place, Edges edges);
    // Gives `widget`, taken before, another place at the default size, with the same edges.
    void setPlace(QWidget *widget, const QRect &place);

    // The smallest size the form takes, at scale 1; no larger than the default size.
    void setSmallestSize(QSize size);
    // Every place, the default and the smallest size times `scale` (>= 1).
    void setScale(qreal scale);
    qreal scale() const { return m_scale; }

    // How much wider than at its default the side strip is (negative: narrower), in pixels at
    // the current scale. Kept so that each part of the form keeps at least its smallest width;
    // the strip's whole width given up hides it.
    void setStripGrowth(int pixels);
    int stripGrowth() const { return m_stripGrowth; }
    // The growth the strip has in the form as it stands now: the one asked for, as far as the
    // form's width allows it.
    int shownStripGrowth() const;
    // The strip's width at the default size, at the current scale; 0 without a strip.
    int defaultStripWidth() const;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;

private:
    struct Placed
    {
        QLayoutItem *item;
        QRect place;
        Edges edges;
    };

    QRect scaled(const QRect &place) const;
    // The strip's growth as it can stand in a form of `width`.
    int usableStripGrowth(int width) const;

    QSize m_defaultSize;
    QSize m_smallestSize;
    qreal m_scale = 1;
    int m_stripGrowth = 0;
    QList<Placed> m_placed;
};

// Where `place` lies in a form grown by `growth` beyond its default size (smaller: negative), as
// `edges` say; the side strip's part of the width is `stripGrowth`.
QRect grownPlace(const QRect &place, EdgeLayout::Edges edges, QSize growth, int stripGrowth = 0);

// `place` (in a form whose top left lies at `origin` in its window) moved by at most a pixel on
// each edge, so that a frame drawn around it at `devicePixelRatio` keeps its four lines.
QRect framesDrawnWhole(const QRect &place, QPoint origin, qreal devicePixelRatio);

} // namespace widgets

Q_DECLARE_OPERATORS_FOR_FLAGS(widgets::EdgeLayout::Edges)
