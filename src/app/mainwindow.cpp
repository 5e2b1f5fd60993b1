#include "mainwindow.h"

#include "appicon.h"
#include "categorytable.h"
#include "eventhooks.h"
#include "geometry.h"
#include "resultview.h"

#include "catalogue/downloadfield.h"
#include "catalogue/linkaddress.h"
#include "catalogue/recordmodel.h"
#include "catalogue/resultpage.h"
#include "panels/sidepanels.h"
#include "platform/busycursor.h"
#include "platform/listview.h"
#include "platform/shell.h"
#include "platform/skin.h"
#include "platform/web/webengine.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStringListModel>

#include <limits>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// The client area below the menu bar, in twips.
constexpr int ClientWidthTwips = 13005;
constexpr int ClientHeightTwips = 8610;

template <typename Widget> Widget *place(Widget *widget, const QString &name, const QRect &twipRect)
{
    widget->setObjectName(name);
    widget->setGeometry(fromTwips(twipRect));
    return widget;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption,
                    const QRect &twipRect)
{
    auto *b = place(new QPushButton(caption, parent), name, twipRect);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The one load in flight. Letting go of it stops the fetch and restores the cursor.
struct Main::PendingLoad
{
    PendingLoad(platform::TransferJob *job, PageUse use, PagePosition target)
        : job(job)
        , use(use)
        , target(target)
    {
    }
    ~PendingLoad()
    {
        if (job)
            job->abort();
    }
    Q_DISABLE_COPY_MOVE(PendingLoad)

    QPointer<platform::TransferJob> job;
    PageUse use;
    PagePosition target;
    platform::BusyCursor busy;
};

Main::Main(Settings settings, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint)
    , m_settings(std::move(settings))
    , m_transfer(new platform::Transfer(this))
{
    setObjectName(u"Main"_s);
    setWindowIcon(appIcon());
    createControls();
    createMenus();
    describeControls();
    setFixedSize(sizeHint());

    m_cancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_cancelShortcut->setContext(Qt::WindowShortcut);
    // Only while a load runs, so that Esc keeps its usual meaning in the controls otherwise.
    m_cancelShortcut->setEnabled(false);
    connect(m_cancelShortcut, &QShortcut::activated, this, &Main::cancelLoad);
}

Main::~Main() = default;

void Main::createControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(u"client"_s);
    client->setFixedSize(fromTwips(QRect(0, 0, ClientWidthTwips, ClientHeightTwips)).size());
    setCentralWidget(client);

    m_records = new catalogue::RecordModel(this);
    m_list = place(new platform::ListView(client), u"ListView"_s, {0, 600, 8775, 5775});
    m_list->setRowModel(m_records);
    m_list->setSortRole(catalogue::RecordModel::SortRole);
    // Titles are Simplified Chinese: sorted as a Chinese reader expects, whatever the desktop's
    // own language.
    m_list->setSortLocale(QLocale(QLocale::Chinese, QLocale::China));
    connect(m_list, &platform::ListView::RowClick, this, &Main::showDownloadLinks);
    addCopyCommand(m_list, tr("复制标题"), [this] { copySelectedTitle(); });
    // Enter on the row with the keyboard focus shows its links as a click does, so the keyboard
    // alone gets there.
    onEnterKey(m_list, [this] {
        if (const int row = m_list->currentRow(); row >= 0)
            showDownloadLinks(static_cast<qint16>(row));
    });

    m_field = place(new QComboBox(client), u"xuanze"_s, {120, 90, 1095, 300});
    //: Where a search looks; the box is narrow.
    m_field->addItems({tr("分类", "search field"), tr("标题", "search field")});

    m_searchText = place(new QLineEdit(client), u"Text1"_s, {1350, 50, 2085, 375});
    // A pasted text is searched whole, however long.
    m_searchText->setMaxLength(std::numeric_limits<int>::max());
    onLeftPress(m_searchText, [this] { m_searchText->clear(); });
    connect(m_searchText, &QLineEdit::returnPressed, this, &Main::search);

    m_search = button(client, u"SoSo"_s, tr("搜索"), {3480, 50, 855, 375});
    connect(m_search, &QPushButton::clicked, this, &Main::search);

    m_status = place(new QLabel(u"0"_s, client), u"JiLu_Text"_s, {4440, 150, 4455, 255});
    m_status->setTextFormat(Qt::PlainText);
    QPalette red = m_status->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_status->setPalette(red);

    m_next = button(client, u"Hou"_s, tr("下一页"), {7080, 6435, 1335, 495});
    connect(m_next, &QPushButton::clicked, this, [this] { turnPage(+1, PageUse::NextPage); });
    m_previous = button(client, u"Qian"_s, tr("上一页"), {360, 6480, 1335, 495});
    m_previous->setEnabled(false);
    connect(m_previous, &QPushButton::clicked, this,
            [this] { turnPage(-1, PageUse::PreviousPage); });

    m_linkLabels = place(new QListWidget(client), u"List1"_s, {360, 7035, 8100, 1500});
    m_linkLabels->setToolTip(tr("移动到自己喜欢的下载方式选中即可"));
    // Moving the selection with the keyboard only selects; a click or Enter opens the link.
    connect(m_linkLabels, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { openDownloadLink(m_linkLabels->row(item)); });
    onEnterKey(m_linkLabels, [this] { openDownloadLink(m_linkLabels->currentRow()); });
    addCopyCommand(m_linkLabels, tr("复制链接地址"), [this] { copySelectedLinkAddress(); });

    m_linkAddressModel = new QStringListModel(this);
    // Hidden lists are the window's storage: List2 holds the addresses of List1's labels, List3
    // the download field of each result row.
    auto *linkAddresses = place(new QListView(client), u"List2"_s, {2160, 6360, 1215, 420});
    linkAddresses->setModel(m_linkAddressModel);
    linkAddresses->hide();

    m_clickedField =
        place(new QLineEdit(u"Text6"_s, client), u"HaunCun_Text"_s, {1800, 6600, 1545, 285});
    // A download field lists up to 32,767 links: it must be held whole.
    m_clickedField->setMaxLength(std::numeric_limits<int>::max());
    m_clickedField->hide();

    m_downloadFieldLines = new catalogue::DownloadFieldLines(m_records, this);
    auto *downloadFields = place(new QListView(client), u"List3"_s, {2160, 6480, 1455, 420});
    downloadFields->setModel(m_downloadFieldLines);
    downloadFields->hide();

    auto *linksTitle =
        place(new QLabel(tr("下载地址"), client), u"Label1"_s, {3840, 6600, 975, 255});
    linksTitle->setBuddy(m_linkLabels);

    // The web panels come after the window is on screen; it must be ready for them now.
    platform::prepareWindowForWebViews(this);
}

