/*
 * Adds a menu to the menu bar with one submenu per watch, and turns the user's picks into signals
 * or into calls on the session's watches. When the watches change, rebuild() rewords the submenus
 * in place if their number is the same and makes them anew otherwise. Their actions carry no more
 * than a position in the list, so submenu i has to stand for watch i.
 */
#include "app/watchesmenu.h"

#include "session/watches.h"

#include <QInputDialog>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace app {

WatchesMenu::WatchesMenu(QMenuBar *bar, session::Watches &watches, QObject *parent)
    : QObject(parent)
    , m_watches(watches)
    , m_menu(new QMenu(title(watches.list().totalNew()), bar))
{
    m_menu->setObjectName(u"guanzhu"_s);
    m_menu->menuAction()->setObjectName(u"guanzhuMenu"_s);
    // Stays null when the bar has no action of that name; insertMenu() then puts the menu at the
    // end of the bar.
    QAction *help = nullptr;
    for (QAction *action : bar->actions()) {
        if (action->objectName() == u"bangzhuMenu")
            help = action;
    }
    bar->insertMenu(help, m_menu);

    // Owned by this object and not by the menu: QMenu::clear() deletes the actions a menu owns,
    // and rebuild() adds this one again after clearing.
    m_watchThis = new QAction(tr("关注此搜索"), this);
    m_watchThis->setObjectName(u"guanzhucisousuo"_s);
    m_watchThis->setEnabled(false);
    connect(m_watchThis, &QAction::triggered, this, &WatchesMenu::watchRequested);
    connect(&watches, &session::Watches::watchesChanged, this, &WatchesMenu::rebuild);
    // Needed here although rebuild() adds it too: with no watches yet, 0 entries match 0 watches
    // and rebuild() returns early.
    m_menu->addAction(m_watchThis);
    rebuild();
}

void WatchesMenu::setCanWatch(bool can)
{
    m_watchThis->setEnabled(can);
}

QString WatchesMenu::caption(const session::Watch &watch)
{
    // "&" would make the next letter a shortcut.
    QString text = QString(watch.name).replace(u'&', u"&&"_s);
    // A watch named "R&D" with 3 new records becomes "R&&D  (3 条新)". The count is filled into its
    // own piece, so a "%1" in a name is left alone.
    if (watch.newCount > 0)
        text += u"  "_s + tr("(%1 条新)").arg(watch.newCount);
    if (watch.uncheckedSince.isValid()) {
        text += u"  "_s + tr("(自 %1 起无法检查)")
                              .arg(QLocale().toString(watch.uncheckedSince.toLocalTime(),
                                                      QLocale::ShortFormat));
    }
    return text;
}

QString WatchesMenu::title(qint64 total)
{
    return total > 0 ? tr("关注 (%1)").arg(total) : tr("关注");
}

void WatchesMenu::rebuild()
{
    m_menu->setTitle(title(m_watches.list().totalNew()));
    const QList<session::Watch> &watches = m_watches.list().watches();
    // Counts change while the user may have the menu open: the entries stay, with new words.
    if (m_entries.size() == watches.size()) {
        // Every caption is set again, so each one still fits its position if the order or the
        // names have changed.
        for (qsizetype i = 0; i < watches.size(); ++i)
            m_entries.at(i)->setTitle(caption(watches.at(i)));
        return;
    }
    // This leaves the submenus alive, as their actions belong to the submenus themselves; hence
    // the deletion below.
    m_menu->clear();
    // Later: the pick that led here may be one of their items, still being delivered.
    for (QMenu *entry : std::as_const(m_entries))
        entry->deleteLater();
    m_entries.clear();
    m_menu->addAction(m_watchThis);
    if (!watches.isEmpty())
        m_menu->addSeparator();
    for (qsizetype i = 0; i < watches.size(); ++i) {
        QMenu *entry = m_menu->addMenu(caption(watches.at(i)));
        m_entries.append(entry);
        entry->menuAction()->setObjectName(u"watch"_s + QString::number(i));
        QAction *open = entry->addAction(tr("显示"));
        open->setObjectName(u"xianshi"_s);
        // The position caught here stays valid because a list of another length gets new submenus.
        connect(open, &QAction::triggered, this, [this, i] { Q_EMIT openRequested(i); });
        QAction *rename = entry->addAction(tr("重命名…"));
        rename->setObjectName(u"chongmingming"_s);
        connect(rename, &QAction::triggered, this, [this, i] { askForName(i); });
        QAction *drop = entry->addAction(tr("取消关注"));
        drop->setObjectName(u"quxiaoguanzhu"_s);
        connect(drop, &QAction::triggered, this, [this, i] { m_watches.remove(i); });
    }
}

void WatchesMenu::askForName(qsizetype index)
{
    if (index < 0 || index >= m_watches.list().watches().size())
        return;
    // Not modal to the application: the window goes on while the name is typed.
    auto *dialog = new QInputDialog(m_menu->parentWidget()->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("重命名关注"));
    dialog->setLabelText(tr("名称："));
    // The name as stored, without the doubled "&" and the counts that caption() adds.
    dialog->setTextValue(m_watches.list().watches().at(index).name);
    const session::Listing listing = m_watches.list().watches().at(index).listing;
    // Sent only when the dialog is accepted, so cancelling renames nothing.
    connect(dialog, &QInputDialog::textValueSelected, this, [this, listing](const QString &name) {
        // Found again by its listing: the list may have changed while the name was typed.
        m_watches.rename(m_watches.list().indexOf(listing), name);
    });
    dialog->open();
}

} // namespace app
