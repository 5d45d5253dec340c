#pragma once
// One member's monthly statement as an A4 PDF: the member and the pay rate, six tiles of the
// month's payroll, the month's payments and a register of every day's mark.
#include "core/documents/report_document.h"
#include "features/staff/models/staff_model.h"
#include "features/staff/models/staff_payment_model.h"
#include "features/staff/services/staff_payroll_calculator.h"
#include "l10n/app_locale.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

class ReportKit;
struct ReportHeaderInfo;

struct StaffStatementDay {
    QDate date;
    // English: translated when laid out.
    QString statusLabel;
};

// What the statement shows, worked out once from the month's marks and the member's payments.
struct StaffStatementContent {
    StaffModel staff;
    QDate periodStart;
    QDate periodEnd;
    StaffMonthlySummary summary;
    // The payments of the month, in the order given.
    QList<StaffPaymentModel> monthPayments;
    QList<StaffStatementDay> days;
};

// payments may hold every month's payments of the member: only the month's are kept.
StaffStatementContent staffStatementContent(const QHash<QString, QString>& attendance, int month, const StaffModel& staff,
                                            const QList<StaffPaymentModel>& payments, int year);

// "Rs. 30000", "Rs. -2000": whole units rounded half away from zero, no grouping.
QString staffStatementAmount(const QString& currencySymbol, Money amount);

// Pure layout; runs on any thread. The statement's own words are in the given language, dates in
// English.
ReportDocument layOutStaffStatement(const ReportKit& kit, const ReportHeaderInfo& header, const QString& currencySymbol,
                                    const StaffStatementContent& content, const AppLocale& locale = {});

// The document of the shown month: the active business's logo in the header, pages laid out off
// the interface's thread. Catches nothing.
QCoro::Task<ReportDocument> buildStaffIndividualReportPdfDoc(QString businessName, QString currencySymbol,
                                                             QHash<QString, QString> attendance, int month, StaffModel staff,
                                                             QList<StaffPaymentModel> payments, int year);

// "Staff_Ali_Raza_2026-03.pdf" (every character of the name but letters and digits made "_") and
// "Ali Raza - Statement".
QString staffStatementFileName(const StaffModel& staff, const QString& monthKey);
QString staffStatementTitle(const StaffModel& staff);

} // namespace tv
