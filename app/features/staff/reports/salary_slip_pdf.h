#pragma once
// The printed salary slip: one A4 page with the business heading, the period, the member, the
// month's attendance counts, the salary lines, the balance still due, the signature lines and a
// footer line. Its words follow the app's language; amounts are figures only.
#include "core/documents/report_document.h"
#include "core/utils/clock.h"
#include "core/utils/money.h"
#include "features/staff/models/staff_model.h"
#include "l10n/app_locale.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtGui/QImage>

#include <optional>

namespace tv {

class ReportKit;

struct SalarySlipDocContent {
    StaffModel staff;
    // Any day of the slip's month.
    QDate month;
    int present = 0;
    int absent = 0;
    // Printed as "HALF DAY" (the stored key is "paid").
    int halfDays = 0;
    int unmarked = 0;
    Money currentSalary{};
    Money bonus{};
    Money deductions{};
    Money paymentMade{};
    Money previousBalance{};
    QString businessName;
    // None: the active business's logo, looked up when the slip is built.
    std::optional<QImage> logo;
    QDate generatedOn = Clock::instance().now().toLocalTime().date();

    // salary + bonus - deductions - paid + previous balance, exact in paisa.
    Money totalBalance() const { return currentSalary + bonus - deductions - paymentMade + previousBalance; }
};

enum class SalarySlipLineKind { salary, bonus, deductions, payment, previousBalance };

// One salary line as printed and previewed: the amount with its own sign.
struct SalarySlipLine {
    SalarySlipLineKind kind;
    Money amount;
    // Money in the member's favour is drawn green: a bonus or a carried balance above zero.
    bool green = false;
};

// The lines the slip shows, top to bottom. The salary and the payment always; a bonus, deduction
// or previous balance whenever it is not zero, a negative one too, so the lines read with their
// labels always come to the total balance.
QList<SalarySlipLine> salarySlipLines(const SalarySlipDocContent& content);

ReportDocument layOutSalarySlip(const ReportKit& kit, const SalarySlipDocContent& content, const AppLocale& locale);
// Looks up the logo when none is given and lays the page out in the app's language.
QCoro::Task<ReportDocument> buildSalarySlipPdfDoc(SalarySlipDocContent content);
// "SalarySlip_Ali_Raza_Mar2025.pdf": the name made safe for a file name, so no name can point
// outside the folder the slip is saved in.
QString salarySlipFileName(const StaffModel& staff, const QDate& month);

} // namespace tv
