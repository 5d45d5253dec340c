#pragma once
// The staff register of a period as an A4 book: one row per member who had joined by the
// period's last day, closed by the head count, the sum of the stored salaries and the period. It
// reads no attendance and no payments.
#include "core/documents/report_document.h"
#include "core/utils/money.h"
#include "features/reports/models/report_date_range.h"
#include "features/staff/models/staff_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

class ReportKit;
struct ReportHeaderInfo;

namespace staff_book_report {

inline const QString kTitle = QStringLiteral("Staff Book Report");

// The day a member counts from: the joining day, else the local day the row was made; none when
// neither is known.
std::optional<QDate> staffDate(const StaffModel& staff);

// The members listed, in the order given: those without a date and those whose day is not after
// the range end's day. The range's start leaves nobody out.
QList<StaffModel> keptStaff(const QList<StaffModel>& staff, const ReportDateRange& range);
// Every listed member's salary added as stored, whatever its period (a day rate too).
Money totalPayroll(const QList<StaffModel>& kept);

// "Rs. 15000": whole units cut toward zero, no grouping.
QString moneyText(const QString& currencySymbol, Money amount);
// One table row: position, name, phone, designation (the role without one), salary type,
// salary, joining day ("-" without a date).
QStringList rowCells(int position, const QString& currencySymbol, const StaffModel& staff);

// Pure layout of the listed members; runs on any thread.
ReportDocument layOut(const ReportKit& kit, const ReportHeaderInfo& header, const QString& currencySymbol,
                      const ReportDateRange& range, const QList<StaffModel>& kept);

} // namespace staff_book_report

// The finished document, laid out on the report thread with the active business's logo.
QCoro::Task<ReportDocument> buildStaffBookPdfDoc(QString businessName, QString currencySymbol, ReportDateRange range,
                                                 QList<StaffModel> staff);

} // namespace tv
