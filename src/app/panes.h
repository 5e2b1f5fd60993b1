#pragma once

#include "widgets/edgelayout.h"
#include "widgets/twips.h"

#include <QPushButton>
#include <QString>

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
