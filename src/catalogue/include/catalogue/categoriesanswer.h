#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace catalogue {

// One category the service holds: its text, its record count and, for a search, how many of
// its records the search matches.
struct CategoryCount
{
    QString name;
    qint64 records = 0;
    std::optional<qint64> matches; // only for a search

    friend bool operator==(const CategoryCount &, const CategoryCount &) = default;
};

// The service's categories answer: the protocol it speaks, the size of its catalogue and its
// categories with their counts.
struct CategoriesAnswer
{
    int protocol = 1;
    qint64 records = 0;
    std::optional<qint64> matches; // only for a search
    QList<CategoryCount> categories;
};

// Reads a categories answer. Nothing when `body` is not a JSON object whose `protocol` is an
// integer, which is how a service of the seed's protocol is told apart (it has no such answer,
// and its host may send anything in its place). Members this reader does not know are ignored;
// a category without a text, or a count that is not a whole number, is left out.
std::optional<CategoriesAnswer> readCategoriesAnswer(QByteArrayView body);

} // namespace catalogue
