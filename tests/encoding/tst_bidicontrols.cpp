// Bidirectional controls in a text are shown as marks, so that no text can reorder what
// follows it on screen.

#include "encoding/bidicontrols.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Two ranges are replaced, U+202A to U+202E and U+2066 to U+2069, and the rows try both ends of
// each.
class TestBidiControls final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shown_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("plain and right-to-left text stay")
            << u"长夜追凶 שלום abc"_s << u"长夜追凶 שלום abc"_s;
        // Left as it is, the override would show "exe.txt" backwards, so the name would seem to
        // end in "exe".
        QTest::newRow("right-to-left override before a file ending")
            << u"电影\u202Eexe.txt"_s << u"电影[U+202E]exe.txt"_s;
        QTest::newRow("first and last of the embeddings and overrides")
            << u"\u202Aa\u202E"_s << u"[U+202A]a[U+202E]"_s;
        QTest::newRow("first and last of the isolates")
            << u"\u2066b\u2069"_s << u"[U+2066]b[U+2069]"_s;
        // U+2029 and U+206A are the direct neighbours of the two ranges, so a bound that is off by
        // one fails here.
        QTest::newRow("marks beside the ranges stay")
            << u"\u200E\u200F\u2029\u206A"_s << u"\u200E\u200F\u2029\u206A"_s;
        // Each control gets a mark of its own; a run is not merged.
        QTest::newRow("controls in a row") << u"\u202E\u202E"_s << u"[U+202E][U+202E]"_s;
    }
    void shown()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(encoding::withBidiControlsShown(text), shown);
    }
};

QTEST_APPLESS_MAIN(TestBidiControls)
#include "tst_bidicontrols.moc"
