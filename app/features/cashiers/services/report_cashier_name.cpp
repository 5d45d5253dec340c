/*
 * Folds blank names and general labels such as "cashier" into one owner name, both as an SQL
 * expression and as a function on values in memory. The two share one label list, so they group
 * bills alike.
 */
#include "report_cashier_name.h"

namespace tv {

namespace {

// Entries must be lower case, because the SQL form lowers the column before comparing.
const QLatin1String kNoPerson[] = {QLatin1String("owner"),           QLatin1String("cashier"),
                                   QLatin1String("pos cashier"),     QLatin1String("follower device"),
                                   QLatin1String("main counter"),    QLatin1String("unassigned")};

} // namespace

QByteArray reportCashierNameSql(const QByteArray& column)
{
    // Starting with the empty text makes null and blank names match.
    QByteArray labels = "''";
    for (QLatin1String label : kNoPerson)
        labels += ", '" + QByteArray(label.data(), label.size()) + "'";
    return "(CASE WHEN lower(trim(coalesce(" + column + ", ''))) IN (" + labels + ") THEN '" + kOwnerMainCounter.toUtf8() +
           "' ELSE trim(" + column + ") END)";
}

QString normalizeReportCashierName(const std::optional<QString>& name)
{
    const QString text = name.value_or(QString()).trimmed();
    if (text.isEmpty())
        return kOwnerMainCounter;
    for (QLatin1String label : kNoPerson)
        if (text.compare(label, Qt::CaseInsensitive) == 0)
            return kOwnerMainCounter;
    return text;
}

} // namespace tv
