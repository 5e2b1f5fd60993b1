#include "app/mainwindow.h"

#include "aboutbox.h"
#include "app/appicon.h"
#include "categorytable.h"
#include "eventhooks.h"
#include "statustext.h"
#include "windowstate.h"

#include "app/panels/sidepanels.h"
#include "platform/accessiblecontrols.h"
#include "catalogue/downloadlinkmodel.h"
#include "catalogue/linkaddress.h"
#include "catalogue/recordmodel.h"
#include "platform/busycursor.h"
#include "platform/edgelayout.h"
#include "platform/elidedlabel.h"
#include "platform/listbox.h"
#include "platform/listview.h"
#include "platform/shell.h"
#include "platform/skin.h"
#include "platform/twips.h"
#include "platform/web/webengine.h"
#include "session/browsingsession.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStringListModel>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// The client area below the menu bar, in twips.
constexpr int ClientWidthTwips = 13005;
constexpr int ClientHeightTwips = 8610;

using Edge = platform::EdgeLayout::Edge;

// Letter spacing, in percent of each character's width, of a caption spaced out for the eye.
constexpr qreal SpacedOutLetters = 135;

// At the default size every control stands where the form drew it; a larger window gives the
// extra room to the result list, keeps the paging buttons and the links under it at the bottom
// and the web panels at the right edge.
template <typename Widget>
Widget *place(platform::EdgeLayout *layout, Widget *widget, const QString &name,
              const QRect &twipRect, platform::EdgeLayout::Edges edges = Edge::Fixed)
{
    widget->setObjectName(name);
    const QRect pixels = platform::fromTwips(twipRect);
    widget->setGeometry(pixels);
    layout->addWidget(widget, pixels, edges);
    return widget;
}

QPushButton *button(platform::EdgeLayout *layout, const QString &name, const QString &caption,
                    const QRect &twipRect, platform::EdgeLayout::Edges edges = Edge::Fixed)
{
    auto *b =
        place(layout, new QPushButton(caption, layout->parentWidget()), name, twipRect, edges);
    b->setAutoDefault(false);
    return b;
}

// The web panels' strip keeps to the right edge and takes the window's height.
struct PanelEdges
{
    const char16_t *name;
    platform::EdgeLayout::Edges edges;
};
constexpr PanelEdges SidePanelEdges[] = {
    {u"WebBrowser1", Edge::FollowRight | Edge::StretchHeight},
    {u"WebBrowser2", Edge::FollowRight | Edge::StretchHeight},
    {u"LiuYan", Edge::FollowRight},
};

} // namespace

Main::Main(Settings settings, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , m_settings(std::move(settings))
    , m_session(new session::BrowsingSession(catalogue::Endpoint::at(m_settings.BaseUrl), this))
{
    setObjectName(u"Main"_s);
    setWindowIcon(appIcon());
    platform::installAccessibleControls();
    createControls();
    createMenus();
    createCommands();
    describeControls();
    // Closed panels, the filter box while it is not open and the web views' helper widget are
    // not for a screen reader.
    platform::readShownChildrenOnly(this);
    platform::readShownChildrenOnly(centralWidget());
    bindSession();
    resize(sizeHint());
}

Main::~Main() = default;

void Main::createControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(u"client"_s);
    m_layout = new platform::EdgeLayout(
        platform::fromTwips(QRect(0, 0, ClientWidthTwips, ClientHeightTwips)).size(), client);
    setCentralWidget(client);
    auto *layout = m_layout;

    m_list = place(layout, new platform::ListView(client), u"ListView"_s, {0, 600, 8775, 5775},
                   Edge::StretchWidth | Edge::StretchHeight);
    m_list->setRowModel(m_session->records());
    m_list->setSortRole(catalogue::RecordModel::SortRole);
    // Titles are Simplified Chinese: sorted as a Chinese reader expects, whatever the desktop's
    // own language.
    m_list->setSortLocale(QLocale(QLocale::Chinese, QLocale::China));
    addCopyCommand(m_list, tr("复制标题"), [this] { copySelectedTitle(); });

    m_field = place(layout, new QComboBox(client), u"xuanze"_s, {120, 90, 1095, 300});
    //: Where a search looks; the box is narrow.
    m_field->addItems({tr("分类", "search field"), tr("标题", "search field")});

    m_searchText = place(layout, new QLineEdit(client), u"Text1"_s, {1350, 50, 2085, 375});
    // A pasted text is searched whole, however long.
    m_searchText->setMaxLength(std::numeric_limits<int>::max());
    onLeftPress(m_searchText, [this] { m_searchText->clear(); });
    connect(m_searchText, &QLineEdit::returnPressed, this, &Main::search);
    offerSearchHistory();

    m_search = button(layout, u"SoSo"_s, tr("搜索"), {3480, 50, 855, 375});
    connect(m_search, &QPushButton::clicked, this, &Main::search);

    m_status = place(layout, new QLabel(u"0"_s, client), u"JiLu_Text"_s, {4440, 150, 4455, 255},
                     Edge::StretchWidth);
    m_status->setTextFormat(Qt::PlainText);

    m_next = button(layout, u"Hou"_s, tr("下一页"), {7080, 6435, 1335, 495},
                    Edge::FollowRight | Edge::FollowBottom);
    m_previous =
        button(layout, u"Qian"_s, tr("上一页"), {360, 6480, 1335, 495}, Edge::FollowBottom);
    m_previous->setEnabled(false);
    // Between the page buttons, where the eye looks when it pages.
    m_pagePosition = place(layout, new QLabel(client), u"pagePosition"_s, {1800, 6600, 1935, 255},
                           Edge::FollowBottom);
    m_pagePosition->setAlignment(Qt::AlignCenter);

    createLinkList(layout);
    createFilter(layout);

    auto *linksTitle = place(layout, new QLabel(tr("下载地址"), client), u"Label1"_s,
                             {3840, 6600, 975, 255}, Edge::FollowBottom);
    linksTitle->setBuddy(m_links);

    // The web panels come after the window is on screen; it must be ready for them now.
    platform::prepareWindowForWebViews(this);
}

