#pragma once
// A saved salary slip to print or share: the slip's figures as the generator saved them, the
// active business's heading, and the print-or-download sheet for the printed slip.
#include "features/staff/reports/salary_slip_pdf.h"

#include <QCoro/QCoroTask>
#include <QtCore/QVariantMap>
#include <QtWidgets/QWidget>

class QVBoxLayout;

namespace tv {

class SalarySlipPreviewScreen : public QWidget {
    Q_OBJECT
public:
    // The route's map: "staff", "month", the four counts ("paid" holds the half days) and the
    // five amounts.
    explicit SalarySlipPreviewScreen(const QVariantMap& args, QWidget* parent = nullptr);

    const SalarySlipDocContent& content() const { return m_content; }

private:
    void rebuild();
    QCoro::Task<> deliver(bool share);

    SalarySlipDocContent m_content;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
};

void registerSalarySlipPreviewPage();

} // namespace tv
