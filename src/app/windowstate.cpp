#include "windowstate.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace app {

namespace {

const QString Group = u"window"_s;

QByteArray bytes(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

} // namespace

WindowState readWindowState(const QString &file)
{
    if (file.isEmpty())
        return {};
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(Group);
    WindowState state;
    state.geometry = bytes(settings, u"geometry"_s);
    state.columns = bytes(settings, u"columns"_s);
    bool isNumber = false;
    const int field = settings.value(u"search-field"_s).toInt(&isNumber);
    state.searchField = isNumber ? field : -1;
    return state;
}

void writeWindowState(const QString &file, const WindowState &state)
{
    if (file.isEmpty())
        return;
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(Group);
    settings.setValue(u"geometry"_s, state.geometry);
    settings.setValue(u"columns"_s, state.columns);
    settings.setValue(u"search-field"_s, state.searchField);
}

} // namespace app
