#pragma once

#include <QStringView>

#include <span>

namespace app {

// One category item of a menu: its object name, its caption and the text it searches for.
struct CategoryItem
{
    QStringView name;
    QStringView caption;
    QStringView searchText;
};

// One entry of the menu bar that searches the catalogue. An entry is either a command that
// searches `searchText` itself (no items) or a menu of category items. A menu shows its first
// item, a separator and the rest; with `separatorBeforeLast` another separator precedes its
// last item.
struct MenuEntry
{
    QStringView name;
    QStringView caption;
    QStringView searchText;
    std::span<const CategoryItem> items;
    bool separatorBeforeLast = false;
};

// The searching entries of the menu bar, left to right, in menu order.
std::span<const MenuEntry> categoryMenus();

} // namespace app