void Main::describeControls()
{
    // Names for screen readers where a control has no caption of its own, descriptions where
    // the caption does not say what the control does.
    m_searchText->setAccessibleName(tr("搜索文字"));
    m_searchText->setAccessibleDescription(tr("要在分类或标题中查找的文字；点击会清空"));
    m_field->setAccessibleName(tr("搜索范围"));
    m_field->setAccessibleDescription(tr("在分类还是标题中查找"));
    m_search->setAccessibleDescription(tr("在所选范围中查找输入的文字"));
    m_list->setAccessibleName(tr("搜索结果"));
    m_list->setAccessibleDescription(tr("点击一行或按回车键显示它的下载地址"));
    m_status->setAccessibleName(tr("状态"));
    m_previous->setAccessibleDescription(tr("显示上一页结果"));
    m_next->setAccessibleDescription(tr("显示下一页结果"));
    m_linkLabels->setAccessibleName(tr("下载地址", "list of links"));
    m_linkLabels->setAccessibleDescription(tr("点击一项或按回车键用系统的程序打开它"));

    // The keyboard walks the window as the eye reads the task: what to look for, where, go,
    // the results, the pages, the links.
    QWidget::setTabOrder(m_searchText, m_field);
    QWidget::setTabOrder(m_field, m_search);
    QWidget::setTabOrder(m_search, m_list);
    QWidget::setTabOrder(m_list, m_previous);
    QWidget::setTabOrder(m_previous, m_next);
    QWidget::setTabOrder(m_next, m_linkLabels);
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
}

