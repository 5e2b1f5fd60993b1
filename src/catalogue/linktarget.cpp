#include "catalogue/linktarget.h"

#include "catalogue/downloadfield.h"
#include "catalogue/linkaddress.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace catalogue {

namespace {

constexpr QStringView thunderPrefix = u"thunder://";

std::optional<QByteArray> fromBase64(QByteArrayView payload)
{
    for (const auto alphabet : {QByteArray::Base64Encoding, QByteArray::Base64UrlEncoding}) {
        auto decoded = QByteArray::fromBase64Encoding(
            payload.toByteArray(), alphabet | QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            return std::move(*decoded);
    }
    return std::nullopt;
}

// The wrapped address as text: UTF-8 where it is that, else the GB18030 older clients wrote.
// Control characters make it no address at all.
std::optional<QString> wrappedText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError()) {
        QStringDecoder gb18030("GB18030");
        if (!gb18030.isValid())
            return std::nullopt;
        text = gb18030(bytes);
        if (gb18030.hasError())
            return std::nullopt;
    }
    const bool hasControl = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7f;
    });
    if (hasControl)
        return std::nullopt;
    return text;
}

LinkTarget unwrapThunder(const QString &written)
{
    const auto broken = [&written](LinkProblem problem) {
        return LinkTarget{written, {}, problem};
    };
    QStringView payload = QStringView(written).sliced(thunderPrefix.size());
    if (payload.endsWith(u'/'))
        payload.chop(1);
    const bool ascii =
        std::all_of(payload.begin(), payload.end(), [](QChar c) { return c.unicode() < 0x80; });
    const std::optional<QByteArray> decoded =
        ascii && !payload.isEmpty() ? fromBase64(payload.toLatin1()) : std::nullopt;
    if (!decoded)
        return broken(LinkProblem::ThunderNotBase64);
    if (decoded->size() < 4 || !decoded->startsWith("AA") || !decoded->endsWith("ZZ"))
        return broken(LinkProblem::ThunderNotWrapped);
    const QByteArrayView inner = QByteArrayView(*decoded).sliced(2, decoded->size() - 4);
    if (inner.isEmpty())
        return broken(LinkProblem::ThunderEmpty);
    std::optional<QString> address = wrappedText(inner);
    if (!address)
        return broken(LinkProblem::ThunderNotText);
    if (QStringView(*address).startsWith(thunderPrefix, Qt::CaseInsensitive))
        return broken(LinkProblem::ThunderNested);
    return LinkTarget{std::move(*address), written, LinkProblem::None};
}

bool isWebScheme(QStringView scheme)
{
    return scheme.compare(u"http", Qt::CaseInsensitive) == 0 ||
           scheme.compare(u"https", Qt::CaseInsensitive) == 0 ||
           scheme.compare(u"ftp", Qt::CaseInsensitive) == 0;
}

bool isScheme(QStringView address, QStringView scheme)
{
    return linkScheme(address).compare(scheme, Qt::CaseInsensitive) == 0;
}

// A magnet link's parameters, decoded ("+" is a space there, as in a form).
QList<std::pair<QString, QString>> magnetParameters(QStringView address)
{
    const qsizetype question = address.indexOf(u'?');
    if (question < 0)
        return {};
    QString query = address.sliced(question + 1).toString();
    query.replace(u'+', u"%20"_s);
    return QUrlQuery(query).queryItems(QUrl::FullyDecoded);
}

// The fields of "ed2k://|file|name|size|hash|...", or nothing for another ed2k link.
std::optional<QList<QStringView>> ed2kFileFields(QStringView address)
{
    const QList<QStringView> fields = address.split(u'|');
    if (fields.size() < 5 || fields.at(1).compare(u"file", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return fields;
}

bool isHex(QStringView text, qsizetype size)
{
    return text.size() == size && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') ||
                      (c >= u'A' && c <= u'F');
           });
}

// A 32-character base32 info hash as 40 lower-case hex digits, or nothing.
std::optional<QString> base32AsHex(QStringView text)
{
    if (text.size() != 32)
        return std::nullopt;
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;
    for (QChar c : text) {
        const char16_t u = c.toUpper().unicode();
        int value;
        if (u >= u'A' && u <= u'Z')
            value = u - u'A';
        else if (u >= u'2' && u <= u'7')
            value = u - u'2' + 26;
        else
            return std::nullopt;
        buffer = (buffer << 5) | quint32(value);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes.append(char((buffer >> bits) & 0xff));
        }
    }
    return QString::fromLatin1(bytes.toHex());
}

