#pragma once

#include "session/searchhistory.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace app {

// What the window remembers between runs, kept in the group "window" of the settings file. Each
// value is read defensively: one that is missing, of the wrong kind or unreadable comes back
// empty (or -1), and the window keeps its default for it.
struct WindowState
{
    QByteArray geometry; // QWidget::saveGeometry()
    QByteArray columns;  // QHeaderView::saveState(): widths, order, visibility
    int searchField = -1;
    // The searches typed, most recent first (group "search-history").
    QList<session::PastSearch> searches;
    // How much wider than at its default the side panels' strip is, in pixels (negative:
    // narrower; its whole width: hidden).
    int stripGrowth = 0;
    // Records a page the user chose; 0: the service's own.
    int pageSize = 0;
};

// An empty `file` (no home folder) reads as nothing kept and is never written.
WindowState readWindowState(const QString &file);
// Writes `state` into `file`, keeping the other groups. A file that cannot be read as
// settings (not text, not a settings file) is first kept beside it as FILE.bad, so nothing
// of it is lost to the new one. Returns why the file could not be written, naming it, or
// nothing when it was.
QString writeWindowState(const QString &file, const WindowState &state);
// The system's reason `file` could not be written now ("Permission denied", "Not a
// directory", "Read-only file system"), found without writing it: the file, or the nearest
// folder above it that exists, where it would be made. Empty when it could be, and for an
// empty `file`.
QString whyUnwritable(const QString &file);

} // namespace app
