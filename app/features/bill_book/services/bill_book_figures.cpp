#include "bill_book_figures.h"

#include <QtCore/QLocale>

namespace tv::bill_book {

QString wholeAmountText(const QString& currencySymbol, Money amount)
{
    // Integer division cuts toward zero, as the card and the month total read.
    return currencySymbol + u' ' + QString::number(amount.paisas() / 100);
}

QString cardTimeText(const QDateTime& createdAt)
{
    return QLocale(QLocale::English).toString(createdAt.toLocalTime(), QStringLiteral("dd MMM yyyy \u2022 hh:mm AP"));
}

} // namespace tv::bill_book
