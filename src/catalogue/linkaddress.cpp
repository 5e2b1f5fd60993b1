#include "linkaddress.h"

#include <algorithm>
#include <array>

namespace catalogue {

namespace {

constexpr std::array<QStringView, 4> refusedSchemes{u"file", u"javascript", u"vbscript", u"data"};

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), ended by ":". Null when there is none.
QStringView schemeOf(QStringView address)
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

} // namespace

bool isOpenableLink(QStringView address)
{
    const QStringView scheme = schemeOf(address);
    if (scheme.size() < 2 || address.size() == scheme.size() + 1)
        return false;
    return std::none_of(refusedSchemes.begin(), refusedSchemes.end(),
                        [scheme](QStringView refused) {
                            return scheme.compare(refused, Qt::CaseInsensitive) == 0;
                        });
}

bool isOpenableUrl(const QUrl &url)
{
    return url.isValid() && isOpenableLink(QStringView(url.toString(QUrl::FullyEncoded)));
}

} // namespace catalogue
