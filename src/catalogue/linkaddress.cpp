#include "catalogue/linkaddress.h"

#include <algorithm>
#include <array>

namespace catalogue {

namespace {

constexpr std::array<QStringView, 4> refusedSchemes{u"file", u"javascript", u"vbscript", u"data"};
constexpr std::array<QStringView, 6> downloadSchemes{u"http",   u"https", u"ftp",
                                                     u"magnet", u"ed2k",  u"thunder"};

template <std::size_t N> bool isOneOf(QStringView scheme, const std::array<QStringView, N> &schemes)
{
    return std::any_of(schemes.begin(), schemes.end(), [scheme](QStringView known) {
        return scheme.compare(known, Qt::CaseInsensitive) == 0;
    });
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

// scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), ended by ":". Null when there is none.
QStringView linkScheme(QStringView address)
{
    if (address.isEmpty() || !isAsciiLetter(address.front()))
        return {};
    for (qsizetype i = 1; i < address.size(); ++i) {
        const QChar c = address[i];
        if (c == u':')
            return address.first(i);
        if (!isAsciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.')
            return {};
    }
    return {};
}

LinkHandling linkHandling(QStringView address)
{
    const QStringView scheme = linkScheme(address);
    if (scheme.size() < 2 || address.size() == scheme.size() + 1 || isOneOf(scheme, refusedSchemes))
        return LinkHandling::Refuse;
    return isOneOf(scheme, downloadSchemes) ? LinkHandling::Open : LinkHandling::AskFirst;
}

bool isOpenableLink(QStringView address)
{
    return linkHandling(address) != LinkHandling::Refuse;
}

bool isOpenableUrl(const QUrl &url)
{
    return url.isValid() && isOpenableLink(QStringView(url.toString(QUrl::FullyEncoded)));
}

} // namespace catalogue
