#pragma once

#include <QString>

namespace app {

// The four ways a result page is reached. They differ in the status text.
enum class PageUse { StartUp, Search, NextPage, PreviousPage };

// Where in the catalogue a page lies: its 1-based number, and whether paging from it repeats a
// search (true) or walks the whole catalogue (false).
struct PagePosition
{
    qint32 page = 0;
    bool searchMode = false;

    friend bool operator==(const PagePosition &, const PagePosition &) = default;
};

QString statusText(PageUse use, const QString &total);

// Shown instead of a total when a page could not be fetched or was not a result page.
QString fetchFailedText();
QString malformedPageText();
// Shown while a page is on its way, and when the user stopped it.
QString loadingText();
QString cancelledText();

} // namespace app
