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

QStringView orderText(ListingOrder order)
{
    switch (order) {
    case ListingOrder::Newest:
        break;
    case ListingOrder::Oldest:
        return u"oldest";
    case ListingOrder::Title:
        return u"title";
    case ListingOrder::TitleDescending:
        return u"title-desc";
    case ListingOrder::Category:
        return u"category";
    case ListingOrder::CategoryDescending:
        return u"category-desc";
    }
    return u"newest";
}

} // namespace

QString queryText(QStringView searchText)
{
    return encoding::percentEncodedUtf8(trimmedOfSpaces(searchText));
}

QString shapeKeys(const ListingShape &shape)
{
    QString keys;
    if (!shape.scope.isEmpty())
        keys += u"&scope=" + queryText(shape.scope);
    if (shape.order != ListingOrder::Newest)
        keys += u"&order=" + orderText(shape.order);
    if (shape.pageSize != 0)
        keys += u"&size=" + QString::number(shape.pageSize);
    return keys;
}

QString StartRequest(const Endpoint &endpoint, const ListingShape &shape)
{
    return prefix(endpoint) + u"page=1" + shapeKeys(shape);
}

QString SearchRequest(const Endpoint &endpoint, QStringView searchText, SearchField field,
                      const ListingShape &shape)
{
    return prefix(endpoint) + u"page=1&q=" + queryText(searchText) + u"&t=" + fieldText(field) +
           shapeKeys(shape);
}

QString BrowsePageRequest(const Endpoint &endpoint, qint32 page, const ListingShape &shape)
{
    return prefix(endpoint) + u"page=" + QString::number(page) + shapeKeys(shape);
}

QString SearchPageRequest(const Endpoint &endpoint, qint32 page, QStringView searchText,
                          SearchField field, const ListingShape &shape)
{
    return prefix(endpoint) + u"page=" + QString::number(page) + u"&q=" + queryText(searchText) +
           u"&t=" + fieldText(field) + shapeKeys(shape);
}

QString CategoriesRequest(const Endpoint &endpoint, QStringView searchText, SearchField field,
                          QStringView scope)
{
    QString address = endpoint.BaseUrl + u"categories.json";
    const QString text = queryText(searchText);
    if (!text.isEmpty())
        address += u"?q=" + text + u"&t=" + fieldText(field);
    if (!scope.isEmpty())
        address += (text.isEmpty() ? u"?scope=" : u"&scope=") + queryText(scope);
    return address;
}

} // namespace catalogue
