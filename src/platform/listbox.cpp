/*
 * Each list box constructed calls ListViewAccessible to install its accessibility factory.
 */
#include "platform/listbox.h"

#include "listviewaccessible.h"

namespace platform {

ListBox::ListBox(QWidget *parent)
    : QListView(parent)
{
    ListViewAccessible::installFactory();
}

} // namespace platform
