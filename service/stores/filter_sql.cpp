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
    if (!walking) {
        if (const std::string ranks = candidates(plan); !ranks.empty())
            conditions.push_back("k.rank IN (" + ranks + ")");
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

std::string FilterSql::candidates(const SearchPlan &plan)
{
    const std::string records =
        "SELECT rank FROM " + std::string(m_dialect.recordsTable) + " WHERE ";
    if (plan.words.empty()) {
        if (!plan.inCategories)
            return {};
        return records +
               m_dialect.isOneOf("category_id", value(m_dialect.idList(plan.categoryIds)));
    }
    // The longest word is likely the rarest, and from three characters on its trigram index
    // holds exactly the texts that contain it.
    std::size_t longest = 0;
    for (std::size_t i = 1; i < plan.words.size(); ++i) {
        if (codePointCount(plan.words[i]) > codePointCount(plan.words[longest]))
            longest = i;
    }
    const bool trigrams = codePointCount(plan.words[longest]) >= 3;
    const std::string key = value(m_dialect.indexedWord(plan.words[longest], trigrams));
    std::string ranks = m_dialect.wordRanks(false, trigrams, key);
    if (plan.field == SearchField::All) {
        ranks += " UNION ALL " + m_dialect.wordRanks(true, trigrams, key);
        if (!plan.wordCategories[longest].empty()) {
            ranks += " UNION ALL " + records +
                     m_dialect.isOneOf("category_id",
                                       value(m_dialect.idList(plan.wordCategories[longest])));
        }
    }
    return ranks;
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
    }
    return {"k.rank", "", false};
}

} // namespace service
