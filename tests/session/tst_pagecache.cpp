#include "session/pagecache.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using session::Freshness;
using session::PageCache;

Q_DECLARE_METATYPE(Freshness)

namespace {

const PageCache::Clock::time_point t0{1000h};
const QDateTime receivedAt = QDateTime::fromSecsSinceEpoch(1'800'000'000);

QString address(int page)
{
    return u"http://catalogue.test/qelvo/admin_upload.php?page=%1"_s.arg(page);
}

} // namespace

class TestPageCache final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only the service's own word makes a copy usable without asking, and "no-store" means no
    // copy at all; anything unclear means ask again.
    void freshnessFromHeaders_data()
    {
        QTest::addColumn<QByteArray>("cacheControl");
        QTest::addColumn<QByteArray>("age");
        QTest::addColumn<Freshness>("freshness");
        QTest::newRow("no header") << QByteArray() << QByteArray() << Freshness{true, 0s};
        QTest::newRow("max-age") << QByteArray("max-age=60") << QByteArray()
                                 << Freshness{true, 60s};
        QTest::newRow("names in any case, spaces, quotes")
            << QByteArray(" private ,MAX-AGE = \"45\"") << QByteArray() << Freshness{true, 45s};
        QTest::newRow("age already spent")
            << QByteArray("max-age=60") << QByteArray("20") << Freshness{true, 40s};
        QTest::newRow("older than max-age")
            << QByteArray("max-age=60") << QByteArray("61") << Freshness{true, 0s};
        QTest::newRow("max-age=0")
            << QByteArray("max-age=0") << QByteArray() << Freshness{true, 0s};
        QTest::newRow("no-cache wins")
            << QByteArray("max-age=60, no-cache") << QByteArray() << Freshness{true, 0s};
        QTest::newRow("no-store") << QByteArray("no-store, max-age=60") << QByteArray()
                                  << Freshness{false, 60s};
        QTest::newRow("not a number")
            << QByteArray("max-age=6x") << QByteArray() << Freshness{true, 0s};
        QTest::newRow("negative") << QByteArray("max-age=-5") << QByteArray()
                                  << Freshness{true, 0s};
        QTest::newRow("two that disagree")
            << QByteArray("max-age=10, max-age=20") << QByteArray() << Freshness{true, 0s};
        QTest::newRow("huge is capped") << QByteArray("max-age=99999999999999999999999")
                                        << QByteArray() << Freshness{true, 2'147'483'648s};
    }

    void freshnessFromHeaders()
    {
        QFETCH(QByteArray, cacheControl);
        QFETCH(QByteArray, age);
        QFETCH(Freshness, freshness);
        QCOMPARE(session::freshnessOf(cacheControl, age), freshness);
    }

    // A copy is fresh for its lifetime from when it came; a 304 makes it fresh again for the
    // 304's lifetime and takes the 304's tag; "no-store" drops any copy there was.
    void freshnessOverTime()
    {
        PageCache cache;
        cache.store(address(1), "body", "\"v1\"", {true, 60s}, t0, receivedAt);
        const PageCache::Entry *copy = cache.find(address(1));
        QVERIFY(copy);
        QCOMPARE(copy->body, QByteArray("body"));
        QVERIFY(PageCache::isFresh(*copy, t0 + 59s));
        QVERIFY(!PageCache::isFresh(*copy, t0 + 60s));

        const QDateTime later = receivedAt.addSecs(100);
        cache.confirm(address(1), "\"v2\"", {true, 30s}, t0 + 100s, later);
        copy = cache.find(address(1));
        QVERIFY(PageCache::isFresh(*copy, t0 + 129s));
        QVERIFY(!PageCache::isFresh(*copy, t0 + 130s));
        QCOMPARE(copy->entityTag, QByteArray("\"v2\""));
        QCOMPARE(copy->receivedAt, later);
        QCOMPARE(copy->body, QByteArray("body"));

        // A 304 without a tag keeps the one there was.
        cache.confirm(address(1), {}, {true, 0s}, t0 + 200s, later);
        QCOMPARE(cache.find(address(1))->entityTag, QByteArray("\"v2\""));

        cache.confirm(address(2), "\"x\"", {true, 60s}, t0, receivedAt);
        QVERIFY(!cache.contains(address(2)));

        cache.store(address(1), "new", "\"v3\"", {false, 60s}, t0, receivedAt);
        QVERIFY(!cache.contains(address(1)));
        QCOMPARE(cache.bytes(), 0);
    }

    // The cache stays within its bytes, dropping the least recently used page first; a page
    // too large to share the cache is not kept and pushes nothing out.
    void boundedLeastRecentlyUsed()
    {
        // Four of these pages fit in 64 KiB with their bookkeeping, five do not.
        PageCache cache(64 * 1024);
        const QByteArray page(15 * 1024, 'r');
        for (int i = 1; i <= 4; ++i)
            cache.store(address(i), page, {}, {true, 60s}, t0, receivedAt);
        QCOMPARE(cache.size(), 4);
        QVERIFY(cache.find(address(1))); // now the most recently used
        for (int i = 5; i <= 6; ++i)
            cache.store(address(i), page, {}, {true, 60s}, t0, receivedAt);
        QVERIFY(cache.bytes() <= cache.maxBytes());
        for (int i : {1, 4, 5, 6})
            QVERIFY2(cache.contains(address(i)), qPrintable(address(i)));
        QVERIFY(!cache.contains(address(2)));
        QVERIFY(!cache.contains(address(3)));
        const qsizetype kept = cache.size();
        QCOMPARE(kept, 4);

        const qint64 before = cache.bytes();
        cache.store(address(100), QByteArray(cache.maxEntryBytes() + 1, 'h'), {}, {true, 60s}, t0,
                    receivedAt);
        QVERIFY(!cache.contains(address(100)));
        QCOMPARE(cache.size(), kept);
        QCOMPARE(cache.bytes(), before);

        // The largest page kept does push others out, and is pushed out in turn.
        cache.store(address(200), QByteArray(cache.maxEntryBytes() - 1024, 'h'), {}, {true, 60s},
                    t0, receivedAt);
        QVERIFY(cache.contains(address(200)));
        QVERIFY(cache.bytes() <= cache.maxBytes());
        for (int i = 7; i <= 14; ++i)
            cache.store(address(i), page, {}, {true, 60s}, t0, receivedAt);
        QVERIFY(!cache.contains(address(200)));

        cache.remove(address(14));
        QVERIFY(!cache.contains(address(14)));
        QVERIFY(cache.bytes() > 0);
        for (int i = 1; i <= 14; ++i)
            cache.remove(address(i));
        QCOMPARE(cache.bytes(), 0);
        QCOMPARE(cache.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPageCache)
#include "tst_pagecache.moc"
