#pragma once

#include "app/settings.h"

#include <QObject>

namespace widgets {
class EdgeLayout;
class StripHandle;
} // namespace widgets

namespace app {

class LinkOpener;
class SidePanels;

// The strip of web panels at the window's right: the split the user moves between it and the
// list (`stripHandle`, and F9 to hide or show the strip), and the side panels, made after the
// window's first paint or when first asked for, placed in the strip at their drawn places. A
// page of theirs that asks for a window goes to the link opener.
class SideStrip final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SideStrip)

public:
    // Places the split in `layout`'s widget, where the panels will go. `opener` is not owned.
    SideStrip(widgets::EdgeLayout *layout, const Settings &settings, LinkOpener *opener);

    // The panels are made once the layout's widget has been painted, if its window is still
    // on show then. Call once.
    void makeAfterFirstPaint();
    // The message board, with the strip shown again if it was hidden.
    void showMessageBoard();
    // Loads again the panels' pages that could not be loaded; nothing before they are made.
    void reloadFailed();

private:
    SidePanels *panels();

    widgets::EdgeLayout *m_layout;
    const Settings m_settings;
    LinkOpener *m_opener;
    widgets::StripHandle *m_handle;
    SidePanels *m_panels = nullptr;
};

} // namespace app
