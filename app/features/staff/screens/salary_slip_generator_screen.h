#pragma once
// Works out, saves and opens a member's salary slip of a month: the counts and amounts come from
// the month's marks and payments (or the ledger's expenses naming the member), a slip already
// saved for the month and the previous month's slip; every amount can be overwritten and the
// calculation follows each keystroke.
#include "features/staff/models/staff_model.h"
#include "features/staff/services/salary_slip_figures.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tv {

class KitButton;
class SlipSummaryRow;

class SalarySlipGeneratorScreen : public QWidget {
    Q_OBJECT
public:
    explicit SalarySlipGeneratorScreen(StaffModel staff, QWidget* parent = nullptr);

    QDate selectedMonth() const { return m_month; }
    bool isLoading() const { return m_loading; }
    // The five fields as they read now.
    SalarySlipFigures figures() const;

    void previousMonth();
    void nextMonth();
    void showMonth(const QDate& anyDay);
    QCoro::Task<bool> generateAndSave();

private:
    QCoro::Task<> load();
    void rebuild();
    void refreshSummary();
    QCoro::Task<> pickMonth();
    QCoro::Task<QString> businessId();

    StaffModel m_staff;
    QDate m_month;
    bool m_loading = true;
    bool m_saving = false;
    // A newer load discards the answer of an older one.
    int m_loadSerial = 0;
    SalarySlipFigures m_loaded;
    QString m_salaryText;
    QString m_bonusText = QStringLiteral("0");
    QString m_deductionsText = QStringLiteral("0");
    QString m_paymentText = QStringLiteral("0");
    QString m_previousText = QStringLiteral("0");

    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
    QLineEdit* m_salary = nullptr;
    QLineEdit* m_bonus = nullptr;
    QLineEdit* m_deductions = nullptr;
    QLineEdit* m_payment = nullptr;
    QLineEdit* m_previous = nullptr;
    SlipSummaryRow* m_baseRow = nullptr;
    SlipSummaryRow* m_bonusRow = nullptr;
    SlipSummaryRow* m_deductionsRow = nullptr;
    SlipSummaryRow* m_earnedRow = nullptr;
    SlipSummaryRow* m_paidRow = nullptr;
    SlipSummaryRow* m_previousRow = nullptr;
    SlipSummaryRow* m_dueRow = nullptr;
    KitButton* m_save = nullptr;
};

void registerSalarySlipGeneratorPage();

} // namespace tv
