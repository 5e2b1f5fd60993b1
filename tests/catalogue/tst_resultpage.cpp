/*
 * Checks how a catalogue response body becomes a page of records, how its bytes become text and
 * which page buttons a position gets. A body is a run of records followed by a trailer, which
 * starts with the marker "?TtbBa?" and carries the total and the page count. The data rows pair a
 * body with an optional page, where an empty optional means that the body is no page at all. Two
 * further checks build bodies too large or too odd for the table. No state passes from one check
 * to the next.
 */
#include "catalogue/pagebuttons.h"
#include "catalogue/resultpage.h"

#include <QTest>

using namespace catalogue;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(catalogue::ResultPage)
Q_DECLARE_METATYPE(std::optional<catalogue::ResultPage>)

namespace {

QString record(const QStringList &fields)
{
    // The terminator closes the last field as well, so records can be put one after another with
    // nothing between them.
    return fields.join(QLatin1Char(FieldSeparator)) + QLatin1Char(RecordTerminator);
}

QString terminator()
{
    return QString(QLatin1Char(RecordTerminator));
}

CatalogueRecord full(const QString &category, const QString &title)
{
    // The download text holds slashes and asterisks, which have to come through the reader
    // unchanged.
    return {category, title, u"备注"_s, u"2026-12-01"_s, u"A/*/x/**/"_s, u"7"_s};
}

QStringList fieldsOf(const CatalogueRecord &r)
{
    // This must follow the field order that full() fills in, or a record written here would not
    // read back as itself.
    return {r.Category().toString(),   r.Title().toString(),         r.Remark().toString(),
            r.UpdateTime().toString(), r.DownloadField().toString(), r.Id().toString()};
}

} // namespace

