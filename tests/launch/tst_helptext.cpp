// How --help is laid out: by the columns a terminal gives each character (a wide East Asian
// character takes two), wrapped where Unicode allows a line to break.

#include "app/launch/helptext.h"
#include "app/launch/launchtexts.h"
#include "app/translations/interfacelanguage.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using app::launch::displayWidth;
using app::launch::formatHelp;
using app::launch::HelpPage;
using app::launch::LaunchTexts;
using app::launch::wrapToWidth;

namespace {

// The display column where an option line's description starts: after the names and the two
// or more spaces that end them. -1 for a line that is no option line.
int descriptionColumn(const QString &line)
{
    // The match runs lazily to the first gap of two or more spaces, so the single space in "-h,
    // --help" does not end it. The lookahead keeps the description out of the match, and a line
    // with names alone has no such gap and does not match.
    static const QRegularExpression optionLine(u"^  -\\S.*?\\S {2,}(?=\\S)"_s);
    const QRegularExpressionMatch match = optionLine.match(line);
    // Columns, not characters: "  --base <地址>  " has 15 characters but takes 2 + 13 + 2 = 17
    // columns.
    return match.hasMatch() ? displayWidth(match.captured()) : -1;
}

} // namespace

// The checks climb from the width of a text over wrapping to the layout of a small page, and end
// with the program's real help. A fault in the width shows in the later ones too, so read the
// first failure first.
class TestHelpText final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void widthCountsColumns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("ASCII") << u"--base-url"_s << 10;
        QTest::newRow("CJK ideographs") << u"地址"_s << 4;
        // The brackets take one column each and the ideographs two: 1 + 4 + 1.
        QTest::newRow("value name") << u"<地址>"_s << 6;
        QTest::newRow("fullwidth punctuation") << u"（，）"_s << 6;
        QTest::newRow("ideographic comma and full stop") << u"、。"_s << 4;
        QTest::newRow("Hangul syllable") << u"한"_s << 2;
        // The combining mark sits on the letter before it and adds no column.
        QTest::newRow("combining accent") << u"e\u0301"_s << 1;
        // One character made of two UTF-16 units: counting each unit as wide would give 4.
        QTest::newRow("wide, outside the BMP") << u"\U0001F600"_s << 2;
        QTest::newRow("Latin with accents") << u"Größe"_s << 5;
    }
    void widthCountsColumns()
    {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QCOMPARE(displayWidth(text), columns);
    }

    void wrapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        // "Each address is" takes 15 columns, and " taken" would make it 21. The space at the
        // break is dropped.
        QTest::newRow("English at spaces")
            << u"Each address is taken from the command line"_s << 20
            << QStringList{u"Each address is"_s, u"taken from the"_s, u"command line"_s};
        QTest::newRow("fits") << u"Each address"_s << 12 << QStringList{u"Each address"_s};
        // Text without spaces may break between two ideographs, and five of them fill ten columns.
        QTest::newRow("Chinese between ideographs")
            << u"每个地址依次取自命令行"_s << 10
            << QStringList{u"每个地址依"_s, u"次取自命令"_s, u"行"_s};
        // Two ideographs take four columns and a third would need six.
        QTest::newRow("Chinese: odd width leaves a column free")
            << u"每个地址依次"_s << 5 << QStringList{u"每个"_s, u"地址"_s, u"依次"_s};
        // "地址" would fill the four columns, but then the comma would start the next line, so "址"
        // moves down with it.
        QTest::newRow("no line starts with a comma")
            << u"地址，设置文件"_s << 4 << QStringList{u"地"_s, u"址，"_s, u"设置"_s, u"文件"_s};
        // "文件（" would fit in six columns, yet the bracket moves down to stay with what it opens.
        QTest::newRow("no line ends with an opening bracket")
            << u"文件（键）"_s << 6 << QStringList{u"文件"_s, u"（键）"_s};
        // The word is not cut, so a line can be wider than the width asked for.
        QTest::newRow("a word wider than the line stands alone")
            << u"a verylongword b"_s << 5 << QStringList{u"a"_s, u"verylongword"_s, u"b"_s};
        // The path is 24 columns and stays in one piece, with no break after a slash. The last
        // part takes 2 + 2 + 1 + 8 + 2 = 15 columns, so neither its space nor its hyphen is used
        // for a break.
        QTest::newRow("paths and keys stay whole")
            << u"文件 /home/someone/qelvo.conf（键 base-url）"_s << 16
            << QStringList{u"文件"_s, u"/home/someone/qelvo.conf"_s, u"（键 base-url）"_s};
        // The whole text would fit in 79 columns; the line break alone splits it.
        QTest::newRow("line breaks stay") << u"one\ntwo"_s << 79 << QStringList{u"one"_s, u"two"_s};
        // Empty text gives one empty line, not an empty list.
        QTest::newRow("empty") << QString() << 10 << QStringList{QString()};
    }
    void wrapping()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        QCOMPARE(wrapToWidth(text, width), lines);
    }

    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        // The names take 2 + 13 columns, "<地址>" four of them.
        QTest::newRow("wide enough") << 60
                                     << u"Usage: qelvo [options]\n"
                                        "浏览目录。\n"
                                        "\n"
                                        "选项：\n"
                                        "  -h, --help     显示帮助。\n"
                                        "  --base <地址>  目录服务的基础地址。\n"
                                        "\n"
                                        "每个地址依次取自命令行、设置文件和内置值。\n"_s;
        // The column starts at 2 + 13 + 2 = 17, which leaves 17 of 34 columns: eight ideographs
        // and one column free. The closing text starts at the margin and fills all 34.
        QTest::newRow("descriptions wrap in their column") << 34
                                                           << u"Usage: qelvo [options]\n"
                                                              "浏览目录。\n"
                                                              "\n"
                                                              "选项：\n"
                                                              "  -h, --help     显示帮助。\n"
                                                              "  --base <地址>  目录服务的基础地\n"
                                                              "                 址。\n"
                                                              "\n"
                                                              "每个地址依次取自命令行、设置文件和\n"
                                                              "内置值。\n"_s;
        // Names wider than half the line less four do not set the column.
        QTest::newRow("long names on a line of their own") << 30
                                                           << u"Usage: qelvo [options]\n"
                                                              "浏览目录。\n"
                                                              "\n"
                                                              "选项：\n"
                                                              "  -h, --help  显示帮助。\n"
                                                              "  --base <地址>\n"
                                                              "              目录服务的基础地\n"
                                                              "              址。\n"
                                                              "\n"
                                                              "每个地址依次取自命令行、设置文\n"
                                                              "件和内置值。\n"_s;
    }
    void layout()
    {
        QFETCH(int, width);
        QFETCH(QString, expected);
        HelpPage page;
        page.usage = u"Usage: qelvo [options]"_s;
        page.description = u"浏览目录。"_s;
        page.optionsHeading = u"选项："_s;
        // At width 30 the limit for names is 30 / 2 - 4 = 11. "-h, --help" with 10 columns sets
        // the column at 2 + 10 + 2 = 14, and the other option with 13 gets a line of its own. At
        // width 34 the limit is 13, which it just meets.
        page.options = {{u"-h, --help"_s, u"显示帮助。"_s},
                        {u"--base <地址>"_s, u"目录服务的基础地址。"_s}};
        page.closing = u"每个地址依次取自命令行、设置文件和内置值。"_s;
        QCOMPARE(formatHelp(page, width), expected);
    }

    // The program's own help in each interface language: every line within the width, every
    // option's description in one column, the closing sentence wrapped.
    void programHelpFitsItsColumns_data()
    {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::newRow("Chinese") << QStringList{u"zh-CN"_s};
        QTest::newRow("English") << QStringList{u"en-GB"_s};
    }
    void programHelpFitsItsColumns()
    {
        QFETCH(QStringList, uiLanguages);
        // A named object, so that it lives until the check ends; a temporary would be gone before
        // the help is built.
        const app::InterfaceTranslations translations(uiLanguages);
        const QString settingsFile = u"/home/someone/.config/Qelvo/qelvo.conf"_s;
        const QString help = LaunchTexts::help(settingsFile);
        QVERIFY(help.endsWith(u'\n'));
        // The final line break is taken off first. Otherwise split() would add an empty last item,
        // and the search for the last empty line below would find that one.
        const QStringList lines = help.chopped(1).split(u'\n');
        int column = -1;
        int options = 0;
        for (const QString &line : lines) {
            QVERIFY2(displayWidth(line) <= LaunchTexts::helpWidth, qPrintable(line));
            // Headings, prose and continuation lines give -1 and are passed over. Names without a
            // description beside them would be passed over too, and the count below would then
            // fall short.
            const int own = descriptionColumn(line);
            if (own < 0)
                continue;
            ++options;
            // The first option line sets the column that the others have to match.
            if (column < 0)
                column = own;
            QVERIFY2(own == column, qPrintable(help));
        }
        // Without this count the loop would also pass on a help text with no option lines.
        QCOMPARE(options, 6);
        // The " <" after the name shows that the option is listed with a value.
        for (const QString &name : {u"--base-url"_s, u"--ad-url"_s, u"--board-url"_s})
            QVERIFY2(help.contains(u"  "_s + name + u" <"_s), qPrintable(help));
        // The closing sentence: after the last empty line, on more than one line, the path
        // unbroken.
        const qsizetype closing = lines.lastIndexOf(QString());
        QVERIFY(closing > 0 && lines.size() - closing > 2);
        // The help still holds its line breaks, so finding the path shows that none falls inside
        // it.
        QVERIFY2(help.contains(settingsFile), qPrintable(help));
    }
};

QTEST_GUILESS_MAIN(TestHelpText)
#include "tst_helptext.moc"
