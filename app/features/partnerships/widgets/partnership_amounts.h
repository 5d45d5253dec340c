#pragma once
// How the workspace writes its figures and reads its number inputs. Amounts carry the
// partnership's own currency code (a code the app does not know reads as PKR); nothing is
// converted. Negative amounts keep one minus in front ("-PKR 20,000").
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace tv {

class PartnershipModel;

namespace partnership_amounts {

// The code shown before amounts: "PKR", "USD", …
QString currencyCode(const QString& partnershipCurrency);
// "PKR 1,500.00": thousands grouped, two decimals.
QString money(const QString& partnershipCurrency, Money amount);
// "PKR 1,500": whole units, thousands grouped.
QString wholeMoney(const QString& partnershipCurrency, Money amount);
// "33.3%": one decimal.
QString percent(double value);
// A date in a fixed pattern ("dd MMM yyyy", "dd/MM/yyyy HH:mm") as every screen of the app writes
// it: month names in the interface language, digits Latin. Texts stored in the book or printed on
// the statements keep English month names and do not use it.
QString date(const QDateTime& when, const QString& pattern);

// A number input: decimal text, blanks around it allowed; anything else (empty, letters, "1,000")
// counts as 0.
Money amountInput(const QString& text);
double numberInput(const QString& text);

} // namespace partnership_amounts
} // namespace tv
