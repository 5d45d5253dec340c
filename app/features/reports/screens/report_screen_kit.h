#pragma once
// What the profit and loss and the tax report screens share: their bar, the business name their
// titles and files carry, the range's text and how a range is picked. Their texts are English as
// the reports themselves are.
#include "features/reports/models/report_date_range.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace tv {

class ProviderScope;

// What a figure not read yet shows: never a zero.
inline const QString kReportPendingText = QStringLiteral("\u2026");

// The active business's name, "My Business" without one or when it has no name.
QString reportBusinessName(ProviderScope& scope);

// "15 Mar 2026", in English whatever the app's language.
QString reportDayText(const QDateTime& moment);
// "01 Mar 2026 — 15 Mar 2026".
QString reportRangeText(const ReportDateRange& range);

// Picked days as a range: 00:00 of the first to 23:59:59.999 of the last, so the last day counts
// whole and the range shown and the figures read agree.
ReportDateRange wholeDaysRange(QDate first, QDate last);

// Opens the date-range picker over the context, on the range's days, offering 1 January 2020 up
// to today; answers the picked days as whole days, nothing when it was turned down.
QCoro::Task<std::optional<ReportDateRange>> pickReportRange(QWidget* context, ReportDateRange current);

// The bar of a report screen: the back arrow (the page before, else the dashboard), the title
// over its subtitle; *actions takes the bar's tools, left to right after the title.
QWidget* reportScreenBar(const QString& title, const QString& subtitle, const char* objectName, QWidget* parent, QHBoxLayout** actions);

// A label of its own size, weight and colour, whatever the theme's text looks say; its text is
// shown as written in every language.
QLabel* reportText(const QString& text, int pixelSize, int weight, QWidget* parent, const char* objectName = nullptr);
void setReportTextColour(QLabel* label, const QColor& colour, int pixelSize, int weight);

} // namespace tv
