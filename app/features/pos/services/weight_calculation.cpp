#include "weight_calculation.h"

#include "l10n/currency_notifier.h"

#include <QtCore/QLocale>

#include <cmath>

namespace tv::weight_calculation {

namespace {

// A rate or amount field as money; none unless it reads as an amount above 0.
std::optional<Money> positiveAmount(const QString& text)
{
    const std::optional<Money> amount = Money::fromText(text.trimmed());
    if (!amount || !amount->isPositive())
        return std::nullopt;
    return amount;
}

} // namespace

int defaultProductIndex(const QList<ProductModel>& products)
{
    for (int i = 0; i < products.size(); ++i) {
        const QString unit = products[i].saleUnit.toLower();
        if (unit.contains(QLatin1String("kg")) || unit.contains(QLatin1String("gram")) || unit.contains(QLatin1String("lit")))
            return i;
    }
    return products.isEmpty() ? -1 : 0;
}

QString rateText(const ProductModel& product, const QString& tier)
{
    // Whole units, halves upwards: prices are never negative, so adding half a unit and cutting
    // the paisas away rounds them.
    const qint64 paisas = product.priceForTier(tier).paisas();
    return QString::number((paisas + 50) / 100);
}

QString presetText(double weight)
{
    const QString shortest = QString::number(weight, 'f', QLocale::FloatingPointShortest);
    return shortest.contains(u'.') ? shortest : shortest + QStringLiteral(".0");
}

double readNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

QString amountFor(const QString& weightText, const QString& rateText)
{
    const std::optional<Money> rate = positiveAmount(rateText);
    const double weight = readNumber(weightText);
    if (!rate || !(weight > 0))
        return {};
    return CurrencyNotifier::amountText(rate->times(weight));
}

QString weightFor(const QString& amountText, const QString& rateText)
{
    const std::optional<Money> rate = positiveAmount(rateText);
    const std::optional<Money> amount = positiveAmount(amountText);
    if (!rate || !amount)
        return {};
    // Both are whole paisas, so their ratio is the weight without any rounding of the money.
    return QString::number(double(amount->paisas()) / double(rate->paisas()), 'f', 3);
}

std::optional<double> weightToAdd(const QString& weightText)
{
    const double weight = readNumber(weightText);
    if (!(weight > 0))
        return std::nullopt;
    return weight;
}

} // namespace tv::weight_calculation
