/*
 * Computes EAN check digits as a weighted digit sum and cuts the digits of new product codes from
 * the low end of a clock value.
 */
#include "barcode_digits.h"

namespace tv::barcode_digits {

namespace {

// Expects digits only. For the body 896000000001 with weights 1 and 3 the sum is 8 + 27 + 6 + 3 =
// 44, so the check digit is 6; the outer % 10 turns a 10 into 0.
int checkDigit(const QString& digits, int firstWeight, int secondWeight)
{
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i)
        sum += (digits.at(i).unicode() - u'0') * (i % 2 == 0 ? firstWeight : secondWeight);
    return (10 - sum % 10) % 10;
}

QString lastDigits(qint64 value, int count)
{
    return QString::number(value).right(count).rightJustified(count, QLatin1Char('0'));
}

} // namespace

int ean13CheckDigit(const QString& digits)
{
    return checkDigit(digits, 1, 3);
}

int ean8CheckDigit(const QString& digits)
{
    return checkDigit(digits, 3, 1);
}

QString codeAt(BarcodeSymbology symbology, qint64 epochMs)
{
    switch (symbology) {
    case BarcodeSymbology::ean13: {
        const QString body = QStringLiteral("896") + lastDigits(epochMs, 9);
        return body + QString::number(ean13CheckDigit(body));
    }
    case BarcodeSymbology::ean8: {
        const QString body = QStringLiteral("89") + lastDigits(epochMs, 5);
        return body + QString::number(ean8CheckDigit(body));
    }
    default:
        return QStringLiteral("TV") + lastDigits(epochMs, 8);
    }
}

// Ten to the power of the clock digits codeAt takes, so the two must change together; the check
// digit adds no codes.
qint64 codeSpace(BarcodeSymbology symbology)
{
    switch (symbology) {
    case BarcodeSymbology::ean13: return 1'000'000'000;
    case BarcodeSymbology::ean8: return 100'000;
    default: return 100'000'000;
    }
}

} // namespace tv::barcode_digits
