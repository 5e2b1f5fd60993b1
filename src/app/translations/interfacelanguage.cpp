/*
 * Picks Chinese or English from the preference list, then installs the matching translators, which
 * are members and so leave the application when their owner is destroyed.
 */
#include "app/translations/interfacelanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Where the build puts the compiled translations, and the one language they cover.
const QString ClientTranslations = u":/qelvo/i18n"_s;
constexpr QLocale::Language TranslatedLanguage = QLocale::English;

} // namespace

QLocale::Language interfaceLanguage(const QStringList &uiLanguages)
{
    for (const QString &name : uiLanguages) {
        // Only the language part counts: "fr-FR", "en-GB", "zh-CN" skips French and returns
        // English. An empty list falls through to Chinese.
        const QLocale::Language language = QLocale(name).language();
        if (language == QLocale::Chinese || language == TranslatedLanguage)
            return language;
    }
    return QLocale::Chinese;
}

InterfaceTranslations::InterfaceTranslations(const QStringList &uiLanguages)
    : m_language(interfaceLanguage(uiLanguages))
{
    const QString qtTranslations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (m_language == TranslatedLanguage) {
        // Each translator is installed only if its own file loads, so one failing does not hold
        // back the other.
        if (m_client.load(u"qelvo_en"_s, ClientTranslations))
            QCoreApplication::installTranslator(&m_client);
        if (m_qt.load(u"qtbase_en"_s, qtTranslations))
            QCoreApplication::installTranslator(&m_qt);
        return;
    }
    if (m_qt.load(u"qtbase_zh_CN"_s, qtTranslations))
        QCoreApplication::installTranslator(&m_qt);
}

} // namespace app
