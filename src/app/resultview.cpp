#include "resultview.h"

#include "catalogue/pagebuttons.h"
#include "catalogue/resultpage.h"
#include "platform/listview.h"

#include <QLabel>
#include <QPushButton>
#include <QStringListModel>

namespace app {

void showResultPage(const ResultControls &controls, const catalogue::ResultPage &page, PageUse use,
                    qint32 currentPage)
{
    QList<QStringList> rows;
    rows.reserve(page.records.size());
    QStringList downloadFields;
    downloadFields.reserve(page.records.size());
    for (const catalogue::CatalogueRecord &record : page.records) {
        rows.append({record.Category, record.Title, record.Remark, record.UpdateTime,
                     use == PageUse::StartUp ? QString() : record.DownloadField, record.Id});
        downloadFields.append(record.DownloadField);
    }
    controls.list->ClearRows();
    controls.list->AppendRows(std::move(rows));
    controls.downloadFields->setStringList(downloadFields);
    controls.status->setText(statusText(use, page.trailer.total));
    const catalogue::PageButtons buttons =
        catalogue::pageButtons(currentPage, page.trailer.pageCount);
    controls.previous->setEnabled(buttons.previous);
    controls.next->setEnabled(buttons.next);
}

} // namespace app
