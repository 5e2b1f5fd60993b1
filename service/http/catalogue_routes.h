#pragma once

#include "http_front.h"
#include "query.h"

#include <optional>
#include <string_view>

namespace service {

struct ResultPage;

struct CategoriesPage;

// The path of the catalogue script.
inline constexpr std::string_view scriptPath = "/qelvo/admin_upload.php";
// The path of the categories answer, beside the script.
inline constexpr std::string_view categoriesPath = "/qelvo/categories.json";

// Where a request leads: an answer that is ready, or a search of the catalogue to answer from.
struct Route
{
    Answer answer;
    // Set for a valid catalogue request; `answer` is then unused.
    std::optional<SearchQuery> search;
    // With `search`: the request asks for the categories with the search's counts, not for a
    // page.
    bool categories = false;
};

// The script path answers catalogue requests, the demo pages are served at their paths, every
// other path is 404; known paths take only GET and HEAD (405 with Allow otherwise). The path is
// compared after percent-decoding; a target in absolute form is read from its path on.
Route routeRequest(std::string_view method, std::string_view target);

// The answer to a search: 200 with the body of `page`, its tag and `maxAge` (seconds, >= 0),
// or 304 with the same headers and no body when `ifNoneMatch` (the request's If-None-Match,
// empty when none) names that tag. The tag is a digest of the body: the same answer has the
// same tag from every store and every instance, and any change of the catalogue that changes
// the answer changes its tag. Both carry the page's last id.
Answer searchAnswer(const ResultPage &page, std::int64_t maxAge, std::string_view ifNoneMatch);

// The categories answer: 200 with the JSON of `answer`, tagged and fresh for `maxAge` like a
// page, or 304 when `ifNoneMatch` names its tag.
Answer categoriesAnswer(const CategoriesPage &answer, std::int64_t maxAge,
                        std::string_view ifNoneMatch);

// Whether an If-None-Match value names `entityTag`: "*", or a list holding it, compared as
// HTTP's weak comparison does (a "W/" prefix is ignored).
bool matchesEntityTag(std::string_view ifNoneMatch, std::string_view entityTag);

} // namespace service
