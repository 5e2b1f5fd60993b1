#pragma once

#include "widgets/edgelayout.h"
#include "widgets/twips.h"

#include <QPushButton>
#include <QString>
#include <QtMath>

#include <algorithm>

namespace app {

// At the default size every control stands where the form drew it (`twipRect`); a larger
// window moves or stretches it as `edges` say.
template <typename Widget>
Widget *place(widgets::EdgeLayout *layout, Widget *widget, const QString &name,
              const QRect &twipRect,
              widgets::EdgeLayout::Edges edges = widgets::EdgeLayout::Edge::Fixed)
{
    widget->setObjectName(name);
    const QRect pixels = widgets::fromTwips(twipRect);
    widget->setGeometry(pixels);
    layout->addWidget(widget, pixels, edges);
    return widget;
}

// Widens `widget`, drawn at `twipRect`, to `needed` pixels of a form scaled by `scale` where
// the drawn width is too narrow for it (a longer caption in another language or a larger
// font), taking the difference from `neighbour`, drawn at `neighbourTwips` to its right.
// Where it fits, both stay where they were drawn.
inline void widenInto(widgets::EdgeLayout *layout, qreal scale, int needed, QWidget *widget,
                      const QRect &twipRect, QWidget *neighbour, const QRect &neighbourTwips)
{
    const QRect drawn = widgets::fromTwips(twipRect);
    const int wider = std::max(0, qCeil(needed / scale) - drawn.width());
    layout->setPlace(widget, drawn.adjusted(0, 0, wider, 0));
    layout->setPlace(neighbour, widgets::fromTwips(neighbourTwips).adjusted(wider, 0, 0, 0));
}

// A push button that Enter in another control does not press.
inline QPushButton *button(widgets::EdgeLayout *layout, const QString &name, const QString &caption,
                           const QRect &twipRect,
                           widgets::EdgeLayout::Edges edges = widgets::EdgeLayout::Edge::Fixed)
{
    auto *b =
        place(layout, new QPushButton(caption, layout->parentWidget()), name, twipRect, edges);
    b->setAutoDefault(false);
    return b;
}

} // namespace app
