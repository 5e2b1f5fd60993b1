#pragma once

#include "qelvo/progressbar/control/control_export.h"

#include <QFont>
#include <QString>

#include <memory>

namespace qelvo::progressbar::control {

// The font as the saved state keeps it (the "TextFont" key and a container's ambient font):
// name, size in points (1/72 inch) and four styles, handed around by reference
// (std::shared_ptr) as property bags read and write it. The widget itself takes it as a QFont
// by value (toQFont); a bar never shares its font with another.
class QELVO_CONTROL_EXPORT StdFont final
{
public:
    StdFont() = default;
    StdFont(QString name, double size)
        : m_name(std::move(name))
        , m_size(size)
    {
    }

    // A new, independent object carrying the same attributes.
    std::shared_ptr<StdFont> clone() const { return std::make_shared<StdFont>(*this); }
    static std::shared_ptr<StdFont> fromQFont(const QFont &font);
    // The Qt font to draw with; the object itself stays the one to share and change.
    QFont toQFont() const;

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // Points; values of 0 or below draw with the surface's default size.
    double size() const { return m_size; }
    void setSize(double points) { m_size = points; }
    bool isBold() const { return m_bold; }
    void setBold(bool on) { m_bold = on; }
    bool isItalic() const { return m_italic; }
    void setItalic(bool on) { m_italic = on; }
    bool isUnderline() const { return m_underline; }
    void setUnderline(bool on) { m_underline = on; }
    bool isStrikethrough() const { return m_strikethrough; }
    void setStrikethrough(bool on) { m_strikethrough = on; }

    // Equal attributes; used by property bags to omit a font equal to its default.
    friend bool operator==(const StdFont &a, const StdFont &b)
    {
        return a.m_name == b.m_name && a.m_size == b.m_size && a.m_bold == b.m_bold &&
               a.m_italic == b.m_italic && a.m_underline == b.m_underline &&
               a.m_strikethrough == b.m_strikethrough;
    }
    friend bool operator!=(const StdFont &a, const StdFont &b) { return !(a == b); }

private:
    QString m_name;
    double m_size = 9.0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikethrough = false;
};

using FontRef = std::shared_ptr<StdFont>;

} // namespace qelvo::progressbar::control
