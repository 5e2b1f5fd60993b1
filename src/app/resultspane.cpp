#include "app/resultspane.h"

#include "eventhooks.h"
#include "newrecordsbold.h"
#include "panes.h"

#include "catalogue/columnorder.h"
#include "catalogue/recordmodel.h"
#include "session/recordfilter.h"
#include "widgets/listview.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace app {

using Edge = widgets::EdgeLayout::Edge;

ResultsPane::ResultsPane(widgets::EdgeLayout *layout, catalogue::RecordModel *records,
                         session::RecordFilter *filter, QObject *parent)
    : QObject(parent)
    , m_records(records)
    , m_recordFilter(filter)
{
    QWidget *client = layout->parentWidget();
    m_list = place(layout, new widgets::ListView(client), u"ListView"_s, {0, 780, 8775, 5595},
                   Edge::StretchWidth | Edge::StretchHeight);
    auto *shown = new NewRecordsInBold(this);
    shown->setSourceModel(records);
    m_list->setRowModel(shown);
    m_list->setSortRole(catalogue::RecordModel::SortRole);
    // Titles are Simplified Chinese: sorted as a Chinese reader expects, whatever the desktop's
    // own language.
    m_list->setSortLocale(QLocale(QLocale::Chinese, QLocale::China));
    addCopyCommand(m_list, tr("复制标题"), [this] { copySelectedTitle(); });
    m_list->setAccessibleName(tr("搜索结果"));
    m_list->setAccessibleDescription(tr("点击一行或按回车键显示它的下载地址"));

    // The links follow the row with the keyboard focus however it moves; a click or Enter on a
    // row lists them afresh even when it already was the current one.
    connect(m_list, &widgets::ListView::currentRowChanged, this, &ResultsPane::recordChosen);
    connect(m_list, &widgets::ListView::RowClick, this,
            [this](int row) { Q_EMIT recordChosen(row); });
    onEnterKey(m_list, [this] { Q_EMIT recordChosen(m_list->currentRow()); });
    connect(m_list, &QAbstractItemView::doubleClicked, this,
            [this] { Q_EMIT detailsRequested(m_list->currentRow()); });
    auto *details = new QShortcut(QKeySequence(Qt::AltModifier | Qt::Key_Return), m_list);
    details->setContext(Qt::WidgetShortcut);
    connect(details, &QShortcut::activated, this,
            [this] { Q_EMIT detailsRequested(m_list->currentRow()); });

    createFilter(layout);

    // Over the list's empty rows, where the eye looks for them, following the list as it is
    // resized.
    m_empty = new QLabel(m_list->viewport());
    auto *over = new QVBoxLayout(m_list->viewport());
    over->setSizeConstraint(QLayout::SetNoConstraint);
    over->setContentsMargins(16, 16, 16, 16);
    over->addWidget(m_empty);
    m_empty->setObjectName(u"emptyListing"_s);
    m_empty->setWordWrap(true);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setTextFormat(Qt::RichText);
    m_empty->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    m_empty->hide();
    connect(m_empty, &QLabel::linkActivated, this, &ResultsPane::alternativeRequested);

    QHeaderView *header = m_list->header();
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        if (m_wholeResult)
            Q_EMIT orderClicked(column);
    });
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this, header](int column) {
        // The header flips its own indicator on a click; the whole result's order is the
        // session's, which shows again here.
        if (m_wholeResult)
            showOrder(m_order);
        else
            Q_EMIT pageSorted(column >= 0 && header->isSortIndicatorShown());
    });
}

void ResultsPane::setOrdersWholeResult(bool whole)
{
    if (whole == m_wholeResult)
        return;
    m_wholeResult = whole;
    dropPageSort();
    m_list->setSortingEnabled(!whole);
    // Without the list's own sorting, the header still takes clicks and shows the order.
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setSortIndicatorShown(true);
    showOrder(m_order);
}

void ResultsPane::showOrder(catalogue::ListingOrder order)
{
    m_order = order;
    if (!m_wholeResult)
        return;
    const catalogue::SortIndicator indicator = catalogue::sortIndicatorOf(order);
    const QSignalBlocker quiet(m_list->header());
    m_list->header()->setSortIndicator(indicator.column, indicator.direction);
    m_list->header()->viewport()->update();
}

void ResultsPane::dropPageSort()
{
    if (m_wholeResult)
        return;
    m_list->header()->setSortIndicator(-1, Qt::AscendingOrder);
}

void ResultsPane::showEmptyListing(const QString &text, const QString &offer)
{
    if (text.isEmpty()) {
        m_empty->hide();
        return;
    }
    QString html = text.toHtmlEscaped();
    if (!offer.isEmpty())
        html += u"<br><br><a href=\"alternative\">"_s + offer.toHtmlEscaped() + u"</a>"_s;
    m_empty->setText(html);
    m_empty->setAccessibleName(text);
    m_empty->show();
}

void ResultsPane::setUpColumns(qreal scale)
{
    // The headers are the model's; the widths the form gave them, as large as the form is.
    using Column = catalogue::RecordModel::Column;
    const auto width = [scale](int pixels) { return qRound(pixels * scale); };
    m_list->setColumnWidth(Column::CategoryColumn, width(105));
    m_list->setColumnWidth(Column::TitleColumn, width(250));
    m_list->setColumnWidth(Column::RemarkColumn, width(90));
    m_list->setColumnWidth(Column::UpdateTimeColumn, width(140));
    m_list->applyStartupSettings();
    m_list->setChoosableColumns({Column::CategoryColumn, Column::TitleColumn, Column::RemarkColumn,
                                 Column::UpdateTimeColumn});
}

void ResultsPane::openFilter()
{
    m_filter->show();
    m_filter->raise();
    m_filter->setFocus();
    m_filter->selectAll();
}

void ResultsPane::createFilter(widgets::EdgeLayout *layout)
{
    // Over the list's lower right corner, where it covers the fewest rows at every size.
    m_filter = new QLineEdit(layout->parentWidget());
    m_filter->setObjectName(u"filter"_s);
    m_filter->setPlaceholderText(tr("在本页中筛选"));
    m_filter->setClearButtonEnabled(true);
    m_filter->setAccessibleName(tr("在本页中筛选"));
    layout->addWidget(m_filter, {355, 396, 226, 26}, Edge::FollowRight | Edge::FollowBottom);
    m_filter->hide();
    // The list keeps its row filter over a new page; only a new text filters again.
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_recordFilter->setText(text);
        if (m_recordFilter->isActive())
            m_list->setRowFilter(
                [filter = m_recordFilter](int row) { return filter->accepts(row); });
        else
            m_list->setRowFilter({});
    });
    // The session drops the filter when another listing comes: the box says so by going.
    connect(m_recordFilter, &session::RecordFilter::changed, this, [this] {
        if (m_recordFilter->text().isEmpty() && !m_filter->text().isEmpty()) {
            m_filter->clear();
            m_filter->hide();
        }
    });
    onKeyWhen(
        m_filter, Qt::Key_Escape, [] { return true; },
        [this] {
            m_filter->clear();
            m_filter->hide();
            m_list->setFocus();
        });
}

void ResultsPane::copySelectedTitle()
{
    // With nothing selected the clipboard keeps what it held.
    const int row = m_list->selectedRow();
    if (row >= 0)
        QGuiApplication::clipboard()->setText(m_records->records().at(row).Title().toString());
}

} // namespace app
