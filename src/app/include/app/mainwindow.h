#pragma once

#include "app/settings.h"
#include "session/searchhistory.h"

#include <QMainWindow>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QShortcut;
class QStringListModel;

namespace platform {
class BusyCursor;
class EdgeLayout;
class ElidedLabel;
class ListView;
} // namespace platform
namespace session {
class BrowsingSession;
struct LoadStatus;
} // namespace session

namespace app {

class SidePanels;
struct MenuEntry;

// The client's only window: the result list with its search bar, paging buttons and download
// links, the menu bar of categories, and the two web panels on the right. Controls carry their
// own names as object names. What is browsed belongs to the session; the window shows it and
// passes the user's input on.
class Main final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Main)

public:
    explicit Main(Settings settings, QWidget *parent = nullptr);
    ~Main() override;

    // Prepares the controls and starts loading page 1 of the whole catalogue; returns at once.
    // Call once, before show(). The web panels are made and start loading after the window
    // has first been painted, so that the web engine's start-up never delays the window.
    void Load();

    session::BrowsingSession &session() const { return *m_session; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    // List1: a record's links, to open, copy or drag out.
    void createLinkList(platform::EdgeLayout *layout);
    // The box Ctrl+F shows over the list, filtering the page on screen.
    void createFilter(platform::EdgeLayout *layout);
    void createMenus();
    void createCommands();
    void describeControls();
    void addMenuEntry(const MenuEntry &entry);
    void bindSession();
    // Size, columns and search field as the last run left them, where they can be read.
    void restoreWindowState();
    SidePanels *sidePanels();
    // The skin and the status colour that suit the desktop's palette, light or dark.
    void followDesktopColours();

    void showStatus(const session::LoadStatus &status);
    // Narrows the rows shown to the records of the page that hold `text`; empty shows all.
    void applyFilter(const QString &text);
    void showFilteredCount();
    void showLoading(bool loading);
    void showPaging();
    void search();
    void searchCategory(QStringView searchText);
    // Typing in Text1 offers the earlier searches that contain the text; Down in the empty box
    // lists them all; its context menu can clear them.
    void offerSearchHistory();
    QStringList historyTexts() const;
    // Put on the clipboard: the selected record's title, the selected link's address. Nothing
    // is opened, and with nothing selected the clipboard keeps what it held.
    void copySelectedTitle();
    // Every selected link's address, one per line in the list's order.
    void copySelectedLinkAddresses();
    void openDownloadLink(int line);
    // Hands `address` to the desktop: a download link at once, an address of any other kind
    // the desktop may open only once the user agrees; anything else is refused, and the status
    // says why.
    void openAddress(const QString &address);
    // Hands `address` over; the status says so when no program on the desktop took it. A refused
    // address says so too. The status is the place the user looks, and a message box would
    // stand in the way of the next link.
    void openWithDesktop(const QString &address);
    // Asks, without blocking, whether `address` may go to the desktop, and sends it on a yes.
    void askBeforeOpening(const QString &address);

    Settings m_settings;
    // Whether the colours shown are those for a dark desktop; none before Load().
    std::optional<bool> m_darkColours;
    session::BrowsingSession *m_session = nullptr;
    std::unique_ptr<platform::BusyCursor> m_busy; // while a load the user asked for runs
    QShortcut *m_cancelShortcut = nullptr;
    session::SearchHistory m_history;
    QStringListModel *m_historyTexts = nullptr; // the history's texts, for the completer
    QAction *m_clearHistory = nullptr;
    SidePanels *m_sidePanels = nullptr; // made after the first paint, or when first asked for

    platform::EdgeLayout *m_layout = nullptr;
    platform::ListView *m_list = nullptr; // ListView
    QComboBox *m_field = nullptr;         // xuanze
    QLineEdit *m_searchText = nullptr;    // Text1
    QPushButton *m_search = nullptr;      // SoSo
    QLabel *m_status = nullptr;           // JiLu_Text
    QPushButton *m_next = nullptr;        // Hou
    QPushButton *m_previous = nullptr;    // Qian
    QLabel *m_pagePosition = nullptr;
    QListView *m_links = nullptr;  // List1
    platform::ElidedLabel *m_linkAddress = nullptr; // the current link's address
    QLineEdit *m_filter = nullptr; // shown by Ctrl+F
};

} // namespace app
