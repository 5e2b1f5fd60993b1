#pragma once

#include "platform/control/propertybag.h"

#include <QJsonObject>
#include <QString>

namespace platform {

// A property bag kept as one JSON object: whole 32-bit numbers, booleans and strings as JSON
// values, a font as an object {"Name", "Size", "Bold", "Italic", "Underline", "Strikethrough"}
// and a missing font (null reference) as null. Any other stored value fails to read.
class JsonPropertyBag final : public PropertyBag
{
public:
    JsonPropertyBag() = default;
    explicit JsonPropertyBag(QJsonObject object)
        : m_object(std::move(object))
    {
    }

    PropertyValue read(const QString &key, const PropertyValue &defaultValue) const override;
    void write(const QString &key, const PropertyValue &value,
               const PropertyValue &defaultValue) override;

    const QJsonObject &object() const { return m_object; }

    // File form: the object as indented UTF-8 JSON. Both throw PropertyBagError with the
    // reason (unreadable file, not a JSON object, write failure); load leaves the bag unchanged
    // on failure.
    static JsonPropertyBag loadFile(const QString &path);
    void saveFile(const QString &path) const;

private:
    QJsonObject m_object;
};

} // namespace platform
