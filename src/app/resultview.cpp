#include "resultview.h"

#include "catalogue/pagebuttons.h"
#include "catalogue/resultpage.h"
#include "platform/listview.h"

#include <QLabel>
#include <QPushButton>
#include <QStringListModel>

namespace app {

namespace {
enum Column : qint16 { TitleColumn = 1, RemarkColumn, UpdateTimeColumn, DownloadColumn, IdColumn };
} // namespace

void showResultPage(const ResultControls &controls, const catalogue::ResultPage &page,
                    PageUse use, qint32 currentPage)
{
    platform::ListView &list = *controls.list;
    list.ClearRows();
    QStringList downloadFields;
    downloadFields.reserve(page.records.size());
    for (const catalogue::CatalogueRecord &record : page.records) {
        list.AddRow(list.RowCount(), record.Category);
        const qint16 row = static_cast<qint16>(list.RowCount() - 1);
        list.SetCellText(row, TitleColumn, record.Title);
        list.SetCellText(row, RemarkColumn, record.Remark);
        list.SetCellText(row, UpdateTimeColumn, record.UpdateTime);
        if (use != PageUse::StartUp)
            list.SetCellText(row, DownloadColumn, record.DownloadField);
        list.SetCellText(row, IdColumn, record.Id);
        downloadFields.append(record.DownloadField);
    }
    controls.downloadFields->setStringList(downloadFields);
    controls.status->setText(statusText(use, page.trailer.total));
    const catalogue::PageButtons buttons =
        catalogue::pageButtons(currentPage, page.trailer.pageCount);
    controls.previous->setEnabled(buttons.previous);
    controls.next->setEnabled(buttons.next);
}

} // namespace app
