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

// Which field a search looks in: the selected index of the field chooser.
enum class SearchField : int { Category = 0, Title = 1 };

// The search text as the `q` key carries it: outer spaces (U+0020 only) removed, then
// percent-encoded UTF-8.
QString queryText(QStringView searchText);

// The four request forms. `page` is written in plain decimal.
QString StartRequest(const Endpoint &endpoint);
QString SearchRequest(const Endpoint &endpoint, QStringView searchText, SearchField field);
QString BrowsePageRequest(const Endpoint &endpoint, qint32 page);
// Carries the field as well, so that paging through a title search stays a title search.
QString SearchPageRequest(const Endpoint &endpoint, qint32 page, QStringView searchText,
                          SearchField field);

} // namespace catalogue
