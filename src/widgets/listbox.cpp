#include "widgets/listbox.h"

#include "itemviewaccessible.h"

namespace widgets {

ListBox::ListBox(QWidget *parent)
    : QListView(parent)
{
    ItemViewAccessible::installFactory();
}

} // namespace widgets
