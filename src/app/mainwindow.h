#pragma once

#include "pageuse.h"
#include "settings.h"

#include "catalogue/requests.h"

#include <QByteArray>
#include <QMainWindow>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStringListModel;

namespace platform {
class ListView;
class Transfer;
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

    // Prepares the controls and shows page 1 of the whole catalogue. Call once, before show().
    void Load();

    // The state the handlers share.
    QString BaseUrl;
    QString ScriptPath;
    qint32 CurrentPage = 0;
    bool SearchMode = false;
    QByteArray ResponseBytes;

    // Fetches `RequestAddress` and shows it for `use`. A failed fetch or a body that is not a
    // result page changes nothing but the status text; returns whether the page was shown.
    bool LoadResultPage(const QString &RequestAddress, PageUse use);

private:
    void createControls();
    void createMenus();
    void addMenuEntry(const MenuEntry &entry);

    void search();
    void searchCategory(QStringView searchText);
    void turnPage(qint32 step, PageUse use);
    void showDownloadLinks(qint16 row);
    void openDownloadLink(int line);
    // Hands `address` to the desktop when it is a download link; anything else is dropped.
    void openAddress(const QString &address);

    catalogue::Endpoint endpoint() const { return {BaseUrl, ScriptPath}; }

    Settings m_settings;
    platform::Transfer *m_transfer = nullptr;
    SidePanels *m_sidePanels = nullptr;

    platform::ListView *m_list = nullptr;             // ListView
    QComboBox *m_field = nullptr;                     // xuanze
    QLineEdit *m_searchText = nullptr;                // Text1
    QPushButton *m_search = nullptr;                  // SoSo
    QLabel *m_status = nullptr;                       // JiLu_Text
    QPushButton *m_next = nullptr;                    // Hou
    QPushButton *m_previous = nullptr;                // Qian
    QListWidget *m_linkLabels = nullptr;              // List1
    QStringListModel *m_linkAddressModel = nullptr;   // List2's lines
    QLineEdit *m_clickedField = nullptr;              // HaunCun_Text
    QStringListModel *m_downloadFieldModel = nullptr; // List3's lines
};

} // namespace app
