#pragma once
// How the POS settings screen writes the record's rate and quick-cash amounts into its fields and
// reads them back when "Save" is pressed.
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv::pos_settings_entries {

// The shortest form that keeps a decimal part: 0 is "0.0", 16 is "16.0", 17.5 is "17.5".
QString taxRateText(double rate);
// The trimmed text as a finite decimal number; nothing when it is empty or not one.
std::optional<double> readTaxRate(const QString& text);

// The amounts joined with ", ".
QString quickCashText(const QList<int>& amounts);
// The whole numbers above 0 among the comma-separated pieces, in order with repeats, as the
// stored list "[100, 500]"; nothing when no piece is one.
std::optional<QString> readQuickCash(const QString& text);

} // namespace tv::pos_settings_entries