void Main::createLinkList(platform::EdgeLayout *layout)
{
    QWidget *client = layout->parentWidget();
    m_links = place(layout, new platform::ListBox(client), u"List1"_s, {360, 7035, 8100, 1500},
                    Edge::FollowBottom | Edge::StretchWidth);
    m_links->setModel(m_session->links());
    m_links->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_links->setToolTip(tr("移动到自己喜欢的下载方式选中即可"));
    // Several links can be chosen (Ctrl, Shift, Ctrl+A) to copy or drag to a download program.
    m_links->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_links->setDragEnabled(true);
    m_links->setDragDropMode(QAbstractItemView::DragOnly);
    m_links->setDefaultDropAction(Qt::CopyAction);
    // Moving the selection with the keyboard only selects; a click or Enter opens the link. A
    // click with Ctrl or Shift adds to the selection and opens nothing.
    connect(m_links, &QListView::clicked, this, [this](const QModelIndex &line) {
        if (QGuiApplication::keyboardModifiers() == Qt::NoModifier)
            openDownloadLink(line.row());
    });
    onEnterKey(m_links, [this] { openDownloadLink(m_links->currentIndex().row()); });
    addCopyCommand(m_links, tr("复制链接地址"), [this] { copySelectedLinkAddresses(); });
    auto *copyAll = new QAction(tr("复制全部链接"), m_links);
    connect(copyAll, &QAction::triggered, this, [this] {
        QStringList addresses;
        for (const catalogue::DownloadEntry &entry : m_session->links()->entries())
            addresses.append(entry.address);
        if (!addresses.isEmpty())
            QGuiApplication::clipboard()->setText(addresses.join(u'\n'));
    });
    m_links->addAction(copyAll);

    // The address behind the current line, beside the list's title: a label alone does not say
    // where a link leads.
    m_linkAddress = place(layout, new platform::ElidedLabel(client), u"linkAddress"_s,
                          {4860, 6600, 2160, 255}, Edge::FollowBottom | Edge::StretchWidth);
    const auto showAddress = [this] {
        const QString address = m_session->linkAddress(m_links->currentIndex().row());
        m_linkAddress->setText(address);
        m_linkAddress->setToolTip(address);
    };
    connect(m_links->selectionModel(), &QItemSelectionModel::currentChanged, this, showAddress);
    connect(m_session->links(), &QAbstractItemModel::modelReset, this, showAddress);
}

