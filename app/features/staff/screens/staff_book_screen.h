#pragma once
// Staff, Attendance & Payroll at "/staff_book": one shown month and one marking date for three
// tabs. "Team & Payroll" has a card per member with the day's marks and the month's payroll,
// "Monthly Attendance" the month as a grid, "History & PDF" the payments and the month's sheet.
// The screen keeps only the month's marks as last read with its own writes laid over them; the
// members and payments are the stores', every figure the payroll calculator's.
#include "features/staff/models/staff_model.h"
#include "features/staff/models/staff_payment_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QLabel;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace tv {

class DesktopLayoutScaffold;
class ElidedLabel;
class KitButton;
class StaffBookGridTab;
class StaffBookHistoryTab;
class StaffBookMonthBar;
class StaffBookTeamTab;

class StaffBookScreen : public QWidget {
    Q_OBJECT
public:
    enum Tab { teamTab = 0, gridTab = 1, historyTab = 2 };

    explicit StaffBookScreen(QWidget* parent = nullptr);
    ~StaffBookScreen() override;

    // The members the search lets through: by name, phone, or the designation (the role for a
    // member without one), in the register's order.
    static QList<StaffModel> filteredStaff(const QList<StaffModel>& staff, const QString& query);

    int monthYear() const { return m_monthYear; }
    int monthNumber() const { return m_monthNumber; }
    QString monthKey() const;
    const QDate& selectedDate() const { return m_selectedDate; }
    const QHash<QString, QHash<QString, QString>>& monthAttendance() const { return m_monthAttendance; }
    const QString& searchQuery() const { return m_searchQuery; }
    bool isLoadingMonth() const { return m_isLoadingMonth; }
    const QString& historyType() const { return m_historyType; }
    // How many month reads this screen has started.
    int monthReads() const { return m_monthReads; }
    bool showAllMonths() const { return m_showAllMonths; }

    StaffBookMonthBar* monthBar() const { return m_monthBar; }
    QTabBar* tabBar() const { return m_tabs; }
    StaffBookTeamTab* teamPage() const { return m_team; }
    StaffBookGridTab* gridPage() const { return m_grid; }
    StaffBookHistoryTab* historyPage() const { return m_history; }
    KitButton* addButton() const { return m_add; }
    QToolButton* pdfButton() const { return m_pdf; }
    QToolButton* printButton() const { return m_print; }
    QToolButton* backButton() const { return m_back; }
    // "Unable to load staff: ..." when the register could not be read.
    QLabel* errorLabel() const { return m_error; }

    void changeMonth(int delta);
    // The date picker's answer: the marking date, and its month shown.
    void pickMarkingDate(const QDate& date);
    QCoro::Task<> loadMonthAttendance();
    // status: a mark, or the clear marker.
    QCoro::Task<> setAttendance(QString staffId, QDate date, QString status);
    QCoro::Task<> markAllForDate(QList<StaffModel> staff, QDate date);
    QCoro::Task<> clearAllForDate(QList<StaffModel> staff, QDate date);
    void openStaffDetail(const StaffModel& staff);
    QCoro::Task<> exportMonthlyPdf(QList<StaffModel> staff, QList<StaffPaymentModel> payments, bool print);

private:
    QWidget* buildAppBar();
    QWidget* scrollPage(QWidget* page);
    void connectTabs();
    QCoro::Task<QString> businessId();
    QList<StaffModel> allStaff() const;
    std::optional<StaffModel> member(const QString& staffId) const;

    // A month read on the next turn of the event loop, once for any number of notices before it;
    // held back while the screen writes many marks itself.
    void askMonthReload();
    void refresh();
    void refreshBar();
    void refreshTeam();
    void refreshGrid();
    void refreshHistory();
    void refreshCurrentTab();

    void tapChip(const QString& staffId, const QString& status);
    void tapGridDay(const QString& staffId, int day);
    void pay(const QString& staffId, const QString& type);
    void openSlip(const QString& staffId);
    void addStaff();
    void askMarkingDate();

    int m_monthYear = 0;
    int m_monthNumber = 0;
    QDate m_selectedDate;
    QHash<QString, QHash<QString, QString>> m_monthAttendance;
    bool m_isLoadingMonth = false;
    // Loads in flight; the spinner stops with the last.
    int m_loadsRunning = 0;
    // Each load's number: only the newest one's answer is shown.
    quint64 m_loadSerial = 0;
    int m_monthReads = 0;
    bool m_reloadQueued = false;
    // Writes of many marks running; a notice during them is answered once they end.
    int m_quietWrites = 0;
    bool m_reloadHeld = false;
    QString m_searchQuery;
    QString m_historyType = QStringLiteral("all");
    bool m_showAllMonths = false;
    // The tabs not shown are brought up to date when they are.
    bool m_stale[3] = {true, true, true};

    DesktopLayoutScaffold* m_frame = nullptr;
    QToolButton* m_back = nullptr;
    ElidedLabel* m_title = nullptr;
    QToolButton* m_pdf = nullptr;
    QToolButton* m_print = nullptr;
    QTabBar* m_tabs = nullptr;
    StaffBookMonthBar* m_monthBar = nullptr;
    QStackedWidget* m_pages = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_error = nullptr;
    StaffBookTeamTab* m_team = nullptr;
    StaffBookGridTab* m_grid = nullptr;
    StaffBookHistoryTab* m_history = nullptr;
    KitButton* m_add = nullptr;
};

void registerStaffBookPage();

} // namespace tv
