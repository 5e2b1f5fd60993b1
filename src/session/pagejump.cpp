/*
 * Turns what the user typed into a page number, or into a message that says why it cannot be one.
 */
#include "session/pagejump.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace session {

// With 10 pages, a full-width １２ becomes 12, which is past the limit and gives the message naming
// both numbers.
PageJump readPageJump(const QString &typed, qint32 pageCount)
{
    QString digits;
    for (const QChar c : typed.trimmed()) {
        // Full-width digits are what a Chinese input method types.
        if (c >= u'０' && c <= u'９')
            digits += QChar(u'0' + (c.unicode() - u'０'));
        else
            digits += c;
    }
    bool isNumber = false;
    const qlonglong page = digits.toLongLong(&isNumber);
    // toLongLong() alone would accept a sign, as in +5.
    const bool allDigits =
        !digits.isEmpty() &&
        std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!isNumber || !allDigits)
        return {std::nullopt,
                QCoreApplication::translate("session::PageJump", "请输入页码（一个整数）")};
    // With no page count known, the largest qint32 is the limit, so the cast at the end cannot
    // overflow.
    const qlonglong limit = pageCount > 0 ? pageCount : std::numeric_limits<qint32>::max();
    if (page < 1 || page > limit) {
        if (pageCount > 0)
            //: %1 the page typed, %2 how many pages there are.
            return {std::nullopt,
                    QCoreApplication::translate("session::PageJump", "没有第 %1 页：共 %2 页")
                        .arg(digits)
                        .arg(pageCount)};
        return {std::nullopt,
                QCoreApplication::translate("session::PageJump", "没有第 %1 页").arg(digits)};
    }
    return {static_cast<qint32>(page), {}};
}

} // namespace session
