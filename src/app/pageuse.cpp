#include "pageuse.h"

using namespace Qt::StringLiterals;

namespace app {

QString statusText(PageUse use, const QString &total)
{
    switch (use) {
    case PageUse::StartUp:
        return u"Qelvo共有 "_s + total + u" 个资源"_s;
    case PageUse::Search:
        return u"搜索到 "_s + total + u" 结果"_s;
    case PageUse::NextPage:
    case PageUse::PreviousPage:
        break;
    }
    return u"当前共有 "_s + total + u" 个资源"_s;
}

QString fetchFailedText()
{
    return u"连接服务器失败，请稍后重试"_s;
}

QString malformedPageText()
{
    return u"服务器返回的数据无法识别，请稍后重试"_s;
}

QString loadingText()
{
    return u"正在加载…"_s;
}

QString cancelledText()
{
    return u"已取消加载"_s;
}

} // namespace app
