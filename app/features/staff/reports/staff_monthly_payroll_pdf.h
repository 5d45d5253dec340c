#pragma once
// The month's attendance and payroll sheet of the whole team: the five totals, one attendance row
// and one payroll row per member, every figure from the payroll calculator.
#include "core/documents/report_document.h"
#include "features/staff/models/staff_model.h"
#include "features/staff/models/staff_payment_model.h"
#include "features/staff/services/staff_payroll_calculator.h"
#include "l10n/app_locale.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

class ReportKit;
struct ReportHeaderInfo;

struct StaffMonthlyPayrollInput {
    // Staff id → that member's marks (day key → status).
    QHash<QString, QHash<QString, QString>> attendance;
    QString businessName;
    QString currencySymbol;
    int year = 0;
    int month = 0;
    // Payments of any member and month; the calculator keeps each member's of this month.
    QList<StaffPaymentModel> payments;
    // One row per member, in this order.
    QList<StaffModel> staff;
};

// What the sheet prints of one member.
struct StaffPayrollRow {
    StaffModel staff;
    StaffMonthlySummary summary;
};

struct StaffMonthlyPayrollContent {
    QList<StaffPayrollRow> rows;
    Money basePayroll;
    Money netEarned;
    Money paidAndAdvance;
    Money balanceDue;
};

StaffMonthlyPayrollContent staffMonthlyPayrollContent(const StaffMonthlyPayrollInput& in);

// Pure layout; runs on any thread. The sheet's own words are in the given language.
ReportDocument layOutStaffMonthlyPayroll(const ReportKit& kit, const ReportHeaderInfo& header, const StaffMonthlyPayrollInput& in,
                                         const AppLocale& locale = {});

// The finished document, its header with the active business's logo; laid out on the report thread.
QCoro::Task<ReportDocument> buildMonthlyAttendancePayrollPdfDoc(StaffMonthlyPayrollInput in);

// "Staff_Attendance_Payroll_2025-05.pdf".
QString staffMonthlyPayrollFileName(int year, int month);
// "Staff Payroll - 2025-05".
QString staffMonthlyPayrollTitle(int year, int month);

} // namespace tv
