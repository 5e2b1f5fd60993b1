#pragma once

#include <QWidget>

namespace widgets {

class EdgeLayout;

// The handle between a form's main part and its side strip (EdgeLayout::SideStrip). Dragged, it
// moves the split; a double-click (or the form's key for it, through toggleStrip) hides the
// strip, or brings it back as wide as it was.
class StripHandle final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StripHandle)

public:
    StripHandle(EdgeLayout *layout, QWidget *parent);

    // The strip shown again, at the width it had before it was hidden.
    void showStrip();
    // Hides a strip that shows, shows a hidden one.
    void toggleStrip();

Q_SIGNALS:
    // The user moved the split, or hid or showed the strip: the layout's new strip growth.
    void stripGrowthChanged(int pixels);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setStripGrowth(int pixels);

    EdgeLayout *m_layout;
    int m_pressedAt = -1; // the pointer's x in the form when the drag began; -1: no drag
    int m_growthAtPress = 0;
    int m_growthBeforeHiding = 0;
};

} // namespace widgets
