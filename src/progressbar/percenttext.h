#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace qelvo::progressbar {

// A percentage as the bar prints it, without the "%": up to 15 significant digits, no trailing
// zeros, no decimal point for a whole value, the decimal separator of `locale`; magnitudes
// below 0.0001 (and from 1E+15 up) in exponent form with a signed exponent of at least two
// digits ("5E-05"). An empty percentage gives an empty text. Examples: 50 -> "50",
// 1/3 * 100 -> "33.3333333333333", 0.00005 -> "5E-05".
QString percentText(std::optional<double> percent, const QLocale &locale = QLocale());

} // namespace qelvo::progressbar
