#pragma once
// CSV text as RFC 4180 writes it, safe to open in a spreadsheet: a field holding a comma, a
// double quote, CR or LF is quoted with its inner quotes doubled, and a text that a spreadsheet
// would run as a formula (first character "=", "+", "-", "@", TAB or CR) is prefixed with "'".
// Numbers are written plain, negative ones too.
#include "core/utils/money.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv::csv {

// A text field: guarded against formulas, quoted only when it must be.
QString text(const QString& value);
// A text field always in double quotes (inner quotes doubled), guarded against formulas.
QString quoted(const QString& value);
// The fields joined by ",", no line end.
QString line(const QStringList& fields);

// An amount with exactly two decimals: "1234.50", "-0.40".
QString fixed2(Money amount);
// An amount in its shortest form with one decimal at least: "1500.0", "12.5", "0.05".
QString shortest(Money amount);

} // namespace tv::csv
