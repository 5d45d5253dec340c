#pragma once
// The family keys of the reports' providers: a range by its two instants, a period by its name.
#include "features/ledger/services/ledger_totals.h"
#include "features/reports/models/report_date_range.h"

#include <QtCore/QString>

namespace tv {

inline QString reportRangeKey(const ReportDateRange& range)
{
    return QString::number(range.start.toMSecsSinceEpoch()) + QLatin1Char('|') + QString::number(range.end.toMSecsSinceEpoch());
}

inline QString reportPeriodKey(ReportPeriod period)
{
    return QString::number(int(period));
}

} // namespace tv
