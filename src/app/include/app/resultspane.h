#pragma once

#include "catalogue/requests.h"

#include <QObject>

class QLabel;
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

    // Whether a header click asks for the whole result in another order (a service that takes
    // it) or sorts the rows of the page alone.
    void setOrdersWholeResult(bool whole);
    // The header's indicator for the order of the whole result.
    void showOrder(catalogue::ListingOrder order);
    // A new listing: rows sorted within the page go back to the service's order.
    void dropPageSort();
    // What stands where the rows would be while the page has none; empty hides it. `offer`,
    // when not empty, is the way on that alternativeRequested takes.
    void showEmptyListing(const QString &text, const QString &offer);

    widgets::ListView *list() const { return m_list; }
    QLineEdit *filterBox() const { return m_filter; }
    QLabel *emptyListing() const { return m_empty; }

Q_SIGNALS:
    // The user chose the record at `position` in the page (-1: none): the keyboard focus moved
    // to its row, or it was clicked or Entered, even when it already was the current one.
    void recordChosen(int position);
    // A header was clicked to order the whole result by its column.
    void orderClicked(int column);
    // The rows of the page were sorted by a header click (or went back to the page's order).
    void pageSorted(bool sorted);
    void alternativeRequested();
    // A double click on the record at `position`, or Alt+Enter on it (Enter keeps showing its
    // links): it is to be shown in full.
    void detailsRequested(int position);

private:
    void createFilter(widgets::EdgeLayout *layout);
    void copySelectedTitle();

    catalogue::RecordModel *m_records;
    session::RecordFilter *m_recordFilter;
    widgets::ListView *m_list = nullptr;
    QLineEdit *m_filter = nullptr;
    QLabel *m_empty = nullptr;
    bool m_wholeResult = false;
    catalogue::ListingOrder m_order = catalogue::ListingOrder::Newest;
};

} // namespace app
