#include "profit_loss_rows.h"

namespace tv::profit_loss_rows {

// Stand-in until the read lands.
ProfitLossStatement statement(SqliteConnection&, const QString&, const ReportDateRange& range)
{
    ProfitLossStatement s;
    s.range = range;
    return s;
}

} // namespace tv::profit_loss_rows
