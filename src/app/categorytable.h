#pragma once

#include <QString>
#include <QStringView>

#include <span>

namespace app {

// One category item of a menu: its object name, its caption and the text it searches for.
// The caption is the UTF-8 source text, shown through menuCaption() in the interface language;
// the search text is what the catalogue files records under and is never translated.
struct CategoryItem
{
    QStringView name;
    const char *caption;
    QStringView searchText;
};

// One entry of the menu bar that searches the catalogue. An entry is either a command that
// searches `searchText` itself (no items) or a menu of category items. A menu shows its first
// item, a separator and the rest; with `separatorBeforeLast` another separator precedes its
// last item.
struct MenuEntry
{
    QStringView name;
    const char *caption;
    QStringView searchText;
    std::span<const CategoryItem> items;
    bool separatorBeforeLast = false;
};

// The searching entries of the menu bar, left to right, in menu order.
std::span<const MenuEntry> categoryMenus();

// A menu entry's or item's caption in the interface language.
QString menuCaption(const char *caption);

// A caption spaced out for the eye ("输 入 法": single characters between single spaces) is
// a word all the same: its text is the word, so that a screen reader reads it as one, and the
// spacing is left to the font.
struct ShownCaption
{
    QString text;
    bool spacedOut = false;
};
ShownCaption shownCaption(const QString &caption);

} // namespace app
