#include "session/statustext.h"

#include <QCoreApplication>
#include <QDateTime>

namespace session {

namespace {

QString shownText(session::PageUse use, const QString &total)
{
    // Whole sentences with the total in its place, so that a translation may put it anywhere.
    switch (use) {
    case session::PageUse::StartUp:
        //: %1 is the number of records in the catalogue, as the service sent it.
        return QCoreApplication::translate("session::StatusText", "Qelvo共有 %1 个资源").arg(total);
    case session::PageUse::Search:
        //: %1 is the number of records found, as the service sent it.
        return QCoreApplication::translate("session::StatusText", "搜索到 %1 结果").arg(total);
    case session::PageUse::PastTheEnd:
        //: %1 is the number of records in the current result, as the service sent it.
        return QCoreApplication::translate("session::StatusText",
                                           "要找的页已不存在，现在显示最后一页（共 %1 个资源）")
            .arg(total);
    case session::PageUse::NextPage:
    case session::PageUse::PreviousPage:
    case session::PageUse::Jump:
        break;
    }
    //: %1 is the number of records in the current result, as the service sent it.
    return QCoreApplication::translate("session::StatusText", "当前共有 %1 个资源").arg(total);
}

// The time alone for a copy from today, which is what a person paging back needs; the date too
// for an older one. Written as the catalogue writes its update times, which the list shows.
QString savedAtText(const QDateTime &savedAt)
{
    return savedAt.toString(savedAt.date() == QDate::currentDate() ? u"HH:mm"
                                                                   : u"yyyy-MM-dd HH:mm");
}

QString failedText(session::FailureReason reason, int httpStatus, std::chrono::seconds timeLimit)
{
    switch (reason) {
    case session::FailureReason::HttpStatus:
        //: %1 is the HTTP status code, such as 404 or 503.
        return QCoreApplication::translate("session::StatusText",
                                           "服务器返回了错误（HTTP %1），按 F5 重试")
            .arg(httpStatus);
    case session::FailureReason::TimedOut:
        //: %1 is how many seconds the client waited for data before it gave up.
        return QCoreApplication::translate("session::StatusText",
                                           "服务器 %1 秒内没有响应，已停止等待，按 F5 重试")
            .arg(timeLimit.count());
    case session::FailureReason::TooLarge:
        return QCoreApplication::translate("session::StatusText",
                                           "服务器返回的数据过大，已停止加载");
    case session::FailureReason::Unreachable:
        return QCoreApplication::translate("session::StatusText", "连接服务器失败，按 F5 重试");
    case session::FailureReason::NotACataloguePage:
        return QCoreApplication::translate("session::StatusText",
                                           "服务器返回的不是资源列表，按 F5 重试");
    }
    return {};
}

} // namespace

QString loadingText(int seconds)
{
    //: %1 is how many seconds the load has been waited for.
    return QCoreApplication::translate("session::StatusText", "正在加载…已等待 %1 秒").arg(seconds);
}

QString filteredCountText(int total, int shown)
{
    //: %1 is the number of records of the page, %2 how many of them the filter shows.
    return QCoreApplication::translate("session::StatusText", "本页 %1 个资源中显示 %2 个")
        .arg(total)
        .arg(shown);
}

QString pagePositionText(qint32 page, qint32 pageCount)
{
    if (pageCount > 0)
        //: The page on screen and how many pages the listing has.
        return QCoreApplication::translate("session::StatusText", "第 %1 / %2 页")
            .arg(page)
            .arg(pageCount);
    //: The page on screen, when the service did not say how many pages there are.
    return QCoreApplication::translate("session::StatusText", "第 %1 页").arg(page);
}

QString fieldName(catalogue::SearchField field)
{
    switch (field) {
    case catalogue::SearchField::Category:
        break;
    case catalogue::SearchField::Title:
        return QCoreApplication::translate("app::SearchBar", "标题", "search field");
    case catalogue::SearchField::All:
        return QCoreApplication::translate("app::SearchBar", "全部", "search field");
    }
    return QCoreApplication::translate("app::SearchBar", "分类", "search field");
}

QString pastSearchText(const PastSearch &search)
{
    if (search.scope.isEmpty())
        //: A search of the history: its text and the field it looked in.
        return QCoreApplication::translate("session::StatusText", "%1 — %2")
            .arg(search.text, fieldName(search.field));
    //: A search of the history: its text, the field it looked in and the category it stayed in.
    return QCoreApplication::translate("session::StatusText", "%1 — %2，在 %3 中")
        .arg(search.text, fieldName(search.field), search.scope);
}

QString emptyListingText(const Listing &listing)
{
    const QString text = listing.text.trimmed();
    if (listing.kind == Listing::Kind::Catalogue || text.isEmpty()) {
        if (!listing.scope.isEmpty())
            //: %1 is a category that holds no records now.
            return QCoreApplication::translate("session::StatusText",
                                               "没有找到资源：%1 中现在没有资源。按 Esc 移除范围")
                .arg(listing.scope);
        return QCoreApplication::translate("session::StatusText", "没有找到资源：目录是空的");
    }
    if (!listing.scope.isEmpty())
        //: %1 the words searched, %2 the field, %3 the category the search stayed in.
        return QCoreApplication::translate(
                   "session::StatusText",
                   "没有找到%2中含“%1”的资源（在 %3 中）。移除范围可在整个目录中查找")
            .arg(text, fieldName(listing.field), listing.scope);
    //: %1 the words searched, %2 the field.
    return QCoreApplication::translate(
               "session::StatusText",
               "没有找到%2中含“%1”的资源。可换一个查找范围，或清空搜索框查看全部资源")
        .arg(text, fieldName(listing.field));
}

QString statusText(const session::LoadStatus &status, std::chrono::seconds timeLimit)
{
    using State = session::LoadStatus::State;
    switch (status.state) {
    case State::Idle:
        return {};
    case State::Loading:
        return QCoreApplication::translate("session::StatusText", "正在加载…");
    case State::Shown:
        return shownText(status.use, status.total);
    case State::Failed:
        return failedText(status.reason, status.httpStatus, timeLimit);
    case State::Cancelled:
        return QCoreApplication::translate("session::StatusText", "已取消加载，按 F5 重试");
    case State::Saved:
        //: %1 is the date and time the page was last received from the service.
        return QCoreApplication::translate("session::StatusText",
                                           "无法连接服务器，显示 %1 的副本，按 F5 重试")
            .arg(savedAtText(status.savedAt));
    }
    return {};
}

} // namespace session
