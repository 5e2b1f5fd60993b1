/*
 * Decides what a request's method and target lead to, and turns finished catalogue pages into HTTP
 * answers. CatalogueServer calls routeRequest first: without a search in the Route, its answer is
 * sent as it stands; with one, the page found for it goes through searchAnswer or
 * categoriesAnswer. Both build their result in taggedAnswer, which asks matchesEntityTag whether
 * the client's copy still holds. Nothing here keeps state between calls.
 */
#include "catalogue_routes.h"

#include "body.h"
#include "catalogue_store.h"
#include "categories_body.h"
#include "demo_pages.h"
#include "text.h"

namespace service {

namespace {

constexpr std::string_view plainText = "text/plain; charset=utf-8";
constexpr std::string_view html = "text/html; charset=utf-8";
constexpr std::string_view json = "application/json; charset=utf-8";

// "http://host:port/path?query" -> "/path?query"; an origin-form target is returned as it is.
std::string_view originForm(std::string_view target)
{
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (target.size() >= scheme.size() &&
            asciiLower(target.substr(0, scheme.size())) == scheme) {
            const std::string_view rest = target.substr(scheme.size());
            const std::size_t path = rest.find_first_of("/?#");
            if (path == std::string_view::npos)
                return "/";
            return rest[path] == '/' ? rest.substr(path) : std::string_view();
        }
    }
    return target;
}

} // namespace

Route routeRequest(std::string_view method, std::string_view target)
{
    target = originForm(target);
    const std::string_view rawPath = target.substr(0, target.find_first_of("?#"));
    std::string_view rawQuery;
    // The size test keeps the index in range when the target is all path. In "/a#b?c" the path
    // ends at '#', so the '?' inside the fragment starts no query.
    if (rawPath.size() < target.size() && target[rawPath.size()] == '?') {
        rawQuery = target.substr(rawPath.size() + 1);
        // A fragment is never part of the query.
        rawQuery = rawQuery.substr(0, rawQuery.find('#'));
    }
    // Decoded only after the cut, so an encoded "%3F" stays in the path instead of starting a
    // query. Without a decoded path nothing below matches and the request ends as 404.
    const std::optional<std::string> path = percentDecode(rawPath, false);

    const bool categories = path && *path == categoriesPath;
    const bool catalogue = (path && *path == scriptPath) || categories;
    const DemoPage *page = nullptr;
    for (const DemoPage &candidate : demoPages()) {
        if (path && *path == candidate.path)
            page = &candidate;
    }

    Route route;
    // Unknown paths are settled first: a POST to one gets 404, not 405.
    if (!catalogue && !page) {
        route.answer = Answer{404, plainText, "not found\n", {}};
    } else if (method != "GET" && method != "HEAD") {
        route.answer = Answer{405, plainText, "only GET is served here\n", "GET, HEAD"};
    } else if (page) {
        route.answer = Answer{200, html, std::string(page->html), {}};
    } else {
        QueryParse parse = parseQuery(rawQuery, categories ? QueryKeys::Search : QueryKeys::Page);
        route.categories = categories;
        if (parse.ok())
            route.search = std::move(parse.query);
        else
            route.answer = Answer{400, plainText, "bad request: " + parse.error + "\n", {}};
    }
    return route;
}

namespace {

// The answer of `contentType` sending `body` under `entityTag`, made once when the body was:
// a 304 when `ifNoneMatch` names the tag costs neither a body nor a digest, and a remembered
// answer only a copy of its bytes.
Answer taggedAnswer(std::string_view contentType, const std::string &body,
                    const std::string &entityTag, std::int64_t maxAge, std::string_view ifNoneMatch)
{
    Answer answer{200, contentType, {}, {}};
    answer.entityTag = entityTag;
    answer.maxAge = maxAge;
    if (!ifNoneMatch.empty() && matchesEntityTag(ifNoneMatch, answer.entityTag))
        answer.status = 304;
    else
        answer.body = body;
    return answer;
}

} // namespace

Answer searchAnswer(const ResultPage &page, std::int64_t maxAge, std::string_view ifNoneMatch)
{
    Answer answer = taggedAnswer(plainText, page.body, page.entityTag, maxAge, ifNoneMatch);
    answer.lastId = page.lastId;
    return answer;
}

Answer categoriesAnswer(const CategoriesPage &answer, std::int64_t maxAge,
                        std::string_view ifNoneMatch)
{
    return taggedAnswer(json, answer.body, answer.entityTag, maxAge, ifNoneMatch);
}

bool matchesEntityTag(std::string_view ifNoneMatch, std::string_view entityTag)
{
    std::size_t start = 0;
    // Each pass takes one list element. For W/"a", "b" and the tag "b", the comma at 5 ends the
    // first element, which is compared as "a"; the next pass starts at 6 and matches. The last
    // element sets start to size + 1, which ends the loop.
    while (start <= ifNoneMatch.size()) {
        std::size_t end = ifNoneMatch.find(',', start);
        if (end == std::string_view::npos)
            end = ifNoneMatch.size();
        std::string_view candidate = ifNoneMatch.substr(start, end - start);
        while (!candidate.empty() && (candidate.front() == ' ' || candidate.front() == '\t'))
            candidate.remove_prefix(1);
        while (!candidate.empty() && (candidate.back() == ' ' || candidate.back() == '\t'))
            candidate.remove_suffix(1);
        if (candidate.starts_with("W/"))
            candidate.remove_prefix(2);
        if (candidate == "*" || candidate == entityTag)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace service
