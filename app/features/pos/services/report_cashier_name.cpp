/*
 * Folds a missing, blank or role-like cashier name into the one label kOwnerMainCounter, and
 * passes other names through trimmed with their case kept.
 */
#include "report_cashier_name.h"

namespace tv {

QString normalizeReportCashierName(const std::optional<QString>& name)
{
    const QString text = name.value_or(QString()).trimmed();
    static const QLatin1String kNoPerson[] = {QLatin1String("owner"),           QLatin1String("cashier"),
                                              QLatin1String("pos cashier"),     QLatin1String("follower device"),
                                              QLatin1String("main counter"),    QLatin1String("unassigned")};
    if (text.isEmpty())
        return kOwnerMainCounter;
    // The whole text must match: "OWNER" folds, "Owner Ali" stays a name.
    for (QLatin1String label : kNoPerson)
        if (text.compare(label, Qt::CaseInsensitive) == 0)
            return kOwnerMainCounter;
    return text;
}

} // namespace tv
