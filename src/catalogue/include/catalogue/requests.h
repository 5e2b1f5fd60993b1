#pragma once

#include <QString>
#include <QStringView>

namespace catalogue {

// Where the catalogue script lives. Every request address is `BaseUrl` + `ScriptPath` + query,
// joined without separators: `BaseUrl` ends with "/" and `ScriptPath` ends with the "?" that
// opens the query.
struct Endpoint
{
    QString BaseUrl;
    QString ScriptPath;

    // The catalogue script under `baseUrl`, where every deployment puts it.
    static Endpoint at(QString baseUrl)
    {
        return {std::move(baseUrl), QStringLiteral("admin_upload.php?")};
    }
};

// Which field a search looks in, as the `t` key carries it. `All` (title, remark or category)
// only a service of protocol 2 understands.
enum class SearchField : int { Category = 0, Title = 1, All = 2 };

// The order of a whole result, of which each page is a slice. `Newest` is the service's own.
enum class ListingOrder { Newest, Oldest, Title, TitleDescending, Category, CategoryDescending };

// The page sizes a service of protocol 2 takes.
inline constexpr qint32 SmallestPageSize = 10;
inline constexpr qint32 LargestPageSize = 100;

// What narrows and arranges a listing beyond the seed's keys. Each part that holds the
// service's default is left out of the address, so a listing of the seed's kind is asked for
// exactly as the seed asked, and a service of protocol 1 never sees a key it does not know.
struct ListingShape
{
    QString scope; // a category text or a top-level branch; empty: the whole catalogue
    ListingOrder order = ListingOrder::Newest;
    qint32 pageSize = 0; // records a page; 0: the service's own

    friend bool operator==(const ListingShape &, const ListingShape &) = default;
};

// The search text as the `q` key carries it: outer spaces (U+0020 only) removed, then
// percent-encoded UTF-8.
QString queryText(QStringView searchText);

// The `&scope=…&order=…&size=…` keys of `shape`, each only when it differs from the default;
// empty for the default shape.
QString shapeKeys(const ListingShape &shape);

// The four request forms, each followed by the keys of `shape`. `page` is written in plain
// decimal.
QString StartRequest(const Endpoint &endpoint, const ListingShape &shape = {});
QString SearchRequest(const Endpoint &endpoint, QStringView searchText, SearchField field,
                      const ListingShape &shape = {});
QString BrowsePageRequest(const Endpoint &endpoint, qint32 page, const ListingShape &shape = {});
// Carries the field as well, so that paging through a title search stays a title search.
QString SearchPageRequest(const Endpoint &endpoint, qint32 page, QStringView searchText,
                          SearchField field, const ListingShape &shape = {});

// The address of the categories answer: every category with its count and the protocol the
// service speaks; with a search text or a scope, also how many records of each match.
QString CategoriesRequest(const Endpoint &endpoint, QStringView searchText = {},
                          SearchField field = SearchField::Category, QStringView scope = {});

} // namespace catalogue