void Main::createFilter(platform::EdgeLayout *layout)
{
    QWidget *client = layout->parentWidget();
    // Over the list's lower right corner, where it covers the fewest rows at every size.
    m_filter = new QLineEdit(client);
    m_filter->setObjectName(u"filter"_s);
    m_filter->setPlaceholderText(tr("在本页中筛选"));
    m_filter->setClearButtonEnabled(true);
    layout->addWidget(m_filter, {355, 396, 226, 26}, Edge::FollowRight | Edge::FollowBottom);
    m_filter->hide();
    connect(m_filter, &QLineEdit::textChanged, this, &Main::applyFilter);
    onKeyWhen(
        m_filter, Qt::Key_Escape, [] { return true; },
        [this] {
            m_filter->clear();
            m_filter->hide();
            m_list->setFocus();
        });
    m_filter->setAccessibleName(tr("在本页中筛选"));
}

void Main::createCommands()
{
    // Only while a load runs, so that Esc keeps its usual meaning in the controls otherwise.
    m_cancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_cancelShortcut->setContext(Qt::WindowShortcut);
    m_cancelShortcut->setEnabled(false);
    connect(m_cancelShortcut, &QShortcut::activated, m_session, &session::BrowsingSession::cancel);

    auto *reload = new QAction(tr("刷新"), this);
    reload->setObjectName(u"reload"_s);
    reload->setShortcut(QKeySequence::Refresh);
    reload->setShortcutContext(Qt::WindowShortcut);
    connect(reload, &QAction::triggered, m_session, &session::BrowsingSession::reload);
    addAction(reload);
    m_list->addAction(reload);

    // Ctrl+F filters the page on screen.
    auto *find = new QShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_F), this);
    connect(find, &QShortcut::activated, this, [this] {
        m_filter->show();
        m_filter->raise();
        m_filter->setFocus();
        m_filter->selectAll();
    });

    // Closing the window is quitting: it is the program's only one.
    auto *quit = new QAction(tr("退出"), this);
    quit->setObjectName(u"quit"_s);
    quit->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Q));
    quit->setShortcutContext(Qt::WindowShortcut);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);

    // The browser's keys for back and forward; the session turns a page only where the buttons
    // would.
    auto *back = new QShortcut(QKeySequence(Qt::AltModifier | Qt::Key_Left), this);
    connect(back, &QShortcut::activated, m_session, &session::BrowsingSession::previousPage);
    auto *forward = new QShortcut(QKeySequence(Qt::AltModifier | Qt::Key_Right), this);
    connect(forward, &QShortcut::activated, m_session, &session::BrowsingSession::nextPage);
}

void Main::bindSession()
{
    session::BrowsingSession *s = m_session;
    connect(s, &session::BrowsingSession::statusChanged, this, &Main::showStatus);
    connect(s, &session::BrowsingSession::loadingChanged, this, &Main::showLoading);
    connect(s, &session::BrowsingSession::pageChanged, this, &Main::showPaging);
    connect(m_next, &QPushButton::clicked, s, &session::BrowsingSession::nextPage);
    connect(m_previous, &QPushButton::clicked, s, &session::BrowsingSession::previousPage);

    // The links follow the row with the keyboard focus however it moves; a click or Enter on a
    // row lists them afresh even when it already was the current one.
    connect(m_list, &platform::ListView::currentRowChanged, s,
            &session::BrowsingSession::setCurrentRecord);
    connect(m_list, &platform::ListView::RowClick, s,
            [s](qint16 row) { s->setCurrentRecord(row); });
    onEnterKey(m_list, [this] { m_session->setCurrentRecord(m_list->currentRow()); });
}

void Main::describeControls()
{
    // Names for screen readers where a control has no caption of its own, descriptions where
    // the caption does not say what the control does.
    m_searchText->setAccessibleName(tr("搜索文字"));
    m_searchText->setAccessibleDescription(tr("要在分类或标题中查找的文字；点击会清空"));
    m_field->setAccessibleName(tr("搜索范围"));
    m_field->setAccessibleDescription(tr("在分类还是标题中查找"));
    m_field->view()->setAccessibleName(tr("搜索范围"));
    m_search->setAccessibleDescription(tr("在所选范围中查找输入的文字"));
    m_list->setAccessibleName(tr("搜索结果"));
    m_list->setAccessibleDescription(tr("点击一行或按回车键显示它的下载地址"));
    // The status is read by its text, which changes with every load; what it is stands in the
    // description.
    m_status->setAccessibleDescription(tr("状态"));
    m_previous->setAccessibleDescription(tr("显示上一页结果"));
    m_next->setAccessibleDescription(tr("显示下一页结果"));
    // Read by its text ("第 2 / 5 页"); what it is stands in the description.
    m_pagePosition->setAccessibleDescription(tr("页码"));
    m_links->setAccessibleName(tr("下载地址", "list of links"));
    m_links->setAccessibleDescription(tr("点击一项或按回车键用系统的程序打开它"));
    m_linkAddress->setAccessibleDescription(tr("所选下载链接的完整地址"));

    // The keyboard walks the window as the eye reads it, left to right and top to bottom: where
    // to look, what to look for, go, the results, the pages, the links.
    QWidget::setTabOrder(m_field, m_searchText);
    QWidget::setTabOrder(m_searchText, m_search);
    QWidget::setTabOrder(m_search, m_list);
    QWidget::setTabOrder(m_list, m_previous);
    QWidget::setTabOrder(m_previous, m_next);
    QWidget::setTabOrder(m_next, m_links);
}

