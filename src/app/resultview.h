#pragma once

#include "pageuse.h"

#include <QtGlobal>

class QLabel;
class QPushButton;
class QStringListModel;

namespace catalogue {
struct ResultPage;
}
namespace platform {
class ListView;
}

namespace app {

// The controls a result page is shown in.
struct ResultControls
{
    platform::ListView *list = nullptr;
    QStringListModel *downloadFields = nullptr; // one line per row, in row order
    QLabel *status = nullptr;
    QPushButton *previous = nullptr;
    QPushButton *next = nullptr;
};

// Replaces the rows and their download-field lines with `page`, writes the status for `use` and
// enables the paging buttons for `currentPage`. Every row gets a download-field line, empty when
// its record has none, so line i always belongs to row i. The start-up page leaves the hidden
// download-field column empty, the other uses fill it.
void showResultPage(const ResultControls &controls, const catalogue::ResultPage &page, PageUse use,
                    qint32 currentPage);

} // namespace app
