#pragma once

#include "pageuse.h"

#include <QtGlobal>

class QLabel;
class QPushButton;

namespace catalogue {
class RecordModel;
struct ResultPage;
} // namespace catalogue

namespace app {

// The controls a result page is shown in. The result list and the download-field list both
// show `records`.
struct ResultControls
{
    catalogue::RecordModel *records = nullptr;
    QLabel *status = nullptr;
    QPushButton *previous = nullptr;
    QPushButton *next = nullptr;
};

// Replaces the records on show with those of `page`, in the service's order, writes the status
// for `use` and enables the paging buttons for `currentPage`.
void showResultPage(const ResultControls &controls, catalogue::ResultPage page, PageUse use,
                    qint32 currentPage);

} // namespace app
