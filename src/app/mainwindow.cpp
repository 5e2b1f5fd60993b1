#include "app/mainwindow.h"

#include "aboutbox.h"
#include "app/appicon.h"
#include "app/linkopener.h"
#include "app/linkspane.h"
#include "app/listingbar.h"
#include "app/menus.h"
#include "app/pagingbar.h"
#include "app/resultspane.h"
#include "app/searchbar.h"
#include "app/statusline.h"
#include "app/watchespane.h"
#include "app/windowstate.h"
#include "emptylisting.h"
#include "openedmarks.h"
#include "pageturns.h"
#include "recorddetails.h"
#include "sidestrip.h"

#include "catalogue/linktarget.h"
#include "session/browsingsession.h"
#include "session/openedrecords.h"
#include "session/searchhistorymodel.h"
#include "session/servicecategories.h"
#include "session/statusreport.h"
#include "session/watches.h"

#include "catalogue/columnorder.h"
#include "webpanel/webengine.h"
#include "widgets/accessiblecontrols.h"
#include "widgets/busycursor.h"
#include "widgets/edgelayout.h"
#include "widgets/listview.h"
#include "widgets/schemeprograms.h"
#include "widgets/skin.h"
#include "widgets/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// The client area below the menu bar, in twips.
constexpr int ClientWidthTwips = 13005;
constexpr int ClientHeightTwips = 8610;

using Edge = widgets::EdgeLayout::Edge;

// The smallest window, menu bar included: small enough for a 1280 x 800 screen at 150 %.
constexpr QSize SmallestWindow{760, 500};

// The form was drawn for a desktop font of this size; a larger one makes it larger by as much.
constexpr qreal DrawnForPointSize = 9;

// The opened-records memory lives beside the settings file; a window without one remembers
// for this run only.
QString openedRecordsFile(const QString &stateFile)
{
    if (stateFile.isEmpty())
        return {};
    return QFileInfo(stateFile).dir().filePath(u"opened-links.json"_s);
}

} // namespace

