#pragma once

#include <QString>

#include <optional>

namespace session {

// A page number the user typed, read against the listing's page count (0: unknown): the page
// to go to, or why there is none, in words.
struct PageJump
{
    std::optional<qint32> page;
    QString refusal;
};

// Digits alone, full-width ones too, with spaces around; anything else is refused.
PageJump readPageJump(const QString &typed, qint32 pageCount);

} // namespace session
