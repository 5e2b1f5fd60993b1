#pragma once

#include "qelvo/progressbar/control/propertyvalue.h"

#include <QString>

#include <optional>

namespace qelvo::progressbar::control {

// Saved state of one control, one key per property, handed to the control by its container.
// Failures are results, not exceptions: a value that cannot be read back is nothing, a write
// the store refuses is false with the reason in errorString().
class QELVO_CONTROL_EXPORT PropertyBag
{
public:
    virtual ~PropertyBag();

    // The value stored under `key`, `defaultValue` itself when the key is absent, nothing when
    // the stored value cannot be read back.
    virtual std::optional<PropertyValue> read(const QString &key,
                                              const PropertyValue &defaultValue) const = 0;
    // Stores `value` under `key`; when it equals `defaultValue` (sameValue) the key is left out,
    // so that reading it later yields the default. False when the store refuses.
    [[nodiscard]] virtual bool write(const QString &key, const PropertyValue &value,
                                     const PropertyValue &defaultValue) = 0;
    // Why the last write was refused.
    virtual QString errorString() const { return {}; }

protected:
    PropertyBag() = default;
    PropertyBag(const PropertyBag &) = default;
    PropertyBag &operator=(const PropertyBag &) = default;
};

} // namespace qelvo::progressbar::control