Main::Main(Settings settings, session::BrowsingSession &session, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , m_settings(std::move(settings))
    , m_session(session)
    , m_report(new session::StatusReport(session, std::chrono::seconds(1), this))
{
    setObjectName(u"Main"_s);
    setWindowIcon(appIcon());
    widgets::installAccessibleControls();
    createPanes();
    createCommands();
    setTabOrder();
    // Closed panels, the filter box while it is not open and the web views' helper widget are
    // not for a screen reader.
    widgets::readShownChildrenOnly(this);
    widgets::readShownChildrenOnly(centralWidget());
    bindPanes();
    resize(sizeHint());
}

Main::~Main() = default;

void Main::createPanes()
{
    auto *client = new QWidget(this);
    client->setObjectName(u"client"_s);
    m_layout = new widgets::EdgeLayout(
        widgets::fromTwips(QRect(0, 0, ClientWidthTwips, ClientHeightTwips)).size(), client);
    setCentralWidget(client);

    // Created in the order the form stacks them: where two touch, the later lies above.
    m_results = new ResultsPane(m_layout, m_session.records(), m_session.filter(), this);
    m_opened = new session::OpenedRecords(openedRecordsFile(m_settings.stateFile),
                                          session::OpenedRecords::DefaultBound, this);
    // The list shows the records as the pane shows them (new ones in bold) through the marks
    // of what was opened; rows stay the records model's.
    m_marks = new OpenedMarks(m_results->list()->rowModel(), m_opened, this);
    connect(m_opened, &session::OpenedRecords::saveFailed, this, &Main::sayUnsaved);
    m_results->list()->setRowModel(m_marks);
    // A mark no taller than the text, so that marked rows are as high as the others.
    const int markSize = m_results->list()->fontMetrics().height() - 4;
    m_results->list()->setIconSize(QSize(markSize, markSize));
    m_searchBar = new SearchBar(m_layout, m_session.history(), this);
    m_listingBar = new ListingBar(m_layout, m_session.categories(),
                                  session::ServiceCategories::NameRole, this);
    m_status = new StatusLine(m_layout, this);
    m_paging = new PagingBar(m_layout, this);
    m_programs = new widgets::SchemePrograms(std::chrono::seconds(5), this);
    m_opener = new LinkOpener(this, m_programs);
    m_links = new LinksPane(m_layout, m_session.links(), m_opener, m_programs, this);
    m_menus = new Menus(menuBar(), this);
    m_sideStrip = new SideStrip(m_layout, m_settings, m_opener);

    // The web panels come after the window is on screen; it must be ready for them now.
    webpanel::prepareWindowForWebViews(this);
}

void Main::createCommands()
{
    // Only while a load runs, so that Esc keeps its usual meaning in the controls otherwise.
    m_cancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_cancelShortcut->setContext(Qt::WindowShortcut);
    m_cancelShortcut->setEnabled(false);
    connect(m_cancelShortcut, &QShortcut::activated, &m_session, &session::BrowsingSession::cancel);

    auto *reload = new QAction(tr("刷新"), this);
    reload->setObjectName(u"reload"_s);
    reload->setShortcut(QKeySequence::Refresh);
    reload->setShortcutContext(Qt::WindowShortcut);
    connect(reload, &QAction::triggered, &m_session, &session::BrowsingSession::reload);
    // F5 also tries again a side panel whose page could not be loaded.
    connect(reload, &QAction::triggered, m_sideStrip, &SideStrip::reloadFailed);
    addAction(reload);
    m_results->list()->addAction(reload);

    auto *find = new QShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_F), this);
    connect(find, &QShortcut::activated, m_results, &ResultsPane::openFilter);

    // The browsers' keys for the address bar take the search box, its text selected to type over.
    for (const QKeyCombination key :
         {Qt::ControlModifier | Qt::Key_L, Qt::ControlModifier | Qt::Key_K}) {
        auto *toSearch = new QShortcut(QKeySequence(key), this);
        connect(toSearch, &QShortcut::activated, this, [this] {
            m_searchBar->textBox()->setFocus(Qt::ShortcutFocusReason);
            m_searchBar->textBox()->selectAll();
        });
    }
    auto *nextPane = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(nextPane, &QShortcut::activated, this, &Main::focusNextPane);

    // Closing the window is quitting: it is the program's only one.
    auto *quit = new QAction(tr("退出"), this);
    quit->setObjectName(u"quit"_s);
    quit->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Q));
    quit->setShortcutContext(Qt::WindowShortcut);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);
}

