#pragma once

#include "search_plan.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace service {

// How one database spells what a Filtered plan needs; the plan's logic is FilterSql's.
struct FilterDialect
{
    // The folded title's and remark's columns in the keys table (rank, category_id, category,
    // title_key and the folded title and remark).
    std::string_view titleColumn;
    std::string_view remarkColumn;
    // The name of parameter `number` (1-based).
    std::string (*parameter)(std::size_t number);
    // The condition that `text` holds `word` (expressions).
    std::string (*holds)(const std::string &text, const std::string &word);
    // The condition that `expression` is one of the ids of the list `ids` (a parameter that
    // holds idList's text).
    std::string (*isOneOf)(const std::string &expression, const std::string &ids);
    // Ids as the text of a list for isOneOf.
    std::string (*idList)(std::span<const std::int64_t> ids);
    // A word as the word indexes take it (`trigrams`: of three characters or more), and the
    // condition on `k` that its title (or remark) holds it, which the database answers
    // through those indexes.
    std::string (*indexedWord)(const std::string &word, bool trigrams);
    std::string (*wordCandidates)(bool remark, bool trigrams, const std::string &indexedWord);
    // The condition on `k` that its category is one of the list `ids`, answered through an
    // index of the categories.
    std::string (*categoryCandidates)(const std::string &ids);
    // The condition on `k` that its record's id is above `id`, answered through the index of
    // the ids.
    std::string (*addedAfter)(const std::string &id);
};

// A Filtered plan's conditions over the keys table as alias `k`, with the values of their
// parameters in order. Both stores check every word on the folded texts the same way, so
// they match the same records.
class FilterSql final
{
public:
    using Value = std::variant<std::int64_t, std::string>;

    // `walking`: for a walk along the index of the plan's order, which no other index may
    // take over (conditions on indexed columns are written as expressions), and which checks
    // each record rather than collecting candidates from a word's index. Otherwise the
    // conditions include the candidates of the word that narrows most (or of the plan's
    // categories), which are all the records that can match; when no word narrows much and
    // there are no categories, every record is checked in turn. A plan of the records added
    // after an id takes its candidates from the ids, walking or not: what is new since a
    // client last looked is few records, and any other index would bring many.
    FilterSql(const FilterDialect &dialect, const SearchPlan &plan, bool walking);

    // The conditions joined by AND; a condition that always holds when there are none.
    const std::string &where() const { return m_where; }
    const std::vector<Value> &values() const { return m_values; }

    // Adds `value` as the next parameter and returns its name.
    std::string value(Value value);

private:
    std::string candidates(const SearchPlan &plan);

    const FilterDialect &m_dialect;
    std::string m_where;
    std::vector<Value> m_values;
};

// How the keys table `k` is ordered for an order: the ORDER BY terms, the column of the key
// compared before the rank (empty when the rank alone orders), and whether a page goes down.
struct OrderSql
{
    std::string_view terms;
    std::string_view key;
    bool descending = false;
};
OrderSql orderSql(ResultOrder order);

} // namespace service
