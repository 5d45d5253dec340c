#pragma once
// How the cashier audit writes a bill and an amount, on screen and in its PDFs alike: amounts in
// whole currency units after the symbol, a minus sign in front of the symbol and only one, and the
// item text that marks returned lines.
#include "features/cashiers/services/cashier_sales_analytics.h"

#include "l10n/app_locale.h"

#include <QtCore/QString>

namespace tv {

// "Rs. 500", "-Rs. 500" for a negative amount; rounded half away from zero to whole units. Each
// amount opens with a left-to-right mark (U+200E) so it reads the same inside an Urdu sentence.
QString cashierWholeAmount(const QString& symbol, Money amount);
// A total that is taken away (returns): "-Rs. 500" for 500 or -500, "Rs. 0" for nothing.
QString cashierMinusAmount(const QString& symbol, Money amount);
// "+Rs. 0", "-Rs. 3000": a change against another figure, always signed.
QString cashierSignedAmount(const QString& symbol, Money amount);

// A name that figures follow ("<name>: 2 bills"), closed with a mark of the line's direction:
// an Urdu name in an English line would otherwise pull the ": 2" after it into its own
// direction and print "2 :<name>".
QString cashierNameBeforeFigures(const QString& name, bool rightToLeft = false);

// A return bill, or a sale with a line taken back.
bool cashierBillFlagged(const CashierBill& bill);
// "Milk x2, Eggs x1.50, [RET] Bread x1": sold lines first, then returned ones.
QString cashierBillItemText(const CashierBill& bill, const AppLocale& locale);
// A return bill's amount as minus its net; a sale's as its net.
QString cashierBillAmount(const CashierBill& bill, const QString& symbol);
// "09:05 PM", in English whatever the machine's locale.
QString cashierTimeText(const QDateTime& moment);

} // namespace tv
