#pragma once

#include <QListView>

namespace widgets {

// The list box control: a column of single-line items. A screen reader reads each line with
// its description and can press it, which is a click on it; otherwise a plain QListView.
class ListBox final : public QListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListBox)

public:
    explicit ListBox(QWidget *parent = nullptr);
};

} // namespace widgets
