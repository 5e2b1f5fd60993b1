#pragma once

#include "qelvo/progressbar/control/propertyvalue.h"

#include <QString>

#include <stdexcept>

namespace qelvo::progressbar::control {

// A read or write the bag cannot do (an unreadable stored value, a store that refuses a write).
// Bags throw it; Container::save turns it into its result, so it never leaves the library's
// calls.
class QELVO_CONTROL_EXPORT PropertyBagError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Saved state of one control, one key per property, handed to the control by its container.
class QELVO_CONTROL_EXPORT PropertyBag
{
public:
    virtual ~PropertyBag();

    // The value stored under `key`, or `defaultValue` itself when the key is absent.
    // Throws PropertyBagError when a stored value cannot be read back.
    virtual PropertyValue read(const QString &key, const PropertyValue &defaultValue) const = 0;
    // Stores `value` under `key`; when it equals `defaultValue` (sameValue) the key is left out,
    // so that reading it later yields the default. Throws PropertyBagError when refused.
    virtual void write(const QString &key, const PropertyValue &value,
                       const PropertyValue &defaultValue) = 0;

protected:
    PropertyBag() = default;
    PropertyBag(const PropertyBag &) = default;
    PropertyBag &operator=(const PropertyBag &) = default;
};

} // namespace qelvo::progressbar::control