SidePanels *Main::sidePanels()
{
    if (m_sidePanels)
        return m_sidePanels;
    // Made after every other control, so that the web panels lie above the status label where
    // the two touch.
    m_sidePanels = new SidePanels(centralWidget(), m_settings.AdPageUrl, m_settings.MessageBoardUrl,
                                  m_settings.webEnginePlugin);
    connect(m_sidePanels, &SidePanels::linkOpenRequested, this,
            [this](const QUrl &url) { openAddress(url.toString(QUrl::FullyEncoded)); });
    m_sidePanels->hideMessageBoard();
    // Taken into the layout where SidePanels put them, at their places of the default size.
    for (const auto &[name, edges] : SidePanelEdges) {
        if (auto *widget = centralWidget()->findChild<QWidget *>(QString::fromUtf16(name)))
            m_layout->addWidget(widget, widget->geometry(), edges);
    }
    m_sidePanels->startLoading();
    return m_sidePanels;
}
void Main::createMenus()
{
    for (const MenuEntry &entry : categoryMenus())
        addMenuEntry(entry);
    QAction *board = menuBar()->addAction(tr("在线留言"));
    board->setObjectName(u"zaixianliuyan"_s);
    connect(board, &QAction::triggered, this, [this] { sidePanels()->showMessageBoard(); });

    // Last, where every desktop puts it, so that the searching entries keep their places.
    QMenu *help = menuBar()->addMenu(tr("帮助"));
    help->setObjectName(u"bangzhu"_s);
    help->menuAction()->setObjectName(u"bangzhuMenu"_s);
    QAction *about = help->addAction(tr("关于 Qelvo"));
    about->setObjectName(u"guanyu"_s);
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, [this] { showAboutBox(this); });
}

void Main::addMenuEntry(const MenuEntry &entry)
{
    const auto addItem = [this](auto *owner, QStringView name, const char *caption,
                                QStringView searchText) {
        const ShownCaption shown = shownCaption(menuCaption(caption));
        QAction *action = owner->addAction(shown.text);
        if (shown.spacedOut) {
            QFont spaced = action->font();
            // About the width of the spaces the caption was written with.
            spaced.setLetterSpacing(QFont::PercentageSpacing, SpacedOutLetters);
            action->setFont(spaced);
        }
        action->setObjectName(name.toString());
        connect(action, &QAction::triggered, this,
                [this, searchText] { searchCategory(searchText); });
    };

    if (entry.items.empty()) {
        addItem(menuBar(), entry.name, entry.caption, entry.searchText);
        return;
    }
    QMenu *menu = menuBar()->addMenu(menuCaption(entry.caption));
    menu->setObjectName(entry.name.toString());
    menu->menuAction()->setObjectName(entry.name.toString() + u"Menu"_s);
    for (std::size_t i = 0; i < entry.items.size(); ++i) {
        const bool last = i + 1 == entry.items.size();
        if (i == 1 || (last && entry.separatorBeforeLast && i > 1))
            menu->addSeparator();
        const CategoryItem &item = entry.items[i];
        addItem(menu, item.name, item.caption, item.searchText);
    }
}

