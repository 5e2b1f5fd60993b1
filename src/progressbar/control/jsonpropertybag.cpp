/*
 * Maps property values to JSON and back, and moves the whole object to and from a file. Writing
 * goes through toJson, which picks the JSON form from the variant's alternative; reading goes the
 * other way and picks the alternative from the stored JSON type. Since JSON has one number type,
 * the int32 or double distinction is rebuilt from the number itself. Fonts pass through fontToJson
 * and fontFromJson, whose key names must stay in step.
 */
#include "qelvo/progressbar/control/jsonpropertybag.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace qelvo::progressbar::control {
namespace {

QJsonValue fontToJson(const FontRef &font)
{
    if (!font)
        return QJsonValue::Null;
    return QJsonObject{{u"Name"_s, font->name()},
                       {u"Size"_s, font->size()},
                       {u"Bold"_s, font->isBold()},
                       {u"Italic"_s, font->isItalic()},
                       {u"Underline"_s, font->isUnderline()},
                       {u"Strikethrough"_s, font->isStrikethrough()}};
}

std::optional<PropertyValue> fontFromJson(const QJsonObject &object)
{
    const QJsonValue name = object.value(u"Name"_s);
    const QJsonValue size = object.value(u"Size"_s);
    // An absent key yields an undefined value, which fails these type tests too. The styles below
    // are optional: an absent or non-boolean one becomes false.
    if (!name.isString() || !size.isDouble())
        return std::nullopt;
    auto font = std::make_shared<StdFont>(name.toString(), size.toDouble());
    font->setBold(object.value(u"Bold"_s).toBool());
    font->setItalic(object.value(u"Italic"_s).toBool());
    font->setUnderline(object.value(u"Underline"_s).toBool());
    font->setStrikethrough(object.value(u"Strikethrough"_s).toBool());
    return PropertyValue(font);
}

QJsonValue toJson(const PropertyValue &value)
{
    struct Visitor
    {
        QJsonValue operator()(std::int32_t i) const { return i; }
        QJsonValue operator()(bool b) const { return b; }
        QJsonValue operator()(double d) const { return d; }
        QJsonValue operator()(const QString &s) const { return s; }
        QJsonValue operator()(const FontRef &f) const { return fontToJson(f); }
    };
    return std::visit(Visitor{}, value);
}

} // namespace

std::optional<PropertyValue> JsonPropertyBag::read(const QString &key,
                                                   const PropertyValue &defaultValue) const
{
    const auto it = m_object.constFind(key);
    if (it == m_object.constEnd())
        return defaultValue;
    const QJsonValue stored = *it;
    switch (stored.type()) {
    case QJsonValue::Bool:
        return stored.toBool();
    case QJsonValue::Double: {
        const double d = stored.toDouble();
        // The range test must precede the cast, because converting an out-of-range double is
        // undefined. So 5.0 comes back as int32 5, while 2.5 and 2147483648.0 stay doubles. A
        // double written as 3.0 therefore returns as an int32.
        if (d == std::trunc(d) && d >= std::numeric_limits<std::int32_t>::min() &&
            d <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(d);
        return d;
    }
    case QJsonValue::String:
        return stored.toString();
    case QJsonValue::Null:
        return FontRef{};
    case QJsonValue::Object:
        return fontFromJson(stored.toObject());
    // Arrays end up here.
    default:
        return std::nullopt;
    }
}

bool JsonPropertyBag::write(const QString &key, const PropertyValue &value,
                            const PropertyValue &defaultValue)
{
    // Removing matters when the key already holds an older value: with 5 stored and a default of
    // 0, writing 0 must drop the 5, or read would still return it.
    if (sameValue(value, defaultValue))
        m_object.remove(key);
    else
        m_object.insert(key, toJson(value));
    return true;
}

std::optional<JsonPropertyBag> JsonPropertyBag::loadFile(const QString &path, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(u"cannot open "_s + path + u": "_s + file.errorString());
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(u"not JSON: "_s + parseError.errorString());
    // Valid JSON with an array at the top level parses without error and is turned away here.
    if (!document.isObject())
        return fail(u"the file does not hold a JSON object"_s);
    return JsonPropertyBag(document.object());
}

bool JsonPropertyBag::saveFile(const QString &path, QString *error) const
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // The result of write needs no check here: QSaveFile remembers a failed write, and commit
        // then returns false and leaves the target file untouched.
        file.write(QJsonDocument(m_object).toJson(QJsonDocument::Indented));
        if (file.commit())
            return true;
    }
    // Reached after a failed open as well as a failed commit; errorString covers both.
    if (error)
        *error = u"cannot write "_s + path + u": "_s + file.errorString();
    return false;
}

} // namespace qelvo::progressbar::control
