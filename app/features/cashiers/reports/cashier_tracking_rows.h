#pragma once
// How the cashier audit writes a bill and an amount, on screen and in its PDFs alike: the shared
// amount text behind a direction mark, and the item text that marks returned lines.
#include "features/cashiers/services/cashier_sales_analytics.h"

#include "l10n/app_locale.h"

#include <QtCore/QString>

namespace tv {

// The amounts of core/utils/amount_text.h, each opened with a left-to-right mark (U+200E) so it
// reads the same inside an Urdu sentence: "Rs. 500", "-Rs. 500", "Rs. 0.40".
QString cashierWholeAmount(const QString& symbol, Money amount);
// A total that is taken away (returns): "-Rs. 500" for 500 or -500, "Rs. 0" for nothing.
QString cashierMinusAmount(const QString& symbol, Money amount);
// "+Rs. 200", "-Rs. 3000": a change against another figure; no change reads "Rs. 0".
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
