#include "widgets/shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace widgets {

namespace {

// Whether `url` still says what `address` said once percent-encoding is set aside. Host names
// of the web schemes are case-insensitive, so their case may differ.
bool holdsExactly(const QUrl &url, const QString &address)
{
    const QString parsed = QUrl::fromPercentEncoding(url.toEncoded());
    const QString written = QUrl::fromPercentEncoding(address.toUtf8());
    const QString scheme = url.scheme();
    const bool webScheme = scheme == u"http"_s || scheme == u"https"_s || scheme == u"ftp"_s;
    return parsed.compare(written, webScheme ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

} // namespace

bool openWithDesktop(const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    if (url.isValid() && holdsExactly(url, address))
        return QDesktopServices::openUrl(url);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // An argument vector, never a shell command line: the address cannot become a command.
    return QProcess::startDetached(u"xdg-open"_s, {address});
#else
    return QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
#endif
}

} // namespace widgets