void Main::addMenuEntry(const MenuEntry &entry)
{
    const auto addItem = [this](auto *owner, QStringView name, const char *caption,
                                QStringView searchText) {
        QAction *action = owner->addAction(menuCaption(caption));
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
    BaseUrl = m_settings.BaseUrl;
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

    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        platform::attachSkin(*application, m_settings.skinFile);
    // The skin may change the menu bar's height; the client area keeps its size.
    setFixedSize(sizeHint());

    m_search->setEnabled(true);
    CurrentPage = 1;
    ScriptPath = u"admin_upload.php?"_s;
    LoadResultPage(catalogue::StartRequest(endpoint()), PageUse::StartUp, {1, SearchMode});
}

void Main::LoadResultPage(const QString &RequestAddress, PageUse use, PagePosition target)
{
    const QUrl address(RequestAddress);
    if (m_load && m_load->use == use && m_load->target == target && m_load->job &&
        m_load->job->url() == address)
        return;

    takeLoad();
    platform::TransferJob *job = m_transfer->OpenURL(address, this);
    m_load = std::make_unique<PendingLoad>(job, use, target);
    connect(job, &platform::TransferJob::finished, this, &Main::finishLoad);
    m_cancelShortcut->setEnabled(true);
    m_status->setText(loadingText());
}

void Main::finishLoad(const platform::Transfer::Result &fetched)
{
    const std::unique_ptr<PendingLoad> load = takeLoad();
    if (fetched.outcome != platform::Transfer::Outcome::Ok) {
        m_status->setText(fetchFailedText());
        Q_EMIT loadFinished(false);
        return;
    }
    std::optional<catalogue::ResultPage> page = catalogue::readResultPage(fetched.body);
    if (!page) {
        m_status->setText(malformedPageText());
        Q_EMIT loadFinished(false);
        return;
    }
    ResponseBytes = fetched.body;
    CurrentPage = load->target.page;
    SearchMode = load->target.searchMode;
    showResultPage({m_records, m_status, m_previous, m_next}, std::move(*page), load->use,
                   CurrentPage);
    Q_EMIT loadFinished(true);
}

std::unique_ptr<Main::PendingLoad> Main::takeLoad()
{
    m_cancelShortcut->setEnabled(false);
    return std::move(m_load);
}

void Main::cancelLoad()
{
    if (takeLoad())
        m_status->setText(cancelledText());
}

void Main::closeEvent(QCloseEvent *event)
{
    // The answer has nowhere to go, and a pending fetch must not hold the program open.
    takeLoad();
    QMainWindow::closeEvent(event);
}

void Main::search()
{
    const auto field = static_cast<catalogue::SearchField>(m_field->currentIndex());
    LoadResultPage(catalogue::SearchRequest(endpoint(), m_searchText->text(), field),
                   PageUse::Search, {1, true});
}

void Main::searchCategory(QStringView searchText)
{
    m_field->setCurrentIndex(0);
    m_searchText->setText(searchText.toString());
    search();
}

void Main::turnPage(qint32 step, PageUse use)
{
    // From the page on screen, even while another page is on its way.
    const PagePosition target{CurrentPage + step, SearchMode};
    const QString address = SearchMode
                                ? catalogue::SearchPageRequest(
                                      endpoint(), target.page, m_searchText->text(),
                                      static_cast<catalogue::SearchField>(m_field->currentIndex()))
                                : catalogue::BrowsePageRequest(endpoint(), target.page);
    LoadResultPage(address, use, target);
}

void Main::showDownloadLinks(qint16 row)
{
    m_linkLabels->clear();
    m_linkAddressModel->setStringList({});

    m_clickedField->setText(m_downloadFieldLines->index(row, 0).data().toString());

    QStringList labels;
    QStringList addresses;
    for (const catalogue::DownloadEntry &entry :
         catalogue::readDownloadField(m_clickedField->text())) {
        labels.append(entry.label);
        addresses.append(entry.address);
    }
    m_linkLabels->addItems(labels);
    m_linkAddressModel->setStringList(addresses);
}

void Main::copySelectedTitle()
{
    const int row = m_list->selectedRow();
    if (row >= 0)
        QGuiApplication::clipboard()->setText(m_records->records().at(row).Title().toString());
}

void Main::copySelectedLinkAddress()
{
    const QList<QListWidgetItem *> selected = m_linkLabels->selectedItems();
    const QStringList addresses = m_linkAddressModel->stringList();
    const int line = selected.isEmpty() ? -1 : m_linkLabels->row(selected.first());
    if (line >= 0 && line < addresses.size())
        QGuiApplication::clipboard()->setText(addresses.at(line));
}

void Main::openDownloadLink(int line)
{
    const QStringList addresses = m_linkAddressModel->stringList();
    if (line < 0 || line >= addresses.size())
        return;
    openAddress(addresses.at(line));
}

void Main::openAddress(const QString &address)
{
    switch (catalogue::linkHandling(QStringView(address))) {
    case catalogue::LinkHandling::Refuse:
        return;
    case catalogue::LinkHandling::Open:
        platform::openWithDesktop(address);
        return;
    case catalogue::LinkHandling::AskFirst:
        askBeforeOpening(address);
        return;
    }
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
            [address] { platform::openWithDesktop(address); });
    question->open();
}

} // namespace app
