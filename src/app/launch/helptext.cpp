#include "app/launch/helptext.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <clocale>
#include <cwchar>
#include <locale.h>

using namespace Qt::StringLiterals;

namespace app::launch {

namespace {

// C.UTF-8 is built into glibc, so it is there even where no other locale is installed. Made
// once and kept for the process's life.
locale_t utf8Locale()
{
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    return locale;
}

int codePointWidth(char32_t codePoint)
{
    const locale_t locale = utf8Locale();
    if (!locale)
        return 1;
    const locale_t previous = ::uselocale(locale);
    const int width = ::wcwidth(static_cast<wchar_t>(codePoint));
    ::uselocale(previous);
    // A control has no width of its own; counting one keeps the columns from running short.
    return width < 0 ? 1 : width;
}

QString withoutTrailingSpaces(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}

// Whether a line may break before `at`: where Unicode's line breaking rules allow it
// (`breaks` is over `text`), and after every space, as a reader expects (the rules keep a
// space to a slash that follows it). Never between two ASCII characters that are not spaces:
// the rules would break after a slash or a hyphen, but a path, an address or a key such as
// base-url is copied from the help as a whole and must stay on one line.
bool mayBreakAt(const QString &text, qsizetype at, QTextBoundaryFinder &breaks)
{
    const auto word = [](QChar c) { return c.unicode() > u' ' && c.unicode() < 0x7f; };
    const QChar before = text.at(at - 1);
    const QChar after = text.at(at);
    if (word(before) && word(after))
        return false;
    if (before.isSpace())
        return !after.isSpace();
    breaks.setPosition(at);
    return breaks.isAtBoundary();
}

} // namespace

int displayWidth(QStringView text)
{
    int width = 0;
    for (const char32_t codePoint : text.toUcs4())
        width += codePointWidth(codePoint);
    return width;
}

QStringList wrapToWidth(const QString &text, int width)
{
    QStringList lines;
    for (const QString &paragraph : text.split(u'\n')) {
        QString line;
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph);
        qsizetype start = 0;
        for (qsizetype end = 1; end <= paragraph.size(); ++end) {
            if (end < paragraph.size() && !mayBreakAt(paragraph, end, breaks))
                continue;
            // A piece ends where a break is allowed, with the spaces before it.
            const QString piece = paragraph.mid(start, end - start);
            start = end;
            if (!line.isEmpty() &&
                displayWidth(line) + displayWidth(withoutTrailingSpaces(piece)) > width) {
                lines.append(withoutTrailingSpaces(line));
                line.clear();
            }
            line += piece;
        }
        lines.append(withoutTrailingSpaces(line));
    }
    return lines;
}

QString formatHelp(const HelpPage &page, int width)
{
    // Names wider than this have their description start on the next line, so that a long
    // name does not squeeze every description.
    const int widestNames = width / 2 - 4;
    int namesWidth = 0;
    for (const HelpOption &option : page.options) {
        const int own = displayWidth(option.names);
        if (own <= widestNames)
            namesWidth = std::max(namesWidth, own);
    }
    const int column = 2 + namesWidth + 2;
    const QString indent(column, u' ');

    QStringList lines{page.usage};
    lines += wrapToWidth(page.description, width);
    lines += QString();
    lines += page.optionsHeading;
    for (const HelpOption &option : page.options) {
        const QString names = u"  "_s + option.names;
        const QStringList description =
            wrapToWidth(option.description, std::max(1, width - column));
        qsizetype next = 0;
        if (displayWidth(names) + 2 > column) {
            lines += names;
        } else {
            lines += names + QString(column - displayWidth(names), u' ') + description.value(0);
            next = 1;
        }
        for (; next < description.size(); ++next)
            lines += indent + description.at(next);
    }
    if (!page.closing.isEmpty()) {
        lines += QString();
        lines += wrapToWidth(page.closing, width);
    }
    QString formatted;
    for (const QString &line : std::as_const(lines))
        formatted += withoutTrailingSpaces(line) + u'\n';
    return formatted;
}

} // namespace app::launch
