/*
 * Runs a table of typed texts and page counts through readPageJump and checks both halves of its
 * result, the page and the refusal text.
 */
#include "session/pagejump.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestPageJump final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<int>("page"); // 0: refused
        QTest::addColumn<QString>("refusal");

        QTest::newRow("a page") << u"500"_s << 10000 << 500 << QString();
        QTest::newRow("spaces around") << u" 3 "_s << 5 << 3 << QString();
        QTest::newRow("full-width digits") << u"１２"_s << 20 << 12 << QString();
        QTest::newRow("the last") << u"5"_s << 5 << 5 << QString();
        QTest::newRow("past the last") << u"6"_s << 5 << 0 << u"没有第 6 页：共 5 页"_s;
        QTest::newRow("zero") << u"0"_s << 5 << 0 << u"没有第 0 页：共 5 页"_s;
        // A count of 0 stands for unknown, so there is no upper bound to hold 99 against.
        QTest::newRow("no count known") << u"99"_s << 0 << 99 << QString();
        QTest::newRow("negative") << u"-1"_s << 5 << 0 << u"请输入页码（一个整数）"_s;
        QTest::newRow("words") << u"第二页"_s << 5 << 0 << u"请输入页码（一个整数）"_s;
        QTest::newRow("empty") << QString() << 5 << 0 << u"请输入页码（一个整数）"_s;
        QTest::newRow("beyond 64 bits")
            << u"99999999999999999999"_s << 5 << 0 << u"请输入页码（一个整数）"_s;
        // 9999999999 fits in 64 bits but exceeds a 32-bit int's 2147483647, so it is refused as a
        // missing page, and without a count the message gives no total.
        QTest::newRow("beyond 32 bits, no count")
            << u"9999999999"_s << 0 << 0 << u"没有第 9999999999 页"_s;
    }

    void typed()
    {
        QFETCH(QString, typed);
        QFETCH(int, pageCount);
        QFETCH(int, page);
        QFETCH(QString, refusal);
        const session::PageJump jump = session::readPageJump(typed, pageCount);
        // A jump without a page reads as 0 here, a number no accepted row expects.
        QCOMPARE(jump.page.value_or(0), page);
        QCOMPARE(jump.refusal, refusal);
    }
};

QTEST_APPLESS_MAIN(TestPageJump)
#include "tst_pagejump.moc"
