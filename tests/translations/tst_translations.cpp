/*
 * Checks the English translation against the current sources by running lupdate on a temporary
 * copy of the committed file, which itself stays untouched. The set-up parses the updated copy
 * into a list of messages, and the tests only read that list. Texts that are new in the sources
 * enter the copy as unfinished, so they show up as missing translations.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

struct Message
{
    QString context;
    QString source;
    QString translation;
    bool finished = true;
};

QList<Message> readTs(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QList<Message> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name"_s) {
            context = xml.readElementText();
        } else if (xml.name() == u"message"_s) {
            // A message takes the context name read last; the source and translation elements that
            // follow fill in this newest entry.
            messages.append({context, {}, {}, true});
        } else if (xml.name() == u"source"_s && !messages.isEmpty()) {
            messages.last().source = xml.readElementText();
        } else if (xml.name() == u"translation"_s && !messages.isEmpty()) {
            const QString type = xml.attributes().value(u"type"_s).toString();
            messages.last().finished = type != u"unfinished"_s;
            // readElementText() accepts plain text only: a child element raises an error, which
            // ends the loop and reaches the qFatal below.
            messages.last().translation = xml.readElementText();
        }
    }
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return messages;
}

QStringList placeholders(const QString &text)
{
    static const QRegularExpression marker(u"%\\d+"_s);
    QStringList found;
    for (const QRegularExpressionMatch &match : marker.globalMatch(text))
        found.append(match.captured());
    // Sorted because a translation may reorder its markers: "%1 of %2" matches "%2: %1". Repeats
    // still count, so "%1 %1" differs from "%1".
    found.sort();
    return found;
}

} // namespace

// The English translation covers every text the client shows: what lupdate finds in the
// sources today, not only what the committed file lists.
class TestTranslations final : public QObject
{
    Q_OBJECT

    QTemporaryDir work;
    QList<Message> messages;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        const QString ts = work.filePath(u"qelvo_en.ts"_s);
        QVERIFY(QFile::copy(QStringLiteral(QELVO_TS_FILE), ts));
        // The copy inherits the permissions of the committed file, and lupdate could not update it
        // if that was read-only.
        QFile::setPermissions(ts, QFile::ReadOwner | QFile::WriteOwner);
        // Texts that have left the sources are dropped from the copy, so the tests do not ask for
        // their translation.
        QStringList arguments{u"-silent"_s, u"-no-obsolete"_s, u"-locations"_s, u"none"_s};
        // lupdate tells a text's class only when it finds the class's header.
        for (const QString &root :
             QStringLiteral(QELVO_TRANSLATED_INCLUDE_ROOTS).split(u':', Qt::SkipEmptyParts))
            arguments += u"-I"_s + root;
        arguments += QStringLiteral(QELVO_TRANSLATED_SOURCES).split(u':', Qt::SkipEmptyParts);
        arguments += {u"-ts"_s, ts};
        QProcess lupdate;
        lupdate.start(QStringLiteral(QELVO_LUPDATE), arguments);
        QVERIFY(lupdate.waitForFinished(120'000));
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 lupdate.readAllStandardError().constData());
        // The minimum size below also keeps the tests from passing on an empty list.
        messages = readTs(ts);
        // The menus alone hold 93 captions.
        QVERIFY(messages.size() > 93);
    }

    void everyTextTranslated()
    {
        // Gathers all gaps before failing, so that one run lists everything left to translate.
        QStringList missing;
        for (const Message &message : std::as_const(messages)) {
            // An entry can be marked finished and still be empty, so both are checked.
            if (!message.finished || message.translation.isEmpty())
                missing.append(message.context + u": "_s + message.source);
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable(u"Untranslated (update with the update_translations target):\n"_s +
                            missing.join(u'\n')));
    }

    // Stops at the first mismatch. An empty translation fails here too when its source has a
    // marker.
    void placeholdersKept()
    {
        for (const Message &message : std::as_const(messages)) {
            QVERIFY2(placeholders(message.source) == placeholders(message.translation),
                     qPrintable(message.source + u" -> "_s + message.translation));
        }
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
