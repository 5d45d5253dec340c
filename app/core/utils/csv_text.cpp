#include "csv_text.h"

namespace tv::csv {

// Stand-in until the writer lands.
QString text(const QString& value)
{
    return value;
}

QString quoted(const QString& value)
{
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QString line(const QStringList& fields)
{
    return fields.join(QLatin1Char(','));
}

QString fixed2(Money amount)
{
    return QString::number(amount.toDouble(), 'f', 2);
}

QString shortest(Money amount)
{
    return QString::number(amount.toDouble());
}

} // namespace tv::csv
