#pragma once
// The cards of a member's page: the month switcher, the payroll figures with the payment
// actions, the month's attendance and the payment history. Each card is built from values; the
// page rebuilds it when they change.
#include "features/staff/models/staff_model.h"
#include "features/staff/models/staff_payment_model.h"
#include "features/staff/services/staff_payroll_calculator.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

class QWidget;

namespace tv {

namespace staff_detail {

// A rounded card with the page's look.
QWidget* card(const char* name, QWidget* parent);

QWidget* monthCard(const QString& monthLabel, const std::function<void(int)>& changeMonth, QWidget* parent);

struct PayrollActions {
    // "salary", "advance", "bonus" or "deduction".
    std::function<void(const QString&)> pay;
    std::function<void()> salarySlip;
};
QWidget* payrollCard(const QString& symbol, const QString& monthLabel, const StaffMonthlySummary& summary,
                     const PayrollActions& actions, QWidget* parent);

QWidget* attendanceCard(const QString& monthLabel, int year, int month, const QHash<QString, QString>& marks,
                        const StaffMonthlySummary& summary, bool loading, bool dark,
                        const std::function<void(QDate)>& dayClicked, QWidget* parent);

struct HistoryView {
    QString staffName;
    QString monthLabel;
    bool showAllMonths = false;
    QString type;
    QList<StaffPaymentModel> payments;
};
struct HistoryActions {
    std::function<void(bool)> showAllMonths;
    std::function<void(const QString&)> type;
    std::function<void(const QString&)> remove;
};
QWidget* historyCard(const QString& symbol, const HistoryView& view, const HistoryActions& actions, QWidget* parent);

} // namespace staff_detail

} // namespace tv
