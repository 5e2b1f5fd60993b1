#pragma once

#include <QObject>

class QLineEdit;

namespace catalogue {
class RecordModel;
}
namespace session {
class RecordFilter;
}
namespace widgets {
class EdgeLayout;
class ListView;
} // namespace widgets

namespace app {

// The results: the page's records as the report list `ListView` (sortable by a header click,
// its columns chosen from the header's menu), and the box Ctrl+F shows over it to narrow the
// page to a text. The records and the filter are the session's; the pane shows them and says
// which record the user chose.
class ResultsPane final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultsPane)

public:
    // `records` and `filter` are not owned.
    ResultsPane(widgets::EdgeLayout *layout, catalogue::RecordModel *records,
                session::RecordFilter *filter, QObject *parent = nullptr);

    // Columns, their widths (those of the form times `scale`) and the list's look as the window
    // starts.
    void setUpColumns(qreal scale = 1);
    // Shows the filter box, with its text selected and the keyboard focus.
    void openFilter();

    widgets::ListView *list() const { return m_list; }
    QLineEdit *filterBox() const { return m_filter; }

Q_SIGNALS:
    // The user chose the record at `position` in the page (-1: none): the keyboard focus moved
    // to its row, or it was clicked or Entered, even when it already was the current one.
    void recordChosen(int position);

private:
    void createFilter(widgets::EdgeLayout *layout);
    void copySelectedTitle();

    catalogue::RecordModel *m_records;
    session::RecordFilter *m_recordFilter;
    widgets::ListView *m_list = nullptr;
    QLineEdit *m_filter = nullptr;
};

} // namespace app
