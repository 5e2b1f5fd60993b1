/*
 * Feeds JSON bodies to readCategoriesAnswer and checks when it yields an answer at all and which
 * counts that answer carries. The table of short bodies settles the first question by the protocol
 * number alone. The two tests after it read fuller bodies, one with the matches of a search and
 * one without.
 */
#include "catalogue/categoriesanswer.h"

#include <QTest>

using namespace catalogue;
using namespace Qt::StringLiterals;

class TestCategoriesAnswer final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What tells a service of the new protocol from a seed one whose host answers anything.
    void protocol_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("protocol"); // 0: not an answer

        QTest::newRow("protocol 2")
            << QByteArray(R"({"protocol":2,"records":0,"categories":[]})") << 2;
        // A higher number is accepted even with no records or categories beside it, and the
        // unknown key does no harm.
        QTest::newRow("a later version") << QByteArray(R"({"protocol":3,"new":true})") << 3;
        QTest::newRow("an error page") << QByteArray("<html>404 Not Found</html>") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("an array") << QByteArray("[2]") << 0;
        QTest::newRow("no protocol") << QByteArray(R"({"records":5})") << 0;
        QTest::newRow("protocol as text") << QByteArray(R"({"protocol":"2"})") << 0;
        QTest::newRow("protocol not whole") << QByteArray(R"({"protocol":2.5})") << 0;
        QTest::newRow("protocol negative") << QByteArray(R"({"protocol":-2})") << 0;
    }

    void protocol()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, protocol);
        const std::optional<CategoriesAnswer> answer = readCategoriesAnswer(body);
        // A missing answer is turned into 0, so one number per row covers both outcomes.
        QCOMPARE(answer ? answer->protocol : 0, protocol);
    }

    void counts()
    {
        // Of the four entries two survive, in the order sent: the empty name and the count of -1
        // each drop only their own entry, and the unknown "later" key is ignored.
        const QByteArray body = R"({"protocol":2,"records":200000,"matches":57,"categories":[
{"name":"单机-动作格斗","records":2204,"matches":0},
{"name":"","records":1},
{"name":"坏的","records":-1},
{"name":"网游-角色扮演","records":2187,"matches":57,"later":[1]}]})";
        const std::optional<CategoriesAnswer> answer = readCategoriesAnswer(body);
        QVERIFY(answer);
        QCOMPARE(answer->records, 200000);
        QCOMPARE(answer->matches, 57);
        const QList<CategoryCount> expected{{u"单机-动作格斗"_s, 2204, 0},
                                            {u"网游-角色扮演"_s, 2187, 57}};
        QCOMPARE(answer->categories, expected);
    }

    void withoutASearch()
    {
        const std::optional<CategoriesAnswer> answer = readCategoriesAnswer(
            R"({"protocol":2,"records":3,"categories":[{"name":"电影-动作","records":3}]})");
        QVERIFY(answer);
        // Left unset rather than 0, because 0 is a real result: a search that found nothing.
        QVERIFY(!answer->matches);
        QCOMPARE(answer->categories.size(), 1);
        QVERIFY(!answer->categories.first().matches);
    }
};

QTEST_APPLESS_MAIN(TestCategoriesAnswer)
#include "tst_categoriesanswer.moc"
