#pragma once

#include "app/settings.h"

#include <QMainWindow>

#include <memory>
#include <optional>

class QShortcut;

namespace session {
class BrowsingSession;
class OpenedRecords;
class StatusReport;
class Watches;
} // namespace session
namespace widgets {
class BusyCursor;
class EdgeLayout;
class SchemePrograms;
} // namespace widgets

namespace app {

class LinkOpener;
class LinksPane;
class ListingBar;
class Menus;
class OpenedMarks;
class PagingBar;
class ResultsPane;
class SearchBar;
class SideStrip;
class StatusLine;

// The client's only window, composed of panes over a browsing session it is given: the search
// bar, the results, the paging buttons, the links, the status line, the menus and, after the
// first paint, the side panels. It creates and places them, binds them to the session and to
// each other, and holds no browsing state of its own. Controls carry their own names as object
// names.
class Main final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Main)

public:
    // `session` is not owned and must outlive the window.
    Main(Settings settings, session::BrowsingSession &session, QWidget *parent = nullptr);
    ~Main() override;

    // Prepares the controls and starts loading page 1 of the whole catalogue; returns at once.
    // Call once, before show(). The web panels are made and start loading after the window
    // has first been painted, so that the web engine's start-up never delays the window.
    void Load();
    // Shows `watches` in the menu "关注" and the count of their new records in the title, and
    // checks them only while no load of the user's waits. Not owned; must outlive the window.
    void watchWith(session::Watches &watches);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createPanes();
    void createCommands();
    void bindPanes();
    void setTabOrder();
    // Size, columns and search field as the last run left them, where they can be read.
    void restoreWindowState();
    // A window larger than the screen's free room is made as small as that room, down to its
    // smallest size.
    void fitToScreen();
    // The skin and the status colour that suit the desktop's palette, light or dark.
    void followDesktopColours();
    void showLoading(bool loading);
    // F6: the search box, the results and the links in turn.
    void focusNextPane();
    // A settings file written while the window is open (the watches, the links opened)
    // could not be: said on stderr and in the status line.
    void sayUnsaved(const QString &path, const QString &reason);

    Settings m_settings;
    session::BrowsingSession &m_session;
    session::StatusReport *m_report = nullptr;
    // Whether the colours shown are those for a dark desktop; none before Load().
    std::optional<bool> m_darkColours;
    std::unique_ptr<widgets::BusyCursor> m_busy; // while a load the user asked for runs
    QShortcut *m_cancelShortcut = nullptr;
    int m_savedPageSize = 0;

    widgets::EdgeLayout *m_layout = nullptr;
    SearchBar *m_searchBar = nullptr;
    ResultsPane *m_results = nullptr;
    PagingBar *m_paging = nullptr;
    ListingBar *m_listingBar = nullptr;
    widgets::SchemePrograms *m_programs = nullptr;
    // What the user opened, in the settings folder.
    session::OpenedRecords *m_opened = nullptr;
    OpenedMarks *m_marks = nullptr;
    LinkOpener *m_opener = nullptr;
    LinksPane *m_links = nullptr;
    StatusLine *m_status = nullptr;
    Menus *m_menus = nullptr;
    SideStrip *m_sideStrip = nullptr;
};

} // namespace app
