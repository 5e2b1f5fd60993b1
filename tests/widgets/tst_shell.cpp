#include "widgets/shell.h"

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Records what the desktop is asked to open through QDesktopServices.
class UrlRecorder final : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

class TestShell final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_bin;
    QString m_argumentsFile;

private Q_SLOTS:
    // A stand-in for the desktop's opener that writes its arguments, one per line.
    void initTestCase()
    {
        QVERIFY(m_bin.isValid());
        m_argumentsFile = m_bin.filePath(u"arguments"_s);
        QFile opener(m_bin.filePath(u"xdg-open"_s));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\" && "
                     "mv \"$0.tmp\" \"" +
                     m_argumentsFile.toUtf8() + "\"\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", m_bin.path().toUtf8() + ":" + qgetenv("PATH"));
    }

    // Addresses QUrl holds unchanged go through the desktop services, in full Unicode.
    void urlsGoThroughDesktopServices_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QUrl>("expected");
        QTest::newRow("http, Unicode path")
            << u"http://dl.example/电影 1.mkv"_s << QUrl(u"http://dl.example/电影 1.mkv"_s);
        QTest::newRow("magnet") << u"magnet:?xt=urn:btih:ABC&dn=名字"_s
                                << QUrl(u"magnet:?xt=urn:btih:ABC&dn=名字"_s);
    }

    void urlsGoThroughDesktopServices()
    {
        QFETCH(QString, address);
        QFETCH(QUrl, expected);
        UrlRecorder recorder;
        const QStringList schemes{u"http"_s, u"magnet"_s};
        for (const QString &scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");
        // Removed however the checks end: a handler left behind would swallow the next test's
        // addresses.
        const auto unregister = qScopeGuard([&] {
            for (const QString &scheme : schemes)
                QDesktopServices::unsetUrlHandler(scheme);
        });
        QVERIFY(widgets::openWithDesktop(address));
        QCOMPARE(recorder.opened, QList<QUrl>{expected});
    }

    // Payloads that QUrl would lower-case or reject reach the opener exactly as written.
    void caseSensitivePayloadsReachTheOpenerIntact_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("thunder") << u"thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg=="_s;
        QTest::newRow("ed2k")
            << u"ed2k://|file|电影 a.mkv|123|0123456789ABCDEF0123456789ABCDEF|/"_s;
    }

    void caseSensitivePayloadsReachTheOpenerIntact()
    {
        QFETCH(QString, address);
        QFile::remove(m_argumentsFile);
        QVERIFY(widgets::openWithDesktop(address));
        QTRY_VERIFY(QFile::exists(m_argumentsFile));
        QFile arguments(m_argumentsFile);
        QVERIFY(arguments.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(arguments.readAll()), address + u'\n');
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
