#pragma once

#include <QObject>

class QAbstractItemModel;
class QComboBox;
class QLabel;
class QToolButton;

namespace widgets {
class EdgeLayout;
}

namespace app {

// The row between the search bar and the results that says what the listing is within and
// how it is arranged: the category list (`categoryList`, a button whose pop-up lists the
// service's categories with their counts and, during a search, its matches in each), the
// scope mark (`scopeMark`, "在 电影-动作 中 ×", which a click removes) and, where the service
// cannot order the whole result, the mark that a header click sorted only the page
// (`pageSortMark`). It keeps no state: the session's signals set it.
//
// The category list is a pop-up rather than a side tree or panel: the window's places are
// fixed, the results need their width, and the list is wanted only at the moment of choosing,
// where typing in its box narrows hundreds of categories to a few.
class ListingBar final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListingBar)

public:
    // `categories` is the service's category list (rows with the name under `nameRole`); not
    // owned.
    ListingBar(widgets::EdgeLayout *layout, QAbstractItemModel *categories, int nameRole,
               QObject *parent = nullptr);

    // What the service takes: with protocol 2 the category list and the page sizes (showing
    // `pageSize`, 0 for the service's own); a seed service has neither, nor a scope.
    void followProtocol(bool protocol2, int pageSize);
    // Makes the category button as wide as its caption and arrow need in the interface's
    // language, font and look, a form scaled by `scale`; the scope mark beside it gives up
    // what it takes. Where the caption fits (the Chinese one does at the default size) both
    // stay where drawn.
    void fitCategoryButton(qreal scale);
    // How many categories and records the service holds, on the button.
    void showCatalogueSize(int categories, qint64 records);
    void showScope(const QString &scope);
    void showPageSortMark(bool shown);

    QToolButton *categoryButton() const { return m_categories; }
    QToolButton *scopeMark() const { return m_scope; }
    QLabel *pageSortMark() const { return m_pageSort; }
    QComboBox *pageSizeChooser() const { return m_pageSize; }

Q_SIGNALS:
    void categoryChosen(const QString &category);
    void scopeRemovalRequested();
    void pageSizeChosen(int size);

private:
    void showPageSize(int size);

    widgets::EdgeLayout *m_layout;
    QToolButton *m_categories = nullptr;
    QToolButton *m_scope = nullptr;
    QLabel *m_pageSort = nullptr;
    QComboBox *m_pageSize = nullptr;
};

} // namespace app