void Main::Load()
{
    // The panels' first steps (hide the board, navigate both) come with the panels themselves.
    afterFirstPaint(centralWidget(), [this] {
        // A window closed straight away has no use for a web engine starting up.
        if (isVisible())
            sidePanels();
    });
    m_field->setCurrentIndex(0);

    setWindowTitle(u"Qelvo3.0"_s);
    m_previous->setEnabled(false);
    m_next->setEnabled(false);
    m_search->setEnabled(false);

    m_list->ResetColumns();
    m_list->AddColumn(0, tr("分类"), 105);
    m_list->AddColumn(1, tr("标题"), 250);
    m_list->AddColumn(2, tr("备注"), 90);
    m_list->AddColumn(3, tr("更新时间"), 140);
    m_list->AddColumn(4, tr("id"), 0);
    m_list->applyStartupSettings();
    m_list->setChoosableColumns({0, 1, 2, 3});

    followDesktopColours();
    // The skin may change the menu bar's height; the client area keeps its default size.
    resize(sizeHint());
    restoreWindowState();

    m_search->setEnabled(true);
    m_session->start();
}

void Main::changeEvent(QEvent *event)
{
    // The desktop turned dark or light while the program runs. Depending on the platform this
    // arrives as a change of the application's palette or of the window's.
    const bool paletteChange = event->type() == QEvent::ApplicationPaletteChange ||
                               event->type() == QEvent::PaletteChange;
    if (paletteChange && m_darkColours &&
        platform::isDarkPalette(QGuiApplication::palette()) != *m_darkColours)
        followDesktopColours();
    QMainWindow::changeEvent(event);
}

void Main::followDesktopColours()
{
    const bool dark = platform::isDarkPalette(QGuiApplication::palette());
    m_darkColours = dark;
    // Red on a dark window is hard to read: a lighter red keeps the status legible.
    QPalette status = m_status->palette();
    status.setColor(QPalette::WindowText, dark ? QColor(255, 138, 128) : QColor(255, 0, 0));
    m_status->setPalette(status);
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // A skin without a counterpart for these colours gives way to the desktop's palette.
        if (!platform::attachSkin(*application, m_settings.skinFile))
            application->setStyleSheet(QString());
    }
}

void Main::showStatus(const session::LoadStatus &status)
{
    if (!m_filter->text().isEmpty() && status.state == session::LoadStatus::State::Shown)
        showFilteredCount();
    else
        m_status->setText(statusText(status));
}

void Main::applyFilter(const QString &text)
{
    const QString folded = catalogue::foldedForMatching(text);
    if (folded.isEmpty()) {
        m_list->setRowFilter({});
        m_status->setText(statusText(m_session->status()));
        return;
    }
    const catalogue::RecordModel *records = m_session->records();
    m_list->setRowFilter([records, folded](int row) { return records->matches(row, folded); });
    showFilteredCount();
}

void Main::showFilteredCount()
{
    m_status->setText(tr("本页 %1 个资源中显示 %2 个")
                          .arg(m_session->records()->rowCount())
                          .arg(m_list->shownRowCount()));
}

void Main::showLoading(bool loading)
{
    m_cancelShortcut->setEnabled(loading);
    if (loading)
        m_busy = std::make_unique<platform::BusyCursor>();
    else
        m_busy.reset();
}

void Main::showPaging()
{
    m_previous->setEnabled(m_session->canGoBack());
    m_next->setEnabled(m_session->canGoForward());
    m_pagePosition->setText(pagePositionText(m_session->shownPage()->page, m_session->pageCount()));
}

void Main::closeEvent(QCloseEvent *event)
{
    // The answer has nowhere to go, and a pending fetch must not hold the program open.
    m_session->cancel();
    writeWindowState(m_settings.stateFile, {saveGeometry(), m_list->header()->saveState(),
                                            m_field->currentIndex(), m_history.entries()});
    QMainWindow::closeEvent(event);
}

void Main::restoreWindowState()
{
    const WindowState saved = readWindowState(m_settings.stateFile);
    // restoreGeometry() refuses what it cannot read, and moves a window saved on a screen that
    // is gone onto one that is there.
    if (!saved.geometry.isEmpty())
        restoreGeometry(saved.geometry);
    if (!saved.columns.isEmpty())
        m_list->restoreColumns(saved.columns);
    if (saved.searchField >= 0 && saved.searchField < m_field->count())
        m_field->setCurrentIndex(saved.searchField);
    m_history = session::SearchHistory(saved.searches);
    m_historyTexts->setStringList(historyTexts());
}

void Main::search()
{
    const session::PastSearch typed{m_searchText->text(),
                                    static_cast<catalogue::SearchField>(m_field->currentIndex())};
    m_history.add(typed);
    m_historyTexts->setStringList(historyTexts());
    m_session->search(typed.text, typed.field);
}

