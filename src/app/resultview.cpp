/*
 * Puts one page on show: records go to the model, the total to the status label, and the page
 * count decides the paging buttons.
 */
#include "resultview.h"

#include "catalogue/pagebuttons.h"
#include "catalogue/recordmodel.h"
#include "catalogue/resultpage.h"

#include <QLabel>
#include <QPushButton>

namespace app {

void showResultPage(const ResultControls &controls, catalogue::ResultPage page, PageUse use,
                    qint32 currentPage)
{
    controls.records->setRecords(std::move(page.records));
    // Only the records were moved out above, so the trailer is still intact here.
    controls.status->setText(statusText(use, page.trailer.total));
    const catalogue::PageButtons buttons =
        catalogue::pageButtons(currentPage, page.trailer.pageCount);
    controls.previous->setEnabled(buttons.previous);
    controls.next->setEnabled(buttons.next);
}

} // namespace app
