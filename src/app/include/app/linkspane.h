#pragma once

#include <QObject>

class QListView;

namespace catalogue {
class DownloadLinkModel;
}
namespace widgets {
class EdgeLayout;
class ElidedLabel;
class ListBox;
class SchemePrograms;
} // namespace widgets

namespace app {

class LinkOpener;

// The links of the chosen record: the list box `List1` under its title `Label1`, the address
// behind the current line beside the title (the record's title while no line is current),
// commands to copy one, the selected or every address, and dragging lines out to a download
// program. Each line says in its tool tip which program will take it (LinkLines). A record
// without links says so in the list, and so does one whose links cannot be read. A click or
// Enter on a line hands its address to the opener.
class LinksPane final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinksPane)

public:
    // `links`, `opener` and `programs` are not owned.
    LinksPane(widgets::EdgeLayout *layout, catalogue::DownloadLinkModel *links, LinkOpener *opener,
              widgets::SchemePrograms *programs, QObject *parent = nullptr);

    QListView *list() const;

private:
    void addCopyCommands();
    void showCurrentAddress();
    void showRecord();
    void open(int line);
    // Every selected line's address, one per line in the list's order; nothing selected keeps
    // the clipboard as it was.
    void copySelectedAddresses();
    QString address(int line) const;

    catalogue::DownloadLinkModel *m_links;
    LinkOpener *m_opener;
    widgets::ListBox *m_list = nullptr;
    widgets::ElidedLabel *m_address = nullptr;
};

} // namespace app
