#include "catalogue/requests.h"

#include "encoding/querytext.h"

namespace catalogue {

namespace {

QStringView trimmedOfSpaces(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.sliced(first, last - first);
}

QString prefix(const Endpoint &endpoint)
{
    return endpoint.BaseUrl + endpoint.ScriptPath;
}

QString fieldText(SearchField field)
{
    return QString::number(static_cast<int>(field));
}

} // namespace

QString queryText(QStringView searchText)
{
    return encoding::percentEncodedUtf8(trimmedOfSpaces(searchText));
}

QString StartRequest(const Endpoint &endpoint)
{
    return prefix(endpoint) + u"page=1";
}

QString SearchRequest(const Endpoint &endpoint, QStringView searchText, SearchField field)
{
    return prefix(endpoint) + u"page=1&q=" + queryText(searchText) + u"&t=" + fieldText(field);
}

QString BrowsePageRequest(const Endpoint &endpoint, qint32 page)
{
    return prefix(endpoint) + u"page=" + QString::number(page);
}

QString SearchPageRequest(const Endpoint &endpoint, qint32 page, QStringView searchText,
                          SearchField field)
{
    return prefix(endpoint) + u"page=" + QString::number(page) + u"&q=" + queryText(searchText) +
           u"&t=" + fieldText(field);
}

} // namespace catalogue
