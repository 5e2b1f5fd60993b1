#pragma once

#include <QFlags>
#include <QLayout>
#include <QList>
#include <QRect>

namespace widgets {

// Places widgets where a fixed form drew them, and lets the form grow: at its default size each
// widget is exactly at the place it was added with; when the form is larger by (dx, dy), each
// widget moves or stretches by that much as its edges say. The form never gets smaller than its
// default size, which is the layout's size hint and minimum.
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
    };
    Q_DECLARE_FLAGS(Edges, Edge)

    explicit EdgeLayout(QSize defaultSize, QWidget *parent = nullptr);
    ~EdgeLayout() override;

    // Takes `widget` (a child of the layout's widget) at `place`, its geometry at the default
    // size, in pixels.
    void addWidget(QWidget *widget, const QRect &place, Edges edges);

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

    QSize m_defaultSize;
    QList<Placed> m_placed;
};

// Where `place` lies in a form grown by `growth` beyond its default size, as `edges` say.
QRect grownPlace(const QRect &place, EdgeLayout::Edges edges, QSize growth);

} // namespace widgets

Q_DECLARE_OPERATORS_FOR_FLAGS(widgets::EdgeLayout::Edges)
