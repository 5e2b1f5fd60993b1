/*
 * Fills the menu bar from the category table and turns the user's picks into signals. The
 * constructor adds the table's entries, then the message board and the help menu, so the order of
 * its calls is the order on the bar. A category item sends its search text with categoryChosen; no
 * search runs here, since the window connects the signals to what acts on them.
 */
#include "app/menus.h"

#include "categorytable.h"

#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Letter spacing, in percent of each character's width, of a caption spaced out for the eye.
constexpr qreal SpacedOutLetters = 135;

} // namespace

Menus::Menus(QMenuBar *bar, QObject *parent)
    : QObject(parent)
    , m_bar(bar)
{
    for (const MenuEntry &entry : categoryMenus())
        addEntry(entry);
    QAction *board = m_bar->addAction(tr("在线留言"));
    board->setObjectName(u"zaixianliuyan"_s);
    connect(board, &QAction::triggered, this, &Menus::messageBoardChosen);

    // Last, where every desktop puts it, so that the searching entries keep their places.
    QMenu *help = m_bar->addMenu(tr("帮助"));
    help->setObjectName(u"bangzhu"_s);
    help->menuAction()->setObjectName(u"bangzhuMenu"_s);
    QAction *keys = help->addAction(tr("键盘快捷键"));
    keys->setObjectName(u"kuaijiejian"_s);
    connect(keys, &QAction::triggered, this, &Menus::keysChosen);
    QAction *about = help->addAction(tr("关于 Qelvo"));
    about->setObjectName(u"guanyu"_s);
    // On macOS this role moves the item into the application menu.
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, &Menus::aboutChosen);
}

void Menus::addEntry(const MenuEntry &entry)
{
    const auto addItem = [this](auto *owner, QStringView name, const char *caption,
                                QStringView searchText) {
        const ShownCaption shown = shownCaption(menuCaption(caption));
        QAction *action = owner->addAction(shown.text);
        if (shown.spacedOut) {
            QFont spaced = action->font();
            // About the width of the spaces the caption was written with.
            spaced.setLetterSpacing(QFont::PercentageSpacing, SpacedOutLetters);
            action->setFont(spaced);
        }
        action->setObjectName(name.toString());
        // The view is captured, not its characters, so the entry's text must live as long as the
        // action.
        connect(action, &QAction::triggered, this,
                [this, searchText] { Q_EMIT categoryChosen(searchText.toString()); });
    };

    if (entry.items.empty()) {
        addItem(m_bar, entry.name, entry.caption, entry.searchText);
        return;
    }
    QMenu *menu = m_bar->addMenu(menuCaption(entry.caption));
    menu->setObjectName(entry.name.toString());
    // The menu and its action are two objects; the suffix keeps a lookup by name unambiguous.
    menu->menuAction()->setObjectName(entry.name.toString() + u"Menu"_s);
    for (std::size_t i = 0; i < entry.items.size(); ++i) {
        const bool last = i + 1 == entry.items.size();
        // With four items and separatorBeforeLast, lines come before the second and the fourth;
        // with two items, i > 1 prevents a doubled line.
        if (i == 1 || (last && entry.separatorBeforeLast && i > 1))
            menu->addSeparator();
        const CategoryItem &item = entry.items[i];
        addItem(menu, item.name, item.caption, item.searchText);
    }
}

} // namespace app
