#pragma once

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>

#include <benchmark/benchmark.h>

// The bare round trip a click is measured against: one catalogue page after another from the
// service at `base` (its ".../qelvo/") through the network stack alone, each a page not asked
// for before.
inline void timeBareRoundTrips(benchmark::State &state, const QUrl &base)
{
    using namespace Qt::StringLiterals;
    QNetworkAccessManager network;
    QEventLoop loop;
    int page = 2;
    for (auto _ : state) {
        const QUrl url = base.resolved(QUrl(u"admin_upload.php?page="_s + QString::number(page++)));
        QNetworkReply *reply = network.get(QNetworkRequest(url));
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        benchmark::DoNotOptimize(reply->readAll());
        reply->deleteLater();
    }
}
