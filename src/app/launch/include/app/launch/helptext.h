#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace app::launch {

// The columns `text` takes on a terminal: two for a wide East Asian character, none for a
// combining mark, one for the rest. glibc's wcwidth() under C.UTF-8 answers, whatever the
// process's own locale, so that a help text is laid out the same everywhere.
int displayWidth(QStringView text);

// `text` in lines of at most `width` columns, broken only where Unicode's line breaking rules
// allow (between words, between most CJK characters, never before "，" or "）"), and never
// inside a run of ASCII without spaces (a path, an address, a key). A piece that cannot be
// broken and is wider than a line has a line of its own. A line break in
// `text` stays one; the lines carry no trailing spaces.
QStringList wrapToWidth(const QString &text, int width);

struct HelpOption
{
    // As the reader types them, with the value's name: "-h, --help", "--base-url <URL>".
    QString names;
    QString description;
};

struct HelpPage
{
    QString usage;
    QString description;
    QString optionsHeading;
    QList<HelpOption> options;
    // What follows the options: where the values come from.
    QString closing;
};

// The page as lines of at most `width` columns: the options' descriptions start in one
// column, counted in display columns, and wrap within it; the description and the closing
// text wrap at `width`. Ends with a line break.
QString formatHelp(const HelpPage &page, int width);

} // namespace app::launch
