#pragma once
// The bar above every tab of the staff book: the shown month with its chevrons, the search, and
// on the team and grid tabs the two whole-team buttons of the marking date.
#include <QtCore/QDate>
#include <QtWidgets/QFrame>

class QLabel;
class QLineEdit;
class QToolButton;

namespace tv {

class KitButton;
class Spinner;

class StaffBookMonthBar : public QFrame {
    Q_OBJECT
public:
    explicit StaffBookMonthBar(QWidget* parent = nullptr);

    void showMonth(int year, int month, bool loading);
    void showMarkingDate(const QDate& date);
    void setDateControlsVisible(bool visible);

    QLineEdit* searchField() const { return m_search; }
    QLabel* monthLabel() const { return m_month; }
    KitButton* presentButton() const { return m_present; }
    KitButton* clearDayButton() const { return m_clearDay; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    Spinner* spinner() const { return m_spinner; }

signals:
    void monthStepped(int delta);
    // The search text trimmed and lower-cased.
    void searchChanged(const QString& query);
    void markAllRequested();
    void clearDayRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QToolButton* m_previous;
    QToolButton* m_next;
    QLabel* m_caption;
    QLabel* m_month;
    Spinner* m_spinner;
    QLineEdit* m_search;
    KitButton* m_present;
    KitButton* m_clearDay;
};

} // namespace tv
