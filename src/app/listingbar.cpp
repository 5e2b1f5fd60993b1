#include "app/listingbar.h"

#include "panes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// The pop-up of the category button: a box that narrows the list as one types, and the list.
// Enter or a click takes the category under the cursor.
void fillCategoryMenu(QMenu *menu, QAbstractItemModel *categories, int nameRole,
                      const std::function<void(const QString &)> &choose)
{
    auto *panel = new QWidget(menu);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);
    auto *narrow = new QLineEdit(panel);
    narrow->setObjectName(u"categoryFilter"_s);
    narrow->setPlaceholderText(ListingBar::tr("输入以筛选分类"));
    narrow->setClearButtonEnabled(true);
    narrow->setAccessibleName(ListingBar::tr("筛选分类"));
    auto *shown = new QSortFilterProxyModel(panel);
    shown->setSourceModel(categories);
    shown->setFilterRole(nameRole);
    shown->setFilterCaseSensitivity(Qt::CaseInsensitive);
    auto *list = new QListView(panel);
    list->setObjectName(u"categoryListView"_s);
    list->setModel(shown);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAccessibleName(ListingBar::tr("分类列表"));
    list->setMinimumSize(280, 360);
    column->addWidget(narrow);
    column->addWidget(list);
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(panel);
    menu->addAction(action);

    QObject::connect(narrow, &QLineEdit::textChanged, shown,
                     &QSortFilterProxyModel::setFilterFixedString);
    const auto take = [menu, nameRole, choose](const QModelIndex &index) {
        if (!index.isValid())
            return;
        menu->close();
        choose(index.data(nameRole).toString());
    };
    QObject::connect(list, &QListView::activated, menu, take);
    QObject::connect(list, &QListView::clicked, menu, take);
    // Down from the box goes into the list; Enter in the box takes the first category shown.
    QObject::connect(narrow, &QLineEdit::returnPressed, menu,
                     [shown, take] { take(shown->index(0, 0)); });
    // Each opening starts from the whole list, typing at once.
    const auto reset = [narrow] {
        narrow->clear();
        narrow->setFocus(Qt::PopupFocusReason);
    };
    QObject::connect(menu, &QMenu::aboutToShow, narrow, reset);
    reset();
}

constexpr QRect CategoryButtonTwips{120, 450, 1095, 300};
constexpr QRect ScopeMarkTwips{1350, 450, 3000, 300};

} // namespace

ListingBar::ListingBar(widgets::EdgeLayout *layout, QAbstractItemModel *categories, int nameRole,
                       QObject *parent)
    : QObject(parent)
    , m_layout(layout)
{
    QWidget *client = layout->parentWidget();
    m_categories = place(layout, new QToolButton(client), u"categoryList"_s, CategoryButtonTwips);
    m_categories->setText(tr("分类列表"));
    m_categories->setPopupMode(QToolButton::InstantPopup);
    m_categories->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_categories->setAccessibleDescription(
        tr("服务器上的全部分类和各自的资源数，选一个即在其中查找"));
    // Filled when first opened: start-up does not wait for a list that may never be wanted.
    auto *menu = new QMenu(m_categories);
    connect(menu, &QMenu::aboutToShow, this, [this, menu, categories, nameRole] {
        if (menu->isEmpty())
            fillCategoryMenu(menu, categories, nameRole,
                             [this](const QString &name) { Q_EMIT categoryChosen(name); });
    });
    m_categories->setMenu(menu);
    m_categories->hide();

    m_scope = place(layout, new QToolButton(client), u"scopeMark"_s, ScopeMarkTwips);
    m_scope->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_scope->setAutoRaise(true);
    m_scope->setAccessibleDescription(
        tr("标题和全部字段的查找只在这个分类中进行；按下移除，或在空的搜索框中按 Esc"));
    connect(m_scope, &QToolButton::clicked, this, &ListingBar::scopeRemovalRequested);
    m_scope->hide();

    m_pageSort = place(layout, new QLabel(tr("只排序了本页"), client), u"pageSortMark"_s,
                       {4440, 470, 2520, 255});
    m_pageSort->setToolTip(tr("这个服务器不能按列排序全部结果，点击列标题只排列当前页"));
    m_pageSort->hide();

    m_pageSize = place(layout, new QComboBox(client), u"pageSize"_s, {7080, 450, 1335, 300},
                       widgets::EdgeLayout::Edge::FollowRight);
    for (const int size : {20, 50, 100})
        //: How many records a page shows.
        m_pageSize->addItem(tr("每页 %1 条").arg(size), size);
    m_pageSize->setAccessibleName(tr("每页条数"));
    connect(m_pageSize, &QComboBox::activated, this,
            [this] { Q_EMIT pageSizeChosen(m_pageSize->currentData().toInt()); });
    m_pageSize->hide();
}

void ListingBar::followProtocol(bool protocol2, int pageSize)
{
    m_categories->setVisible(protocol2);
    m_pageSize->setVisible(protocol2);
    showPageSize(pageSize);
    if (!protocol2)
        showScope(QString());
}

void ListingBar::showPageSize(int size)
{
    // The service's own size is 20 unless its operator chose another; the chooser shows 20 then.
    const int item = m_pageSize->findData(size == 0 ? 20 : size);
    if (item >= 0)
        m_pageSize->setCurrentIndex(item);
}

void ListingBar::fitCategoryButton(qreal scale)
{
    // Measured in the look the button has now: a skin pads it. Its size hint is the caption
    // with a space either side and its frame; the arrow that says it drops down is drawn in
    // the corner, so it takes the spaces' room and needs its own.
    m_categories->ensurePolished();
    const QFontMetrics metrics = m_categories->fontMetrics();
    const int caption = metrics.horizontalAdvance(m_categories->text());
    const int frame =
        m_categories->sizeHint().width() - caption - 2 * metrics.horizontalAdvance(u' ');
    QStyleOptionToolButton option;
    option.initFrom(m_categories);
    const int arrow =
        m_categories->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, m_categories);
    widenInto(m_layout, scale, frame + caption + arrow, m_categories, CategoryButtonTwips, m_scope,
              ScopeMarkTwips);
}

void ListingBar::showCatalogueSize(int categories, qint64 records)
{
    //: %1 categories, %2 records in the catalogue.
    m_categories->setToolTip(tr("共 %1 个分类，%2 个资源").arg(categories).arg(records));
}

void ListingBar::showScope(const QString &scope)
{
    //: The mark of the category searches stay within; a click on it removes it.
    m_scope->setText(tr("在 %1 中 ×").arg(scope));
    m_scope->setAccessibleName(tr("查找范围：%1").arg(scope));
    m_scope->setVisible(!scope.isEmpty());
}

void ListingBar::showPageSortMark(bool shown)
{
    m_pageSort->setVisible(shown);
}

} // namespace app
