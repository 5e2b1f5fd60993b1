/*
 * Checks the catalogue's records from raw text to table cells: splitting a body's text into six
 * fields, turning update times into sortable numbers, and the model that shows a page of records.
 * The model tests fill it through setRecords() and read it back through indexes and roles, as a
 * view would. Marks for new records and the texts used for matching belong to the current page, so
 * the tests replace the page and check that nothing of the old one remains.
 */
#include "catalogue/recordmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace catalogue;
using namespace Qt::StringLiterals;

namespace {

// Category, remark and id are the same for every record made here, so tests vary only the title,
// time and download field. The id "7" is read back later through IdRole.
CatalogueRecord record(const QString &title, const QString &time, const QString &downloads)
{
    return {u"电影"_s, title, u"备注"_s, time, downloads, u"7"_s};
}

} // namespace

class TestRecordModel final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A record keeps six fields however it was made: read from a body's text, where missing
    // fields are empty and fields past the sixth are dropped, or from six texts, which may hold
    // the separator themselves.
    void recordFields_data()
    {
        QTest::addColumn<CatalogueRecord>("record");
        QTest::addColumn<QStringList>("fields");
        // The literal is cut after each \x02 because a hex escape takes every hex digit that
        // follows: "\x02b" would be the single character 0x2B, a plus sign, instead of a separator
        // and a "b".
        QTest::newRow("six") << CatalogueRecord::fromText(u"a\x02"
                                                          "b\x02"
                                                          "c\x02"
                                                          "d\x02"
                                                          "e\x02"
                                                          "f"_s)
                             << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s};
        QTest::newRow("two") << CatalogueRecord::fromText(u"a\x02"
                                                          "b"_s)
                             << QStringList{u"a"_s, u"b"_s, {}, {}, {}, {}};
        // Four separators in a row leave fields two to four empty, so "e" lands in the fifth place
        // and "f" in the sixth. The "g" after them is dropped and not joined to the sixth field.
        QTest::newRow("seven") << CatalogueRecord::fromText(u"a\x02\x02\x02\x02"
                                                            "e\x02"
                                                            "f\x02"
                                                            "g"_s)
                               << QStringList{u"a"_s, {}, {}, {}, u"e"_s, u"f"_s};
        QTest::newRow("empty") << CatalogueRecord::fromText({}) << QStringList(6);
        // Given as six texts, a separator inside the first one stays ordinary text. Joining the
        // texts and splitting them again would shift "b" into the title and move "x" out of the
        // download field.
        QTest::newRow("separator inside a field") << CatalogueRecord(u"a\x02"
                                                                     "b",
                                                                     {}, {}, {}, u"x"_s, {})
                                                  << QStringList{u"a\x02"
                                                                 "b"_s,
                                                                 {},
                                                                 {},
                                                                 {},
                                                                 u"x"_s,
                                                                 {}};
    }

    void recordFields()
    {
        QFETCH(CatalogueRecord, record);
        QFETCH(QStringList, fields);
        const QStringList actual{record.Category().toString(),      record.Title().toString(),
                                 record.Remark().toString(),        record.UpdateTime().toString(),
                                 record.DownloadField().toString(), record.Id().toString()};
        QCOMPARE(actual, fields);
        // A record read from a body must equal one built from the same six texts, so equality may
        // depend only on the fields and not on how they are stored.
        QCOMPARE(record,
                 CatalogueRecord(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]));
    }

    // Update times sort as dates: the number grows with the date, whatever the padding.
    void updateTimeSortValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value"); // -1: not a date
        // The digits are year, month, day, hour, minute and second in fixed widths, with missing
        // parts as zeros: 2026-12-01 10:00 gives 20261201 followed by 100000.
        QTest::newRow("minutes") << u"2026-12-01 10:00"_s << Q_INT64_C(20261201100000);
        QTest::newRow("seconds") << u"2024-01-01 00:00:05"_s << Q_INT64_C(20240101000005);
        QTest::newRow("unpadded") << u"2026-1-5"_s << Q_INT64_C(20260105000000);
        // Each part is padded before it is joined, so 9:5 becomes 090500. Compared as plain text,
        // 2026-10-1 would come before 2026-9-1; as numbers they fall in the right order.
        QTest::newRow("slashes") << u"2026/12/1 9:5"_s << Q_INT64_C(20261201090500);
        QTest::newRow("Chinese") << u"2026年12月1日"_s << Q_INT64_C(20261201000000);
        QTest::newRow("empty") << QString() << Q_INT64_C(-1);
        QTest::newRow("words") << u"昨天"_s << Q_INT64_C(-1);
        // Year, month and day are all required; only the time may be left out.
        QTest::newRow("no day") << u"2026-12"_s << Q_INT64_C(-1);
        QTest::newRow("month 13") << u"2026-13-01"_s << Q_INT64_C(-1);
        QTest::newRow("day 0") << u"2026-12-00"_s << Q_INT64_C(-1);
        // The text holds a valid date from its second digit on, so a search for a date anywhere in
        // it would wrongly find 2026-01-01.
        QTest::newRow("five-digit year") << u"12026-01-01"_s << Q_INT64_C(-1);
        QTest::newRow("hour 24") << u"2026-12-01 24:00"_s << Q_INT64_C(-1);
    }

    void updateTimeSortValue()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        const std::optional<qint64> actual = catalogue::updateTimeSortValue(text);
        // No result is mapped to -1, which no real date can give, so one column covers both
        // outcomes.
        QCOMPARE(actual.value_or(-1), value);
    }

    // The result list's table: the fields a person reads as columns, the download field and
    // the page position as roles, sort values as dates for the update time and texts elsewhere.
    void cells()
    {
        RecordModel model;
        // The tester listens to the model's signals and checks its consistency after each of them;
        // in this mode a violation fails the test. It is created before the first fill so that it
        // sees that reset too.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRecords({record(u"<b>甲</b>"_s, u"2026-1-5"_s, u"A/*/x/**/"_s),
                          record(u"乙"_s, u"不详"_s, u"B/*/y/**/"_s)});
        QCOMPARE(model.columnCount(), RecordModel::ColumnCount);
        const QModelIndex title = model.index(0, RecordModel::TitleColumn);
        QCOMPARE(title.data().toString(), u"<b>甲</b>"_s);
        // IdRole is asked on the remark column, and the download field and page position further
        // down on others: these roles describe the whole record, so any cell of the row may be
        // asked.
        QCOMPARE(model.index(1, RecordModel::RemarkColumn).data(RecordModel::IdRole).toString(),
                 u"7"_s);
        QCOMPARE(model.headerData(RecordModel::TitleColumn, Qt::Horizontal).toString(), u"标题"_s);
        QCOMPARE(model.headerData(RecordModel::UpdateTimeColumn, Qt::Horizontal).toString(),
                 u"更新时间"_s);
        // Read-only: the page is replaced as a whole.
        QCOMPARE(model.flags(title) & Qt::ItemIsEditable, Qt::ItemFlags());
        QVERIFY(!model.setData(title, u"x"_s));
        QCOMPARE(model.index(1, RecordModel::TitleColumn)
                     .data(RecordModel::DownloadFieldRole)
                     .toString(),
                 u"B/*/y/**/"_s);
        QCOMPARE(
            model.index(1, RecordModel::CategoryColumn).data(RecordModel::PagePositionRole).toInt(),
            1);
        // Tool tips would take a text with tags for rich text.
        QCOMPARE(title.data(Qt::ToolTipRole).toString(), u"<qt>&lt;b&gt;甲&lt;/b&gt;"_s);
        // A title cannot reorder its own ending.
        model.setRecords({record(u"片\u202Eexe.txt"_s, {}, {})});
        // U+202E makes the text after it run right to left, so "exe.txt" would be shown as
        // "txt.exe". The cell and its tool tip spell the character out, while the sort value keeps
        // the title as received.
        const QModelIndex disguised = model.index(0, RecordModel::TitleColumn);
        QCOMPARE(disguised.data().toString(), u"片[U+202E]exe.txt"_s);
        QCOMPARE(disguised.data(Qt::ToolTipRole).toString(), u"<qt>片[U+202E]exe.txt"_s);
        QCOMPARE(disguised.data(RecordModel::SortRole).toString(), u"片\u202Eexe.txt"_s);
        model.setRecords({record(u"<b>甲</b>"_s, u"2026-1-5"_s, u"A/*/x/**/"_s),
                          record(u"乙"_s, u"不详"_s, u"B/*/y/**/"_s)});

        // The sort value has to be a number and not its text, so that a sort compares dates by
        // size: 2026-1-5 gives 20260105000000.
        const QVariant date =
            model.index(0, RecordModel::UpdateTimeColumn).data(RecordModel::SortRole);
        QCOMPARE(date.typeId(), QMetaType::LongLong);
        QCOMPARE(date.toLongLong(), Q_INT64_C(20260105000000));
        // An update time that is no date falls back to its own text, so a column can hold sort
        // values of both types.
        QCOMPARE(model.index(1, RecordModel::UpdateTimeColumn).data(RecordModel::SortRole),
                 QVariant(u"不详"_s));
        QCOMPARE(title.data(RecordModel::SortRole), QVariant(u"<b>甲</b>"_s));
    }

    // A new page is one reset, whatever it replaces.
    void newPageIsOneReset()
    {
        RecordModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRecords({record(u"a"_s, {}, u"A/*/x/**/"_s), record(u"b"_s, {}, {})});
        // The spy starts after the first fill and therefore counts only the replacement. The page
        // shrinks from two rows to one, and even that must come as one reset.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setRecords({record(u"d"_s, {}, u"D/*/z/**/"_s)});
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.records().at(0).DownloadField(), u"D/*/z/**/"_s);
    }

    // A filter finds a record by its title, remark or category as a person types: letter case
    // and full-width forms do not matter; the other fields, and text across two fields, do not
    // match.
    // After a look at a watch, the records above the id last seen read as new (and say so to
    // a screen reader) until another page comes; an id that is not a number is never new.
    void newRecords()
    {
        RecordModel model;
        QAbstractItemModelTester tester(&model);
        const auto withId = [](const QString &id) {
            return CatalogueRecord{u"电影"_s, u"片"_s, u""_s, u"2024-01-01"_s, u""_s, id};
        };
        // The ids are out of order and one is not a number, so the marks cannot rely on the
        // position of a row or on sorted input.
        model.setRecords({withId(u"5"_s), withId(u"11"_s), withId(u"x"_s), withId(u"10"_s)});
        // Returns the rows marked as new and checks the accessible description along the way. A
        // marked row without the right description adds -1, and an unmarked row that has one adds
        // -2, so a single comparison covers both roles.
        const auto newRows = [&model] {
            QList<int> rows;
            for (int row = 0; row < model.rowCount(); ++row) {
                const QModelIndex cell = model.index(row, RecordModel::RemarkColumn);
                if (cell.data(RecordModel::NewRole).toBool()) {
                    rows.append(row);
                    if (cell.data(Qt::AccessibleDescriptionRole).toString() != u"新记录")
                        rows.append(-1);
                } else if (!cell.data(Qt::AccessibleDescriptionRole).toString().isEmpty()) {
                    rows.append(-2);
                }
            }
            return rows;
        };
        QCOMPARE(newRows(), QList<int>());
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.markNewAbove(10);
        // Above means strictly above: 11 in row 1 is new, while 10 in row 3 is the id last seen
        // and is not.
        QCOMPARE(newRows(), QList<int>{1});
        QCOMPARE(changed.size(), 1);
        model.markNewAbove(10);
        // Marking with the same id again changes nothing and must not send another dataChanged,
        // which would only make views repaint.
        QCOMPARE(changed.size(), 1);
        model.markNewAbove(4);
        // With 4 as the last id seen, 5, 11 and 10 are new and "x" still is not. The extra
        // parentheses keep the commas in the braces from splitting the macro's arguments.
        QCOMPARE(newRows(), (QList<int>{0, 1, 3}));
        model.setRecords({withId(u"12"_s)});
        // The id 12 is above the earlier limit of 4 but is not marked: a new page drops the limit
        // together with the marks.
        QCOMPARE(newRows(), QList<int>());
    }

    // Every row is a typed text tried on the one record built in matching(), so an expectation
    // here depends on the fields written there.
    void matching_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("title") << u"王朝"_s << true;
        QTest::newRow("category") << u"电视剧-古"_s << true;
        QTest::newRow("remark") << u"更新至"_s << true;
        QTest::newRow("other case") << u"hd"_s << true;
        QTest::newRow("full-width typed") << u"ＨＤ"_s << true;
        // Here the stored text is the full-width one, "４Ｋ", so the record's side must be folded as
        // well as the typed side.
        QTest::newRow("full-width stored, half typed") << u"4k"_s << true;
        QTest::newRow("download field") << u"magnet"_s << false;
        QTest::newRow("id") << u"9001"_s << false;
        QTest::newRow("update time") << u"2026"_s << false;
        // The category ends in 古装 and the title starts with 大明. Fields joined without a break
        // between them would match by accident.
        QTest::newRow("across fields") << u"古装大明"_s << false;
    }

    void matching()
    {
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        RecordModel model;
        model.setRecords(
            {CatalogueRecord(u"电视剧-古装"_s, u"大明王朝 HD"_s, u"更新至第３集 ４Ｋ"_s,
                             u"2026-12-01"_s, u"磁力/*/magnet:?xt=1/**/"_s, u"9001"_s)});
        // The caller folds the typed text before passing it, so matches() receives it in its final
        // form.
        QCOMPARE(model.matches(0, foldedForMatching(typed)), matches);
        // The page has a single record, so row 1 lies past the end; the answer is false and not a
        // read outside the list.
        QVERIFY(!model.matches(1, foldedForMatching(typed)));
        // A new page is matched afresh.
        model.setRecords({CatalogueRecord(u"x"_s, u"y"_s, u"z"_s, {}, {}, {})});
        // Row 0 now holds another record. A folded text kept from the old page would still match
        // here.
        QVERIFY(!model.matches(0, foldedForMatching(typed)));
    }
};

QTEST_APPLESS_MAIN(TestRecordModel)
#include "tst_recordmodel.moc"