void Main::searchCategory(QStringView searchText)
{
    // A menu pick is not a search the user typed: it stays out of the history.
    m_field->setCurrentIndex(0);
    m_searchText->setText(searchText.toString());
    m_session->search(searchText.toString(), catalogue::SearchField::Category);
}

void Main::offerSearchHistory()
{
    m_historyTexts = new QStringListModel(this);
    auto *completer = new QCompleter(m_historyTexts, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    m_searchText->setCompleter(completer);
    // An earlier search chosen runs again, in the field it looked in.
    connect(completer, qOverload<const QString &>(&QCompleter::activated), this,
            [this](const QString &text) {
                for (const session::PastSearch &past : m_history.entries()) {
                    if (past.text == text) {
                        m_field->setCurrentIndex(static_cast<int>(past.field));
                        break;
                    }
                }
                m_searchText->setText(text);
                search();
            });
    // Down in an empty box lists every earlier search.
    onKeyWhen(
        m_searchText, Qt::Key_Down, [this] { return m_searchText->text().isEmpty(); },
        [completer] {
            completer->setCompletionPrefix(QString());
            completer->complete();
        });

    m_clearHistory = new QAction(tr("清除搜索历史"), this);
    m_clearHistory->setObjectName(u"clearSearchHistory"_s);
    connect(m_clearHistory, &QAction::triggered, this, [this] {
        m_history.clear();
        m_historyTexts->setStringList({});
    });
    // The box's own menu (undo, copy, paste, ...) with the history's command below it.
    m_searchText->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_searchText, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu *menu = m_searchText->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        menu->addAction(m_clearHistory);
        m_clearHistory->setEnabled(!m_history.entries().isEmpty());
        menu->popup(m_searchText->mapToGlobal(at));
    });
}

QStringList Main::historyTexts() const
{
    QStringList texts;
    for (const session::PastSearch &past : m_history.entries()) {
        if (!texts.contains(past.text))
            texts.append(past.text);
    }
    return texts;
}

void Main::copySelectedTitle()
{
    const int row = m_list->selectedRow();
    if (row >= 0)
        QGuiApplication::clipboard()->setText(
            m_session->records()->records().at(row).Title().toString());
}

void Main::copySelectedLinkAddresses()
{
    QList<int> lines;
    for (const QModelIndex &selected : m_links->selectionModel()->selectedIndexes())
        lines.append(selected.row());
    if (lines.isEmpty())
        return;
    std::sort(lines.begin(), lines.end());
    QStringList addresses;
    for (int line : std::as_const(lines))
        addresses.append(m_session->linkAddress(line));
    QGuiApplication::clipboard()->setText(addresses.join(u'\n'));
}

void Main::openDownloadLink(int line)
{
    const QString address = m_session->linkAddress(line);
    if (!address.isEmpty())
        openAddress(address);
}

void Main::openAddress(const QString &address)
{
    switch (catalogue::linkHandling(QStringView(address))) {
    case catalogue::LinkHandling::Refuse:
        m_status->setText(tr("此链接不会交给系统打开：本地文件、脚本和数据地址一律不打开"));
        return;
    case catalogue::LinkHandling::Open:
        openWithDesktop(address);
        return;
    case catalogue::LinkHandling::AskFirst:
        askBeforeOpening(address);
        return;
    }
}

void Main::openWithDesktop(const QString &address)
{
    if (!platform::openWithDesktop(address))
        m_status->setText(tr("系统中没有能打开此链接的程序"));
}

void Main::askBeforeOpening(const QString &address)
{
    const QString scheme = catalogue::linkScheme(QStringView(address)).toString();
    auto *question = new QMessageBox(
        QMessageBox::Question, tr("打开链接"),
        //: %1 is the link's scheme (such as thunder or magnet), %2 the whole address.
        tr("此链接将交给系统中处理 %1: 地址的程序打开，是否继续？\n\n%2").arg(scheme, address),
        QMessageBox::Yes | QMessageBox::No, this);
    question->setObjectName(u"askBeforeOpening"_s);
    // The address comes from the service or a page: shown as the text it is.
    question->setTextFormat(Qt::PlainText);
    question->setDefaultButton(QMessageBox::No);
    question->setAttribute(Qt::WA_DeleteOnClose);
    connect(question->button(QMessageBox::Yes), &QAbstractButton::clicked, this,
            [this, address] { openWithDesktop(address); });
    question->open();
}

} // namespace app
