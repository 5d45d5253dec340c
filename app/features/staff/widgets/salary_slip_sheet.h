#pragma once
// The salary slip as the preview shows it: a white page with the business heading, the period,
// the member, the month's attendance counts, the salary lines and the balance still due, the
// signature lines and the footer, the same content the printed slip holds.
#include "features/staff/reports/salary_slip_pdf.h"

#include <QtWidgets/QFrame>

namespace tv {

class SalarySlipSheet : public QFrame {
    Q_OBJECT
public:
    SalarySlipSheet(const SalarySlipDocContent& content, const QString& phone, const QString& address, QWidget* parent = nullptr);
};

} // namespace tv