std::optional<QString> magnetKey(QStringView address)
{
    std::optional<QString> ed2k;
    for (const auto &[key, value] : magnetParameters(address)) {
        if (key != u"xt"_s)
            continue;
        const QStringView urn(value);
        if (urn.startsWith(u"urn:btih:", Qt::CaseInsensitive)) {
            const QStringView hash = urn.sliced(9);
            if (isHex(hash, 40))
                return u"btih:"_s + hash.toString().toLower();
            if (std::optional<QString> hex = base32AsHex(hash))
                return u"btih:"_s + *hex;
        } else if (urn.startsWith(u"urn:ed2k:", Qt::CaseInsensitive) && isHex(urn.sliced(9), 32)) {
            ed2k = u"ed2k:"_s + urn.sliced(9).toString().toLower();
        }
    }
    return ed2k;
}

} // namespace

LinkTarget resolveLink(const QString &written)
{
    if (!QStringView(written).startsWith(thunderPrefix, Qt::CaseInsensitive))
        return LinkTarget{written, {}, LinkProblem::None};
    return unwrapThunder(written);
}

QString linkProblemText(LinkProblem problem)
{
    switch (problem) {
    case LinkProblem::None:
        return {};
    case LinkProblem::ThunderNotBase64:
        return QCoreApplication::translate("catalogue::LinkTarget",
                                           "迅雷链接无法解码：不是 base64 编码");
    case LinkProblem::ThunderNotWrapped:
        return QCoreApplication::translate("catalogue::LinkTarget",
                                           "迅雷链接无法解码：缺少首尾的 AA 和 ZZ");
    case LinkProblem::ThunderEmpty:
        return QCoreApplication::translate("catalogue::LinkTarget",
                                           "迅雷链接无法解码：其中没有地址");
    case LinkProblem::ThunderNotText:
        return QCoreApplication::translate("catalogue::LinkTarget",
                                           "迅雷链接无法解码：其中的地址不是文字");
    case LinkProblem::ThunderNested:
        return QCoreApplication::translate("catalogue::LinkTarget",
                                           "迅雷链接无法解码：其中又是一个迅雷链接");
    }
    return {};
}

QString distinguishingText(QStringView address)
{
    const QStringView scheme = linkScheme(address);
    if (isWebScheme(scheme)) {
        const QUrl url(address.toString(), QUrl::TolerantMode);
        if (url.isValid() && !url.host().isEmpty()) {
            const QString file = url.fileName(QUrl::FullyDecoded);
            const bool deeper = url.path().count(u'/') > 1;
            if (file.isEmpty())
                return url.host();
            return url.host() + (deeper ? u"/…/"_s : u"/"_s) + file;
        }
    } else if (isScheme(address, u"magnet")) {
        QString hash;
        for (const auto &[key, value] : magnetParameters(address)) {
            if (key == u"dn"_s && !value.isEmpty())
                return value;
            if (key == u"xt"_s && hash.isEmpty())
                hash = value.section(u':', -1);
        }
        if (!hash.isEmpty())
            return hash;
    } else if (isScheme(address, u"ed2k")) {
        if (const auto fields = ed2kFileFields(address))
            return QUrl::fromPercentEncoding(fields->at(2).toUtf8());
    }
    return address.toString();
}

QString sameFileKey(QStringView address)
{
    const QStringView scheme = linkScheme(address);
    if (scheme.compare(u"magnet", Qt::CaseInsensitive) == 0) {
        if (std::optional<QString> key = magnetKey(address))
            return *key;
    } else if (scheme.compare(u"ed2k", Qt::CaseInsensitive) == 0) {
        if (const auto fields = ed2kFileFields(address); fields && isHex(fields->at(4), 32))
            return u"ed2k:"_s + fields->at(4).toString().toLower();
    } else if (isWebScheme(scheme)) {
        const QUrl url(address.toString(), QUrl::StrictMode);
        if (url.isValid())
            return url.toString(QUrl::FullyEncoded);
    }
    return address.toString();
}

QStringList sameFileKeys(QStringView downloadField)
{
    QStringList keys;
    for (const DownloadEntry &entry : readDownloadField(downloadField)) {
        const QString key = sameFileKey(resolveLink(entry.address).address);
        if (!key.isEmpty() && !keys.contains(key))
            keys.append(key);
    }
    return keys;
}

} // namespace catalogue