void Main::bindPanes()
{
    session::BrowsingSession *s = &m_session;
    connect(m_searchBar, &SearchBar::searchRequested, s, &session::BrowsingSession::search);
    connect(m_searchBar, &SearchBar::textTyped, s, &session::BrowsingSession::typeSearch);
    connect(m_searchBar, &SearchBar::pastSearchChosen, s, &session::BrowsingSession::searchAgain);
    connect(m_searchBar, &SearchBar::scopeRemovalRequested, s, [s] { s->setScope(QString()); });
    const auto browseCategory = [this](const QString &searchText) {
        m_searchBar->showSearch(searchText, catalogue::SearchField::Category);
        m_session.browseCategory(searchText);
    };
    connect(m_menus, &Menus::categoryChosen, this, browseCategory);
    connect(m_listingBar, &ListingBar::categoryChosen, this, browseCategory);
    connect(m_listingBar, &ListingBar::scopeRemovalRequested, s, [s] { s->setScope(QString()); });
    connect(m_listingBar, &ListingBar::pageSizeChosen, s, &session::BrowsingSession::setPageSize);
    connect(s, &session::BrowsingSession::scopeChanged, m_listingBar, &ListingBar::showScope);
    connect(s, &session::BrowsingSession::protocolChanged, this, [this](bool protocol2) {
        m_searchBar->setAllFieldsOffered(protocol2);
        m_listingBar->followProtocol(protocol2, m_session.pageSize());
        m_results->setOrdersWholeResult(protocol2);
        m_results->showOrder(m_session.order());
    });
    connect(s->categories(), &session::ServiceCategories::answered, this, [this](bool ok) {
        if (ok)
            m_listingBar->showCatalogueSize(m_session.categories()->rowCount(),
                                            m_session.categories()->answer().records);
    });
    connect(s, &session::BrowsingSession::orderChanged, m_results, &ResultsPane::showOrder);
    connect(m_results, &ResultsPane::orderClicked, s,
            [s](int column) { s->setOrder(catalogue::orderAfterHeaderClick(column, s->order())); });
    connect(m_results, &ResultsPane::pageSorted, m_listingBar, &ListingBar::showPageSortMark);
    connect(m_menus, &Menus::messageBoardChosen, m_sideStrip, &SideStrip::showMessageBoard);
    connect(m_menus, &Menus::keysChosen, this, [this] { showKeysBox(this); });
    connect(m_menus, &Menus::aboutChosen, this, [this] { showAboutBox(this); });

    connect(m_results, &ResultsPane::recordChosen, s, &session::BrowsingSession::setCurrentRecord);
    new PageTurns(m_session, m_paging, this);
    connect(s, &session::BrowsingSession::listingChanged, m_results, &ResultsPane::dropPageSort);
    new EmptyListing(m_session, m_searchBar, m_results, this);
    // A page that comes is a sign that the network is back: the side panels try again too.
    connect(s, &session::BrowsingSession::pageChanged, m_sideStrip, &SideStrip::reloadFailed);
    connect(s, &session::BrowsingSession::loadingChanged, this, &Main::showLoading);

    connect(m_opener, &LinkOpener::reported, m_report, &session::StatusReport::reportLink);
    connect(m_opener, &LinkOpener::taken, m_opened,
            [this](const catalogue::CatalogueRecord &record, const QString &address) {
                m_opened->remember({catalogue::sameFileKey(address), record.Id().toString(),
                                    record.Title().toString()});
            });
    connect(m_results, &ResultsPane::detailsRequested,
            new DetailsOnDemand(m_session.records(), m_marks, m_opener, m_programs, this),
            &DetailsOnDemand::show);
    connect(m_report, &session::StatusReport::messageChanged, m_status, &StatusLine::show);
    m_status->show(m_report->message());
}

