#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;

namespace session {
struct Watch;
class Watches;
} // namespace session

namespace app {

// The watches on the menu bar, as the menu "关注" placed before "帮助" (so that every other
// entry keeps its place): "关注此搜索", then each watch with the number of records new to the
// user, each opening a menu to show, rename or drop it. The menu's title carries the number of
// new records in all. It shows the watches and says what was picked; renaming and dropping it
// hands to the watches itself.
class WatchesMenu final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WatchesMenu)

public:
    // `watches` is not owned and must outlive the menu.
    WatchesMenu(QMenuBar *bar, session::Watches &watches, QObject *parent = nullptr);

    QMenu *menu() const { return m_menu; }
    // Whether "关注此搜索" may be picked: a listing is on screen.
    void setCanWatch(bool can);

    // What a watch's entry says: its name, how many records are new and, while it cannot be
    // checked, since when.
    static QString caption(const session::Watch &watch);
    // The menu's title with `total` new records.
    static QString title(qint64 total);

Q_SIGNALS:
    void watchRequested();
    void openRequested(qsizetype index);

private:
    void rebuild();
    void askForName(qsizetype index);

    session::Watches &m_watches;
    QMenu *m_menu;
    QAction *m_watchThis;
    // One menu per watch, in the list's order.
    QList<QMenu *> m_entries;
};

} // namespace app