class TestResultPage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsBodies_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<std::optional<ResultPage>>("expected");

        const CatalogueRecord a = full(u"电影-动作"_s, u"标题一"_s);
        const CatalogueRecord b = full(u"电视剧"_s, u"何时? 为何?"_s);
        // The total is text "2" and the page count the number 1. The total is not checked against
        // the records: a row below has one record and a total of 2.
        const QString trailer = u"?TtbBa?2?1"_s;

        QTest::newRow("two records") << record(fieldsOf(a)) + record(fieldsOf(b)) + trailer
                                     << std::optional(ResultPage{{a, b}, {u"2"_s, 1}});
        // No records is still a page as long as the trailer is there, unlike the empty optional
        // further down.
        QTest::newRow("trailer only is an empty result")
            << u"?TtbBa?0?0"_s << std::optional(ResultPage{{}, {u"0"_s, 0}});
        // The empty stretch between the terminators is dropped, not read as a record of empty
        // fields.
        QTest::newRow("two terminators in a row add no row")
            << record(fieldsOf(a)) + terminator() + record(fieldsOf(b)) + trailer
            << std::optional(ResultPage{{a, b}, {u"2"_s, 1}});
        QTest::newRow("seventh field ignored") << record(fieldsOf(a) << u"extra"_s) + trailer
                                               << std::optional(ResultPage{{a}, {u"2"_s, 1}});
        QTest::newRow("missing fields stay empty")
            << record({u"分类"_s, u"标题"_s}) + trailer
            << std::optional(ResultPage{{CatalogueRecord{u"分类"_s, u"标题"_s, {}, {}, {}, {}}},
                                        {u"2"_s, 1}});
        // The total is never turned into a number, so its spaces and leading zeros survive.
        QTest::newRow("total shown as sent")
            << u"?TtbBa? 0012 ?3"_s << std::optional(ResultPage{{}, {u" 0012 "_s, 3}});
        QTest::newRow("text after the page count ignored")
            << u"?TtbBa?40?2?junk?more"_s << std::optional(ResultPage{{}, {u"40"_s, 2}});
        QTest::newRow("second marker ends the trailer")
            << u"?TtbBa?40?2?TtbBa?9?9"_s << std::optional(ResultPage{{}, {u"40"_s, 2}});
        // An unreadable page count gives 0 and keeps the page and its total.
        QTest::newRow("page count not a number")
            << u"?TtbBa?40?many"_s << std::optional(ResultPage{{}, {u"40"_s, 0}});
        QTest::newRow("no page count")
            << u"?TtbBa?40"_s << std::optional(ResultPage{{}, {u"40"_s, 0}});
        // The stray text holds a field separator but no terminator, so it is dropped.
        QTest::newRow("text after last terminator is not a record")
            << record(fieldsOf(a)) + u"stray\x02text?TtbBa?1?1"_s
            << std::optional(ResultPage{{a}, {u"1"_s, 1}});
        QTest::newRow("empty body is not a page") << QString() << std::optional<ResultPage>();
        QTest::newRow("error page is not a page")
            << u"<html>500 Internal Server Error?</html>"_s << std::optional<ResultPage>();
        // The whole record does not save this body: with nothing after the marker there is no
        // total. "?TtbBa?40" above is enough.
        QTest::newRow("marker without a total is not a page")
            << record(fieldsOf(a)) + u"?TtbBa?"_s << std::optional<ResultPage>();
    }

    void readsBodies()
    {
        QFETCH(QString, body);
        QFETCH(std::optional<ResultPage>, expected);
        QCOMPARE(readResultPage(body.toUtf8()), expected);
    }

    // The row index is 16-bit: a larger page shows its first 32,767 records.
    void capsRecordsAtRowLimit()
    {
        QString body;
        // Each title is the record's index, so the last title tells which records were kept: 32766
        // means the first 32,767 and not the last.
        for (int i = 0; i < MaxRecordsPerPage + 5; ++i)
            body += record({u"c"_s, QString::number(i)});
        body += u"?TtbBa?32772?1"_s;
        const auto page = readResultPage(body.toUtf8());
        QVERIFY(page);
        QCOMPARE(page->records.size(), MaxRecordsPerPage);
        QCOMPARE(page->records.last().Title(), QString::number(MaxRecordsPerPage - 1));
    }

    void decodesUtf8()
    {
        QCOMPARE(Utf8ToUnicode(QByteArray()), QString());
        QCOMPARE(Utf8ToUnicode("\xE7\x94\xB5\xE5\xBD\xB1"), u"电影"_s);
        // A leading byte-order mark is part of the first category, as sent.
        QCOMPARE(Utf8ToUnicode("\xEF\xBB\xBF"
                               "A"),
                 u"\xFEFF"
                 "A"_s);
        // The literal is split because a hex escape takes every hex digit that follows, so \xFF
        // next to B would be read as one escape.
        QCOMPARE(Utf8ToUnicode("A\xFF"
                               "B"),
                 u"A\xFFFD"
                 "B"_s);

        // 0xE7 announces three bytes, but the separator 0x02 stands where the third should be.
        const auto page = readResultPage("\xEF\xBB\xBF"
                                         "c\x02t\x01"
                                         "c\xE7\x94\x02t\x01?TtbBa?2?1");
        QVERIFY(page);
        QCOMPARE(page->records.at(0).Category(), u"\xFEFF"
                                                 "c"_s);
        // A sequence cut short by a separator is malformed text, not a lost field.
        QVERIFY(page->records.at(1).Category().startsWith(u"c\xFFFD"_s));
        // The separator that cut the sequence short still splits the fields, so the title is
        // intact.
        QCOMPARE(page->records.at(1).Title(), u"t"_s);
    }

    void pageButtonRule_data()
    {
        QTest::addColumn<int>("currentPage");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::newRow("first of one") << 1 << 1 << false << false;
        QTest::newRow("first of none") << 1 << 0 << false << false;
        QTest::newRow("first of two") << 1 << 2 << false << true;
        QTest::newRow("last of two") << 2 << 2 << true << false;
        QTest::newRow("middle") << 3 << 5 << true << true;
        // The rows agree on one rule: previous when the page is above 1, next when it is below the
        // count. Page 4 of 2 can therefore still go back.
        QTest::newRow("past the end") << 4 << 2 << true << false;
    }

    void pageButtonRule()
    {
        QFETCH(int, currentPage);
        QFETCH(int, pageCount);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        // The outer parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(pageButtons(currentPage, pageCount), (PageButtons{previous, next}));
    }
};

QTEST_APPLESS_MAIN(TestResultPage)
#include "tst_resultpage.moc"
