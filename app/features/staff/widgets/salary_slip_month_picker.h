#pragma once
// The month picker of the salary slip generator: a year with its arrows over the twelve months,
// from January 2020 to January 2100.
#include "core/widgets/app_dialog.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>

#include <optional>

class QLabel;
class QToolButton;

namespace tv {

class KitButton;

class SlipMonthPicker : public AppDialog {
    Q_OBJECT
public:
    static constexpr int kFirstYear = 2020;
    static constexpr int kLastYear = 2100;

    SlipMonthPicker(const QDate& current, QWidget* parent = nullptr);
    // The first day of the chosen month, once one is tapped.
    std::optional<QDate> chosen() const { return m_chosen; }
    int shownYear() const { return m_year; }

private:
    void showYear(int year);

    int m_year;
    QDate m_current;
    std::optional<QDate> m_chosen;
    QLabel* m_yearLabel = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_next = nullptr;
    QList<KitButton*> m_months;
};

// Completes when the picker closes: the month tapped, or none when it was dismissed.
QCoro::Task<std::optional<QDate>> pickSlipMonth(QWidget* context, QDate current);

} // namespace tv
