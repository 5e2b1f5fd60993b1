#pragma once

#include "qelvo/progressbar/control/propertybag.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qelvo::progressbar::control {

// A property bag kept as one JSON object: whole 32-bit numbers, booleans and strings as JSON
// values, a font as an object {"Name", "Size", "Bold", "Italic", "Underline", "Strikethrough"}
// and a missing font (null reference) as null. Any other stored value, or a font object without
// Name or Size, cannot be read back.
class QELVO_CONTROL_EXPORT JsonPropertyBag final : public PropertyBag
{
public:
    JsonPropertyBag() = default;
    explicit JsonPropertyBag(QJsonObject object)
        : m_object(std::move(object))
    {
    }

    std::optional<PropertyValue> read(const QString &key,
                                      const PropertyValue &defaultValue) const override;
    // Never refused: the object is in memory (saveFile is where a file can fail).
    bool write(const QString &key, const PropertyValue &value,
               const PropertyValue &defaultValue) override;

    const QJsonObject &object() const { return m_object; }

    // File form: the object as indented UTF-8 JSON. On failure (unreadable file, not a JSON
    // object, write failure) loadFile gives nothing and saveFile false, with the reason in
    // `error` when given; a failed save leaves the file as it was.
    static std::optional<JsonPropertyBag> loadFile(const QString &path, QString *error = nullptr);
    bool saveFile(const QString &path, QString *error = nullptr) const;

private:
    QJsonObject m_object;
};

} // namespace qelvo::progressbar::control
