#pragma once

#include <QObject>

class QListView;

namespace catalogue {
class DownloadLinkModel;
}
namespace widgets {
class EdgeLayout;
class ElidedLabel;
} // namespace widgets

namespace app {

class LinkOpener;

// The links of the chosen record: the list box `List1` under its title `Label1`, the address
// behind the current line beside the title, commands to copy one, the selected or every
// address, and dragging lines out to a download program. A click or Enter on a line hands its
// address to the opener.
class LinksPane final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinksPane)

public:
    // `links` and `opener` are not owned.
    LinksPane(widgets::EdgeLayout *layout, catalogue::DownloadLinkModel *links, LinkOpener *opener,
              QObject *parent = nullptr);

    QListView *list() const { return m_list; }

private:
    void addCopyCommands();
    void showCurrentAddress();
    void open(int line);
    // Every selected line's address, one per line in the list's order; nothing selected keeps
    // the clipboard as it was.
    void copySelectedAddresses();
    QString address(int line) const;

    catalogue::DownloadLinkModel *m_links;
    LinkOpener *m_opener;
    QListView *m_list = nullptr;
    widgets::ElidedLabel *m_address = nullptr;
};

} // namespace app
