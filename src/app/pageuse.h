#pragma once

#include <QString>

namespace app {

// The four ways a result page is reached. They differ in the status text and in whether the
// hidden download-field column of the list is filled.
enum class PageUse { StartUp, Search, NextPage, PreviousPage };

QString statusText(PageUse use, const QString &total);

// Shown instead of a total when a page could not be fetched or was not a result page.
QString fetchFailedText();
QString malformedPageText();

} // namespace app
