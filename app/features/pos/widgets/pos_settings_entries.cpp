/*
 * Converts a tax rate and a list of quick-cash amounts to field text and back, reporting unusable
 * input as an empty optional.
 */
#include "pos_settings_entries.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>

#include <cmath>

namespace tv::pos_settings_entries {

QString taxRateText(double rate)
{
    QString text = QString::number(rate, 'g', QLocale::FloatingPointShortest);
    // Exponent forms, infinity and NaN get no suffix: "1e+20.0" would not read back as a number.
    if (std::isfinite(rate) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

std::optional<double> readTaxRate(const QString& text)
{
    bool ok = false;
    const double rate = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(rate))
        return std::nullopt;
    return rate;
}

QString quickCashText(const QList<int>& amounts)
{
    QStringList pieces;
    for (const int amount : amounts)
        pieces << QString::number(amount);
    return pieces.join(QStringLiteral(", "));
}

std::optional<QString> readQuickCash(const QString& text)
{
    QList<int> amounts;
    for (const QString& piece : text.split(u',')) {
        bool ok = false;
        const int amount = piece.trimmed().toInt(&ok);
        // Unusable pieces are skipped, not fatal: "100, x, 0, 500" gives "[100, 500]".
        if (ok && amount > 0)
            amounts << amount;
    }
    if (amounts.isEmpty())
        return std::nullopt;
    return u'[' + quickCashText(amounts) + u']';
}

} // namespace tv::pos_settings_entries
