#include "linkaddress.h"

#include <QStringView>

#include <algorithm>
#include <array>

namespace catalogue {

namespace {

constexpr std::array<QStringView, 4> refusedSchemes{u"file", u"javascript", u"vbscript", u"data"};

// Schemes whose host part is a DNS name, where QUrl's lower-casing and IDNA conversion name
// the same host.
constexpr std::array<QStringView, 3> hostNameSchemes{u"http", u"https", u"ftp"};

// The authority part of "scheme://authority/..." as written, or a null view when the address
// has none.
QStringView writtenAuthority(QStringView address)
{
    const qsizetype colon = address.indexOf(u':');
    if (colon < 0 || !address.sliced(colon + 1).startsWith(u"//"))
        return {};
    const QStringView rest = address.sliced(colon + 3);
    const auto end = std::find_if(rest.begin(), rest.end(),
                                  [](QChar c) { return c == u'/' || c == u'?' || c == u'#'; });
    return rest.first(end - rest.begin());
}

bool isOneOf(QStringView scheme, const auto &schemes)
{
    return std::any_of(schemes.begin(), schemes.end(), [scheme](QStringView known) {
        return scheme.compare(known, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

QUrl linkFromAddress(const QString &address)
{
    QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid())
        return {};

    if (!url.isRelative() && !isOneOf(url.scheme(), hostNameSchemes)) {
        const QStringView authority = writtenAuthority(address);
        const QString parsed = url.authority(QUrl::FullyEncoded);
        if (!authority.isNull() && QUrl::fromPercentEncoding(parsed.toUtf8()) !=
                                       QUrl::fromPercentEncoding(authority.toUtf8())) {
            return {};
        }
    }
    return url;
}

bool isOpenableLink(const QUrl &url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme();
    if (scheme.size() < 2 || isOneOf(scheme, refusedSchemes))
        return false;
    // Something must follow "scheme:".
    return url.toString(QUrl::FullyEncoded).size() > scheme.size() + 1;
}

} // namespace catalogue
