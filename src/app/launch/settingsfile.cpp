#include "app/launch/settingsfile.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace app::launch {

namespace {

std::optional<QString> addressIn(const QSettings &file, AddressKey key)
{
    const QVariant value = file.value(keyName(key));
    if (!value.isValid())
        return std::nullopt;
    // The INI reader splits a value at unquoted commas; an address may hold commas.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

} // namespace

QString settingsFilePath()
{
    // Without a home folder Qt would name one under "/", which is no user's.
    if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME") && qEnvironmentVariableIsEmpty("HOME"))
        return {};
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/Qelvo/qelvo.conf"_s;
}

FileAddresses readSettingsFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    FileAddresses addresses;
    if (!info.isFile() || !info.isReadable()) {
        addresses.unreadable = true;
        return addresses;
    }
    const QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        addresses.unreadable = true;
        return addresses;
    }
    addresses.base = addressIn(file, AddressKey::Base);
    addresses.adPage = addressIn(file, AddressKey::AdPage);
    addresses.messageBoard = addressIn(file, AddressKey::MessageBoard);
    return addresses;
}

} // namespace app::launch
