#pragma once
// Works out, saves and opens a member's salary slip of a month: the counts and amounts come from
// the month's marks and payments (or the ledger's expenses naming the member), a slip already
// saved for the month and the previous month's slip; every amount can be overwritten and the
// calculation follows each keystroke.
#include "features/staff/models/staff_model.h"
#include "features/staff/services/salary_slip_figures.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;
class QToolButton;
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
    bool isSaving() const { return m_saving; }
    // The last load failed: the figures are cleared and nothing can be saved until a load succeeds.
    bool loadFailed() const { return m_loadFailed; }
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
    void enableMonthChoice(bool enabled);
    QCoro::Task<> pickMonth();
    QCoro::Task<QString> businessId();

    StaffModel m_staff;
    QDate m_month;
    bool m_loading = true;
    bool m_saving = false;
    bool m_loadFailed = false;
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
    // A rebuild swaps the body while a save may still be awaiting: what the save touches after its
    // awaits is held weakly, and cleared at the swap.
    QPointer<SlipSummaryRow> m_baseRow;
    QPointer<SlipSummaryRow> m_bonusRow;
    QPointer<SlipSummaryRow> m_deductionsRow;
    QPointer<SlipSummaryRow> m_earnedRow;
    QPointer<SlipSummaryRow> m_paidRow;
    QPointer<SlipSummaryRow> m_previousRow;
    QPointer<SlipSummaryRow> m_dueRow;
    QPointer<KitButton> m_save;
    QPointer<QToolButton> m_previousMonthButton;
    QPointer<QToolButton> m_nextMonthButton;
    QPointer<KitButton> m_monthButton;
};

void registerSalarySlipGeneratorPage();

} // namespace tv
