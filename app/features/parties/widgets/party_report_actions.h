#pragma once
// The report actions of a party list (the hub's tabs, the supplier list): the chooser sheet and
// what each of its choices runs.
#include "features/parties/models/unified_party_item.h"
#include "features/reports/models/report_date_range.h"

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

namespace tv {

class ProviderScope;

namespace party_reports {

inline const QString kErrorPrefix = QStringLiteral("Error generating report: ");

// The active business's name, "Talvoro" when there is none.
QString businessName();

// The basic party list of the tab's list as it is now, titled as given; started, not awaited.
// A progress dialog follows the rows while they are laid out.
void startBasicSummary(QWidget* context, ProviderScope& scope, const QString& tabName, const QString& title);
// The detailed statement of the parties: assembled under a progress dialog, then printed; a
// failure shows "Error generating report: " and the reason.
QCoro::Task<> runDetailedReport(QWidget* context, ProviderScope& scope, QList<UnifiedPartyItem> parties,
                                std::optional<ReportDateRange> range);
// The chooser for the tab's list; completes when the sheet closes (its choice runs on).
QCoro::Task<> openReportChooser(QWidget* context, ProviderScope& scope, QString tabName, QString basicTitle);

} // namespace party_reports
} // namespace tv