void Main::setTabOrder()
{
    // The keyboard walks the window as the eye reads it, left to right and top to bottom: where
    // to look, what to look for, go, the results, the pages, the links.
    QWidget *const order[] = {m_searchBar->chooser(),     m_searchBar->textBox(),
                              m_searchBar->button(),      m_results->list(),
                              m_paging->previousButton(), m_paging->jumpBox(),
                              m_paging->nextButton(),     m_links->list()};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void Main::focusNextPane()
{
    QWidget *panes[] = {m_searchBar->textBox(), m_results->list(), m_links->list()};
    const QWidget *focused = QApplication::focusWidget();
    std::size_t next = 0;
    for (std::size_t i = 0; i < std::size(panes); ++i) {
        if (panes[i] == focused)
            next = (i + 1) % std::size(panes);
    }
    panes[next]->setFocus(Qt::TabFocusReason);
}

void Main::watchWith(session::Watches &watches)
{
    new WatchesPane(menuBar(), watches, m_session, m_searchBar, this);
    connect(&watches, &session::Watches::saveFailed, this, &Main::sayUnsaved);
}

void Main::sayUnsaved(const QString &path, const QString &reason)
{
    std::fputs(qPrintable(u"qelvo: cannot write %1: %2\n"_s.arg(path, reason)), stderr);
    m_report->reportUnsaved(path, reason);
}

void Main::Load()
{
    m_sideStrip->makeAfterFirstPaint();
    m_searchBar->setField(catalogue::SearchField::Category);

    setWindowTitle(u"Qelvo3.0"_s);
    m_searchBar->setSearchEnabled(false);

    followDesktopColours();
    // As much larger as the font is than the one the form was drawn for.
    m_layout->setScale(std::max<qreal>(1, QFontInfo(font()).pointSizeF() / DrawnForPointSize));
    m_results->setUpColumns(m_layout->scale());
    m_searchBar->fitChooser(m_layout->scale());
    m_listingBar->fitCategoryButton(m_layout->scale());
    // The skin may change the menu bar's height; the client area keeps its default size.
    m_layout->setSmallestSize(SmallestWindow - QSize(0, menuBar()->sizeHint().height()));
    setMinimumSize(SmallestWindow);
    // The window's size hint follows the new scale at once, not after the next layout pass.
    centralWidget()->updateGeometry();
    layout()->invalidate();
    resize(sizeHint());
    restoreWindowState();

    m_searchBar->setSearchEnabled(true);
    // Searching is what the window is for: the keyboard starts in the search box.
    m_searchBar->textBox()->setFocus(Qt::OtherFocusReason);
    m_session.setPageSize(m_savedPageSize);
    m_session.start();
    // The window's state is written when it closes, too late to be read in the window: what
    // stands in the way is said now, while there is time to clear it. Standard error has it
    // at the close, with the write's own reason.
    if (const QString reason = whyUnwritable(m_settings.stateFile); !reason.isEmpty())
        m_report->reportUnsaved(m_settings.stateFile, reason);
    // What the service speaks, and its categories, come while the first page does.
    m_session.categories()->learn();
}

void Main::fitToScreen()
{
    const QScreen *shownOn = screen();
    if (!shownOn)
        return;
    // The frame is known once the window is shown; before, a title bar and thin borders are
    // allowed for.
    QSize frame = frameGeometry().size() - size();
    if (frame.isEmpty())
        frame = QSize(8, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 8);
    const QSize room = shownOn->availableGeometry().size() - frame;
    resize(size().boundedTo(room).expandedTo(SmallestWindow));
}

void Main::changeEvent(QEvent *event)
{
    // The desktop turned dark or light while the program runs. Depending on the platform this
    // arrives as a change of the application's palette or of the window's.
    const bool paletteChange =
        event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange;
    if (paletteChange && m_darkColours &&
        widgets::isDarkPalette(QGuiApplication::palette()) != *m_darkColours)
        followDesktopColours();
    QMainWindow::changeEvent(event);
}

void Main::followDesktopColours()
{
    const bool dark = widgets::isDarkPalette(QGuiApplication::palette());
    m_darkColours = dark;
    m_status->setDarkColours(dark);
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // A skin without a counterpart for these colours gives way to the desktop's palette.
        if (!widgets::attachSkin(*application, m_settings.skinFile))
            application->setStyleSheet(QString());
    }
}

void Main::showLoading(bool loading)
{
    m_cancelShortcut->setEnabled(loading);
    // An attempt the session makes on its own while the service is away keeps the pointer as
    // it is: the user is not waiting for it.
    if (loading && !m_session.isReconnectAttempt())
        m_busy = std::make_unique<widgets::BusyCursor>();
    else
        m_busy.reset();
}

void Main::closeEvent(QCloseEvent *event)
{
    // The answer has nowhere to go, and a pending fetch must not hold the program open.
    m_session.cancel();
    const QString failure = writeWindowState(
        m_settings.stateFile,
        {saveGeometry(), m_results->list()->header()->saveState(),
         static_cast<int>(m_searchBar->fieldToKeep()), m_session.history()->entries(),
         m_layout->stripGrowth(), m_session.pageSize()});
    if (!failure.isEmpty())
        std::fputs(qPrintable(u"qelvo: "_s + failure + u'\n'), stderr);
    QMainWindow::closeEvent(event);
}

void Main::restoreWindowState()
{
    const WindowState saved = readWindowState(m_settings.stateFile);
    // restoreGeometry() refuses what it cannot read, and moves a window saved on a screen that
    // is gone onto one that is there.
    if (saved.geometry.isEmpty() || !restoreGeometry(saved.geometry))
        fitToScreen();
    m_layout->setStripGrowth(saved.stripGrowth);
    if (!saved.columns.isEmpty())
        m_results->list()->restoreColumns(saved.columns);
    // The start page always opens in the service's order: a sort is a choice for one listing.
    m_results->dropPageSort();
    m_savedPageSize = saved.pageSize;
    if (saved.searchField >= 0)
        m_searchBar->setField(static_cast<catalogue::SearchField>(saved.searchField));
    m_session.history()->setEntries(saved.searches);
}

} // namespace app
