#include "catalogue/downloadfield.h"
#include "catalogue/downloadlinkmodel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace catalogue;
using namespace Qt::StringLiterals;

using Entries = QList<DownloadEntry>;

namespace QTest {
template <> char *toString(const DownloadEntry &entry)
{
    return QTest::toString(u"{"_s + entry.label + u" | "_s + entry.address + u"}"_s);
}
} // namespace QTest

namespace {

CatalogueRecord withField(QStringView field)
{
    return CatalogueRecord(u"电影", u"片名", {}, {}, field, u"7");
}

// "L<i>/*/a<i>/**/" repeated `count` times.
QString generatedField(int count)
{
    QString field;
    for (int i = 0; i < count; ++i)
        field += u"L"_s + QString::number(i) + u"/*/a"_s + QString::number(i) + u"/**/"_s;
    return field;
}

} // namespace

class TestDownloadField final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<Entries>("entries");

        QTest::newRow("two entries")
            << u"A/*/x/**/B/*/y/**/"_s << Entries{{u"A"_s, u"x"_s}, {u"B"_s, u"y"_s}};
        QTest::newRow("text after the last terminator ignored")
            << u"A/*/x/**/B/*/y"_s << Entries{{u"A"_s, u"x"_s}};
        QTest::newRow("no terminator, no entries") << u"A/*/x"_s << Entries{};
        QTest::newRow("empty field") << QString() << Entries{};
        QTest::newRow("second separator and after dropped")
            << u"A/*/x/*/z/**/"_s << Entries{{u"A"_s, u"x"_s}};
        QTest::newRow("empty label") << u"/*/x/**/"_s << Entries{{QString(), u"x"_s}};
        QTest::newRow("empty address") << u"A/*//**/"_s << Entries{{u"A"_s, QString()}};
        QTest::newRow("leading terminator: empty entry skipped")
            << u"/**/A/*/x/**/"_s << Entries{{u"A"_s, u"x"_s}};
        QTest::newRow("two terminators in a row: empty entry skipped")
            << u"A/*/x/**//**/B/*/y/**/"_s << Entries{{u"A"_s, u"x"_s}, {u"B"_s, u"y"_s}};
        QTest::newRow("entry without separator skipped")
            << u"A x/**/B/*/y/**/"_s << Entries{{u"B"_s, u"y"_s}};
        QTest::newRow("separator split by a terminator is no separator")
            << u"A/*/**/"_s << Entries{};
        QTest::newRow("terminators matched from the left without overlap")
            << u"A/*/x/**/**/"_s << Entries{{u"A"_s, u"x"_s}};
        QTest::newRow("CJK labels and addresses, taken as they stand")
            << u"迅雷下载/*/thunder://QUFodHRw/**/ 网盘 /*/ http://例子.cn/电影 1.mp4 /**/"_s
            << Entries{{u"迅雷下载"_s, u"thunder://QUFodHRw"_s},
                       {u" 网盘 "_s, u" http://例子.cn/电影 1.mp4 "_s}};
        QTest::newRow("up to the cap, all kept") << generatedField(maxDownloadEntries) << [] {
            Entries all;
            for (int i = 0; i < maxDownloadEntries; ++i)
                all.append({u"L"_s + QString::number(i), u"a"_s + QString::number(i)});
            return all;
        }();
    }

    void read()
    {
        QFETCH(QString, field);
        QFETCH(Entries, entries);
        QCOMPARE(readDownloadField(field), entries);
    }

    // The cases the importer's rule is tested against: a field it stores is split here into
    // exactly the links the table names.
    void readsAsTheImporterChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<Entries>("entries");
        QFile file(QStringLiteral(QELVO_DOWNLOAD_FIELD_CASES));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray cases = QJsonDocument::fromJson(file.readAll())[u"cases"_s].toArray();
        QVERIFY(!cases.isEmpty());
        for (const QJsonValue &c : cases) {
            if (!c[u"links"_s].isArray())
                continue;
            Entries entries;
            for (const QJsonValue &link : c[u"links"_s].toArray())
                entries.append({link[0].toString(), link[1].toString()});
            QTest::newRow(qPrintable(c[u"name"_s].toString()))
                << c[u"field"_s].toString() << entries;
        }
    }
    void readsAsTheImporterChecks() { read(); }

    // The link list is addressed by a 16-bit index: a larger field gives its first 32,767
    // entries and does not fail.
    void capsTheEntryCount()
    {
        const Entries entries = readDownloadField(generatedField(40000));
        QCOMPARE(entries.size(), maxDownloadEntries);
        QCOMPARE(entries.first(), (DownloadEntry{u"L0"_s, u"a0"_s}));
        QCOMPARE(entries.last(), (DownloadEntry{u"L32766"_s, u"a32766"_s}));
    }

    // Skipped entries do not count against the cap.
    void skippedEntriesNotCounted()
    {
        const QString field = QString(u"/**/"_s).repeated(40000) + generatedField(3);
        QCOMPARE(readDownloadField(field).size(), 3);
    }

    // The link list shows a field's labels and keeps each line's address; setting a field again
    // rebuilds it, so nothing chosen in the old lines survives.
    // Links dragged out carry their addresses as written, in line order: as text, and as a URI
    // list where a URL keeps them unchanged; an address the desktop never gets (a local file, a
    // script) is left out.
    void linkModelDrag()
    {
        DownloadLinkModel links;
        links.setRecord(withField(u"磁力/*/magnet:?xt=urn:btih:ABC/**/本地/*/file:///etc/passwd/**/"
                                  u"迅雷/*/thunder://QUFodHRwOi8vZS9hWlo=/**/"));
        QVERIFY(links.flags(links.index(0)) & Qt::ItemIsDragEnabled);
        QCOMPARE(links.mimeTypes(), (QStringList{u"text/uri-list"_s, u"text/plain"_s}));
        const std::unique_ptr<QMimeData> data(
            links.mimeData({links.index(2), links.index(1), links.index(0), links.index(2)}));
        QVERIFY(data);
        // A thunder link travels as the address it wraps.
        QCOMPARE(data->urls(),
                 (QList<QUrl>{QUrl(u"magnet:?xt=urn:btih:ABC"_s), QUrl(u"http://e/a"_s)}));
        QCOMPARE(data->text(), u"magnet:?xt=urn:btih:ABC\nhttp://e/a"_s);
        QVERIFY(!links.mimeData({links.index(1)}));
    }

    void linkModel()
    {
        DownloadLinkModel links;
        QAbstractItemModelTester tester(&links,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&links, &QAbstractItemModel::modelReset);

        links.setRecord(withField(u"A/*/x/**//*/y/**/B"));
        QCOMPARE(links.rowCount(), 2);
        QCOMPARE(links.index(0).data().toString(), u"A  ·  x"_s);
        QCOMPARE(links.index(1).data().toString(), u"y"_s);
        QCOMPARE(links.index(1).data(DownloadLinkModel::AddressRole).toString(), u"y"_s);
        QCOMPARE(links.address(0), u"x"_s);
        QCOMPARE(links.address(2), QString());
        QCOMPARE(links.address(-1), QString());

        links.setRecord(withField(u"A/*/x/**//*/y/**/B"));
        QCOMPARE(resets.size(), 2);
        QCOMPARE(links.index(0).data(Qt::ToolTipRole).toString(), u"x"_s);
        // Shown with its controls as marks; copied and opened as stored.
        links.setRecord(withField(u"\u202Ekcilc/*/http://a.example/\u202Efdp.exe/**/"));
        const QString shown = links.index(0).data().toString();
        QVERIFY2(shown.startsWith(u"[U+202E]kcilc"_s) && !shown.contains(QChar(0x202E)),
                 qPrintable(shown));
        QCOMPARE(links.index(0).data(Qt::ToolTipRole).toString(),
                 u"http://a.example/[U+202E]fdp.exe"_s);
        QCOMPARE(links.index(0).data(DownloadLinkModel::AddressRole).toString(),
                 u"http://a.example/\u202Efdp.exe"_s);
        QCOMPARE(links.address(0), u"http://a.example/\u202Efdp.exe"_s);
        links.clear();
        QCOMPARE(links.rowCount(), 0);
    }

    // Lines labelled alike show what tells them apart; a thunder link shows, opens and copies
    // the address it wraps and keeps the link as sent in its tool tip; one that does not decode
    // stays as sent and says why.
    void linkLines()
    {
        DownloadLinkModel links;
        links.setRecord(withField(u"HTTP下载/*/http://a.example/x/1.zip/**/"
                                  u"HTTP下载/*/http://b.example/2.zip/**/"
                                  u"迅雷/*/thunder://QUFodHRwOi8vZS9hWlo=/**/"
                                  u"迅雷/*/thunder://QUFaWg==/**/"));
        QCOMPARE(links.index(0).data().toString(), u"HTTP下载  ·  a.example/…/1.zip"_s);
        QCOMPARE(links.index(1).data().toString(), u"HTTP下载  ·  b.example/2.zip"_s);
        QCOMPARE(links.index(2).data().toString(), u"迅雷  ·  e/a"_s);
        QCOMPARE(links.address(2), u"http://e/a"_s);
        QCOMPARE(links.index(2).data(Qt::ToolTipRole).toString(),
                 u"http://e/a\nthunder://QUFodHRwOi8vZS9hWlo="_s);
        QCOMPARE(links.address(3), u"thunder://QUFaWg=="_s);
        QVERIFY(links.index(3)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .startsWith(u"thunder://QUFaWg==\n迅雷链接无法解码"_s));
    }

    // The list can tell a record without links from one whose links cannot be read.
    void fieldState_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<DownloadLinkModel::FieldState>("state");
        QTest::newRow("empty") << QString() << DownloadLinkModel::FieldState::Empty;
        QTest::newRow("no terminator") << u"A/*/x"_s << DownloadLinkModel::FieldState::Unreadable;
        QTest::newRow("no separator") << u"A/**/"_s << DownloadLinkModel::FieldState::Unreadable;
        QTest::newRow("one link") << u"A/*/x/**/"_s << DownloadLinkModel::FieldState::Links;
    }
    void fieldState()
    {
        QFETCH(QString, field);
        QFETCH(DownloadLinkModel::FieldState, state);
        DownloadLinkModel links;
        QCOMPARE(links.fieldState(), DownloadLinkModel::FieldState::NoRecord);
        links.setRecord(withField(field));
        QCOMPARE(links.fieldState(), state);
        QCOMPARE(links.record().Title(), u"片名");
        links.clear();
        QCOMPARE(links.fieldState(), DownloadLinkModel::FieldState::NoRecord);
    }
};

QTEST_GUILESS_MAIN(TestDownloadField)
#include "tst_downloadfield.moc"
