#pragma once
// One member's month: payroll figures, calendar, payments, edit, delete and statement.
#include "features/staff/models/staff_model.h"
#include "features/staff/models/staff_payment_model.h"
#include "features/staff/services/staff_payroll_calculator.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace tv {

class AppBar;
class DesktopLayoutScaffold;

class StaffDetailScreen : public QWidget {
    Q_OBJECT
public:
    // The member is the register's entry of the id, else the attached record, else none.
    explicit StaffDetailScreen(QString staffId, std::optional<StaffModel> attached = std::nullopt, QWidget* parent = nullptr);
    ~StaffDetailScreen() override;

    std::optional<StaffModel> member() const;
    int year() const { return m_year; }
    int month() const { return m_month; }
    QString monthKey() const { return StaffPayrollCalculator::formatMonthKey(m_year, m_month); }
    const QHash<QString, QString>& monthAttendance() const { return m_monthAttendance; }
    StaffMonthlySummary summary() const;
    // The history as shown: the month's or every month's payments of the member, of the type.
    QList<StaffPaymentModel> historyShown() const;

    void changeMonth(int step);
    void setShowAllMonths(bool all);
    // "all", "salary", "advance", "bonus" or "deduction".
    void setHistoryType(const QString& type);

    QCoro::Task<> loadMonthAttendance();
    // The day's mark at once, then stored; kClearAttendance clears it.
    QCoro::Task<bool> updateDayStatus(QDate date, QString choice);
    // Asks first; leaves the page only once the member is deleted, else says why and stays.
    QCoro::Task<bool> confirmDeleteStaff();
    QCoro::Task<bool> deletePayment(QString paymentId);
    QCoro::Task<> exportStaffPdf(bool print);

private:
    QCoro::Task<QString> businessId();
    QCoro::Task<> markDay(QDate date);
    QCoro::Task<> openPayment(QString type);
    // The parts of the page a change touches; a change of member, month or theme touches all.
    enum Part { monthPart = 1, payrollPart = 2, attendancePart = 4, historyPart = 8, allParts = 15 };
    void rebuild(int parts = allParts);
    void showNotFound();
    void showMember(const StaffModel& member, int parts);
    void leave();

    QString m_id;
    std::optional<StaffModel> m_attached;
    int m_year;
    int m_month;
    QHash<QString, QString> m_monthAttendance;
    bool m_isLoadingMonth = false;
    bool m_showAllMonths = false;
    QString m_historyType = QStringLiteral("all");
    // The newest month load; an older one's answer is dropped.
    int m_loadTicket = 0;
    bool m_deleting = false;

    DesktopLayoutScaffold* m_frame = nullptr;
    AppBar* m_bar = nullptr;
    QWidget* m_actions = nullptr;
    QVBoxLayout* m_column = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    struct Cards {
        QPointer<QWidget> month;
        QPointer<QWidget> payroll;
        QPointer<QWidget> attendance;
        QPointer<QWidget> history;
    } m_cards;
};

// Makes "StaffDetailScreen" a page of the router.
void registerStaffDetailPage();

} // namespace tv
