#include "pageuse.h"

#include <QCoreApplication>

namespace app {

QString statusText(PageUse use, const QString &total)
{
    // Whole sentences with the total in its place, so that a translation may put it anywhere.
    switch (use) {
    case PageUse::StartUp:
        //: %1 is the number of records in the catalogue, as the service sent it.
        return QCoreApplication::translate("app::PageUse", "Qelvo共有 %1 个资源").arg(total);
    case PageUse::Search:
        //: %1 is the number of records found, as the service sent it.
        return QCoreApplication::translate("app::PageUse", "搜索到 %1 结果").arg(total);
    case PageUse::NextPage:
    case PageUse::PreviousPage:
        break;
    }
    //: %1 is the number of records in the current result, as the service sent it.
    return QCoreApplication::translate("app::PageUse", "当前共有 %1 个资源").arg(total);
}

QString fetchFailedText()
{
    return QCoreApplication::translate("app::PageUse", "连接服务器失败，请稍后重试");
}

QString malformedPageText()
{
    return QCoreApplication::translate("app::PageUse", "服务器返回的数据无法识别，请稍后重试");
}

QString loadingText()
{
    return QCoreApplication::translate("app::PageUse", "正在加载…");
}

QString cancelledText()
{
    return QCoreApplication::translate("app::PageUse", "已取消加载");
}

} // namespace app
