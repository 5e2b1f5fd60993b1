#include "filter_sql.h"

#include "text.h"

namespace service {

FilterSql::FilterSql(const FilterDialect &dialect, const SearchPlan &plan, bool walking)
    : m_dialect(dialect)
{
    const std::string category = walking ? "k.category_id + 0" : "k.category_id";
    std::vector<std::string> conditions;
    if (plan.inCategories)
        conditions.push_back(dialect.isOneOf(category, value(dialect.idList(plan.categoryIds))));
    for (std::size_t i = 0; i < plan.words.size(); ++i) {
        const std::string word = value(plan.words[i]);
        std::string condition = dialect.holds("k." + std::string(dialect.titleColumn), word);
        if (plan.field == SearchField::All) {
            condition = "(" + condition + " OR " +
                        dialect.holds("k." + std::string(dialect.remarkColumn), word);
            if (!plan.wordCategories[i].empty()) {
                condition +=
                    " OR " + dialect.isOneOf("k.category_id + 0",
                                             value(dialect.idList(plan.wordCategories[i])));
            }
            condition += ")";
        }
        conditions.push_back(std::move(condition));
    }
    if (plan.addedAfter) {
        conditions.push_back(dialect.addedAfter(value(*plan.addedAfter)));
    } else if (!walking) {
        if (std::string found = candidates(plan); !found.empty())
            conditions.push_back(std::move(found));
    }
    m_where = conditions.empty() ? "1 = 1" : conditions.front();
    for (std::size_t i = 1; i < conditions.size(); ++i)
        m_where += " AND " + conditions[i];
}

std::string FilterSql::value(Value value)
{
    m_values.push_back(std::move(value));
    return m_dialect.parameter(m_values.size());
}

namespace {

// How much a word narrows a search, judged by its text alone: a CJK character narrows far
// more than a Latin letter or a digit, and in all fields a word that names categories brings
// every record of them.
std::size_t narrowing(const SearchPlan &plan, std::size_t word)
{
    if (plan.field == SearchField::All && !plan.wordCategories[word].empty())
        return 1;
    std::size_t weight = 0;
    for (const char c : plan.words[word]) {
        const auto byte = static_cast<unsigned char>(c);
        // ASCII counts one, the lead byte of a character of three or four bytes (CJK and
        // beyond) three, of two bytes one; continuation bytes nothing.
        weight += byte < 0x80U ? 1 : byte >= 0xE0U ? 3 : byte >= 0xC0U ? 1 : 0;
    }
    return weight;
}

// A word that narrows no more than one CJK character makes a poor index: collecting its
// candidates costs more than checking every record in turn.
constexpr std::size_t leastNarrowing = 4;

} // namespace

std::string FilterSql::candidates(const SearchPlan &plan)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < plan.words.size(); ++i) {
        if (narrowing(plan, i) > narrowing(plan, best))
            best = i;
    }
    if (plan.words.empty() || narrowing(plan, best) < leastNarrowing) {
        if (!plan.inCategories)
            return {};
        return m_dialect.categoryCandidates(value(m_dialect.idList(plan.categoryIds)));
    }
    const bool trigrams = codePointCount(plan.words[best]) >= 3;
    const std::string key = value(m_dialect.indexedWord(plan.words[best], trigrams));
    std::string found = m_dialect.wordCandidates(false, trigrams, key);
    if (plan.field == SearchField::All) {
        found = "(" + found + " OR " + m_dialect.wordCandidates(true, trigrams, key);
        if (!plan.wordCategories[best].empty()) {
            found += " OR " + m_dialect.categoryCandidates(
                                  value(m_dialect.idList(plan.wordCategories[best])));
        }
        found += ")";
    }
    return found;
}

OrderSql orderSql(ResultOrder order)
{
    switch (order) {
    case ResultOrder::Newest:
        break;
    case ResultOrder::Oldest:
        return {"k.rank DESC", "", true};
    case ResultOrder::Title:
        return {"k.title_key, k.rank", "k.title_key", false};
    case ResultOrder::TitleDescending:
        return {"k.title_key DESC, k.rank DESC", "k.title_key", true};
    case ResultOrder::Category:
        return {"k.category, k.rank", "k.category", false};
    case ResultOrder::CategoryDescending:
        return {"k.category DESC, k.rank DESC", "k.category", true};
    }
    return {"k.rank", "", false};
}

} // namespace service
