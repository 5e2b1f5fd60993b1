#pragma once

#include "pageuse.h"
#include "settings.h"

#include "catalogue/requests.h"
#include "platform/transfer.h"

#include <QByteArray>
#include <QMainWindow>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QShortcut;
class QStringListModel;

namespace catalogue {
class DownloadFieldLines;
class RecordModel;
} // namespace catalogue
namespace platform {
class ListView;
} // namespace platform

namespace app {

class SidePanels;
struct MenuEntry;

// The client's only window: the result list with its search bar, paging buttons and download
// links, the menu bar of categories, and the two web panels on the right. Controls carry their
// own names as object names.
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

    // The state the handlers share. `CurrentPage` and `SearchMode` always describe the page on
    // screen: a load changes them only when its page is shown.
    QString BaseUrl;
    QString ScriptPath;
    qint32 CurrentPage = 0;
    bool SearchMode = false;
    QByteArray ResponseBytes;

    // Starts fetching `RequestAddress` and returns; when the answer is a result page it is shown
    // for `use` and the window moves to `target`. A failed fetch or a body that is not a result
    // page changes nothing but the status text. Only one load runs: a different request
    // replaces the running one, whose answer is then never shown, while the same request again
    // (a double click) leaves the running one to finish.
    void LoadResultPage(const QString &RequestAddress, PageUse use, PagePosition target);
    // Stops the running load, if any: nothing changes but the status text.
    void cancelLoad();
    bool isLoading() const { return m_load != nullptr; }

Q_SIGNALS:
    // A load ended by itself; `shown` says whether its page is now on screen. Not emitted for a
    // load that was cancelled or replaced.
    void loadFinished(bool shown);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct PendingLoad;

    void createControls();
    void createMenus();
    void describeControls();
    void addMenuEntry(const MenuEntry &entry);

    void finishLoad(const platform::Transfer::Result &fetched);
    // Lets go of the running load, if any, and of Esc's binding to it. Dropping the result
    // aborts the fetch.
    std::unique_ptr<PendingLoad> takeLoad();
    SidePanels *sidePanels();

    void search();
    void searchCategory(QStringView searchText);
    void turnPage(qint32 step, PageUse use);
    void showDownloadLinks(qint16 row);
    // Put on the clipboard: the selected record's title, the selected link's address. Nothing
    // is opened, and with nothing selected the clipboard keeps what it held.
    void copySelectedTitle();
    void copySelectedLinkAddress();
    void openDownloadLink(int line);
    // Hands `address` to the desktop: a download link at once, an address of any other kind
    // the desktop may open only once the user agrees; anything else is dropped.
    void openAddress(const QString &address);
    // Asks, without blocking, whether `address` may go to the desktop, and sends it on a yes.
    void askBeforeOpening(const QString &address);

    catalogue::Endpoint endpoint() const { return {BaseUrl, ScriptPath}; }

    Settings m_settings;
    platform::Transfer *m_transfer = nullptr;
    std::unique_ptr<PendingLoad> m_load;
    QShortcut *m_cancelShortcut = nullptr;
    SidePanels *m_sidePanels = nullptr; // made after the first paint, or when first asked for

    catalogue::RecordModel *m_records = nullptr;                   // the page on show
    platform::ListView *m_list = nullptr;                          // ListView
    QComboBox *m_field = nullptr;                                  // xuanze
    QLineEdit *m_searchText = nullptr;                             // Text1
    QPushButton *m_search = nullptr;                               // SoSo
    QLabel *m_status = nullptr;                                    // JiLu_Text
    QPushButton *m_next = nullptr;                                 // Hou
    QPushButton *m_previous = nullptr;                             // Qian
    QListWidget *m_linkLabels = nullptr;                           // List1
    QStringListModel *m_linkAddressModel = nullptr;                // List2's lines
    QLineEdit *m_clickedField = nullptr;                           // HaunCun_Text
    catalogue::DownloadFieldLines *m_downloadFieldLines = nullptr; // List3's lines
};

} // namespace app
