/*
 * Lets the user pick a payroll month in a dialog that shows one year at a time. The constructor
 * builds the arrows and the twelve month buttons once, and showYear() then updates those same
 * widgets for another year. A tap on a month stores its first day and accepts the dialog, after
 * which the waiting pickSlipMonth() reads the choice and returns it.
 */
#include "salary_slip_month_picker.h"

#include "core/widgets/buttons.h"
#include "features/staff/widgets/salary_slip_cards.h"
#include "l10n/translate.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace tv {

// The clamp moves only the year on show, while m_current keeps the date as given: for May 2018 the
// dialog opens on 2020 with no month filled.
SlipMonthPicker::SlipMonthPicker(const QDate& current, QWidget* parent)
    : AppDialog(translate(QStringLiteral("Select Payroll Month")), parent),
      m_year(std::clamp(current.year(), kFirstYear, kLastYear)),
      m_current(current)
{
    setObjectName(QStringLiteral("slipMonthPicker"));
    setAlwaysDark(true);
    auto* years = new QHBoxLayout;
    m_back = slipArrowButton(IconKind::chevronLeft, translate(QStringLiteral("Previous year")), "slipMonthPickerPreviousYear", this);
    m_next = slipArrowButton(IconKind::chevronRight, translate(QStringLiteral("Next year")), "slipMonthPickerNextYear", this);
    m_yearLabel = new QLabel(this);
    m_yearLabel->setObjectName(QStringLiteral("slipMonthPickerYear"));
    m_yearLabel->setAlignment(Qt::AlignCenter);
    m_yearLabel->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700;"));
    years->addWidget(m_back);
    years->addWidget(m_yearLabel, 1);
    years->addWidget(m_next);
    contentLayout()->addLayout(years);
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (int m = 1; m <= 12; ++m) {
        auto* b = new KitButton(english.monthName(m, QLocale::ShortFormat), ButtonKind::outlined, this);
        b->setObjectName(QStringLiteral("slipMonthPickerMonth%1").arg(m));
        b->setMinimumHeight(40);
        connect(b, &QPushButton::clicked, this, [this, m] {
            // Must be set before accept(), since closing emits finished and pickSlipMonth() reads
            // chosen() after that.
            m_chosen = QDate(m_year, m, 1);
            accept();
        });
        // Three months to a row: May (5) lands in row 1, column 1, both counted from zero.
        grid->addWidget(b, (m - 1) / 3, (m - 1) % 3);
        m_months.append(b);
    }
    contentLayout()->addLayout(grid);
    connect(m_back, &QToolButton::clicked, this, [this] { showYear(m_year - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showYear(m_year + 1); });
    KitButton* cancel = addAction(translate(QStringLiteral("Cancel")));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last because showYear() uses the year label, both arrows and all twelve entries of
    // m_months.
    showYear(m_year);
}

void SlipMonthPicker::showYear(int year)
{
    m_year = std::clamp(year, kFirstYear, kLastYear);
    m_yearLabel->setText(QString::number(m_year));
    m_back->setEnabled(m_year > kFirstYear);
    m_next->setEnabled(m_year < kLastYear);
    for (int m = 1; m <= 12; ++m) {
        // January 2100 is the last month offered.
        m_months[m - 1]->setEnabled(m_year < kLastYear || m == 1);
        m_months[m - 1]->setKind(m_year == m_current.year() && m == m_current.month() ? ButtonKind::filled : ButtonKind::outlined);
    }
}

QCoro::Task<std::optional<QDate>> pickSlipMonth(QWidget* context, QDate current)
{
    QPointer<SlipMonthPicker> picker = new SlipMonthPicker(current, context ? context->window() : nullptr);
    // The wait is set up before open(), so the close cannot come first and be missed.
    auto closed = qCoro(picker.data(), &QDialog::finished);
    picker->open();
    co_await std::move(closed);
    // The picker can be destroyed with its parent window while this waits; the QPointer is then
    // null.
    if (!picker)
        co_return std::nullopt;
    const std::optional<QDate> chosen = picker->chosen();
    // Deleted later, not at once, because this may still be running inside the picker's own
    // finished signal.
    picker->deleteLater();
    co_return chosen;
}

} // namespace tv

#include "moc_salary_slip_month_picker.cpp"
