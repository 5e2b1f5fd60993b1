/*
 * Turns the body of a categories answer into counts. It is strict about the frame, a JSON object
 * with a whole protocol number, and gives nothing without it; past that point a bad member costs
 * only itself. All numbers pass through countOf().
 */
#include "catalogue/categoriesanswer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace catalogue {

namespace {

// JSON numbers are doubles: a count is one only when it is a whole, non-negative number a
// double holds exactly.
std::optional<qint64> countOf(const QJsonValue &value)
{
    // A number in quotes, such as "3", is refused here; -1 and 3.5 fail the test below.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    constexpr double exactLimit = 9007199254740992.0; // 2^53
    if (number < 0 || number > exactLimit || std::trunc(number) != number)
        return std::nullopt;
    return static_cast<qint64>(number);
}

} // namespace

std::optional<CategoriesAnswer> readCategoriesAnswer(QByteArrayView body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body.toByteArray());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const std::optional<qint64> protocol = countOf(object.value("protocol"_L1));
    // Checked before the cast, as countOf() lets through values far larger than an int holds.
    if (!protocol || *protocol > std::numeric_limits<int>::max())
        return std::nullopt;

    CategoriesAnswer answer;
    answer.protocol = static_cast<int>(*protocol);
    // A missing total becomes 0, while missing matches stay unset, which keeps them apart from a
    // search that matched 0 records.
    answer.records = countOf(object.value("records"_L1)).value_or(0);
    answer.matches = countOf(object.value("matches"_L1));
    const QJsonArray categories = object.value("categories"_L1).toArray();
    answer.categories.reserve(categories.size());
    for (const QJsonValue &item : categories) {
        // An item that is not an object becomes an empty one, and the check for a name then skips
        // it.
        const QJsonObject category = item.toObject();
        const QString name = category.value("name"_L1).toString();
        const std::optional<qint64> records = countOf(category.value("records"_L1));
        if (name.isEmpty() || !records)
            continue;
        answer.categories.append({name, *records, countOf(category.value("matches"_L1))});
    }
    return answer;
}

} // namespace catalogue
