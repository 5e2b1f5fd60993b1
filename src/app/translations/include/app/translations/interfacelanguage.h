#pragma once

#include <QLocale>
#include <QStringList>
#include <QTranslator>

namespace app {

// The interface language for a person's preferred languages (most preferred first, as
// QLocale::uiLanguages() lists them): the first that the client is written in (Chinese, the
// source) or translated into (English). Anything else falls back to Chinese.
QLocale::Language interfaceLanguage(const QStringList &uiLanguages);

// Installs the client's translation and Qt's own (qtbase) for the interface language into the
// running application, for as long as this object lives. Chinese needs no client translation:
// the source texts are shown as they stand. A translation that cannot be found leaves those
// texts in the source language.
class InterfaceTranslations final
{
public:
    explicit InterfaceTranslations(const QStringList &uiLanguages);
    Q_DISABLE_COPY_MOVE(InterfaceTranslations)

    QLocale::Language language() const { return m_language; }

private:
    QLocale::Language m_language;
    QTranslator m_client;
    QTranslator m_qt;
};

} // namespace app
