/*
 * Shows the date range and sort order of a statement query and hands back a changed query. Each
 * control writes to the working copy, while the answer stays empty until apply or reset fills it
 * and accepts the dialog. showBankFilterSheet opens the sheet, waits for it to finish, copies the
 * answer out and disposes of the sheet. An empty result therefore means that the caller's query
 * should stay as it is, which differs from a reset.
 */
#include "bank_filter_sheet.h"

#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "l10n/translate.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace tv {

using bank_rows::StatementSort;

namespace {

// The order of the choices in the combo box. The entries are matched by value and not by position,
// so they can be reordered here without touching the selection code.
constexpr StatementSort kSorts[] = {StatementSort::newest, StatementSort::oldest, StatementSort::highest, StatementSort::lowest};

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(translate(text), parent);
    label->setProperty("tvText", "titleSmall");
    return label;
}

} // namespace

// Newest leaves the switch and shares the final return, so a value outside the listed cases also
// gets the newest-first label. Without a default case, the compiler can still warn when a new sort
// is not handled.
QString bankSortLabel(StatementSort sort)
{
    switch (sort) {
    case StatementSort::oldest: return translate(QStringLiteral("Date: Oldest First"));
    case StatementSort::highest: return translate(QStringLiteral("Amount: Highest to Lowest"));
    case StatementSort::lowest: return translate(QStringLiteral("Amount: Lowest to Highest"));
    case StatementSort::newest: break;
    }
    return translate(QStringLiteral("Date: Newest First"));
}

BankFilterSheet::BankFilterSheet(bank_rows::StatementQuery working, QWidget* parent) : BottomSheet(parent), m_working(std::move(working))
{
    setObjectName("bankFilterSheet");
    QVBoxLayout* content = contentLayout();
    content->setSpacing(12);
    auto* title = new QLabel(translate(QStringLiteral("Filter & Sort")), panel());
    title->setObjectName("bankFilterTitle");
    title->setProperty("tvText", "title");
    content->addWidget(title);
    content->addWidget(heading(QStringLiteral("Date Range"), panel()));
    auto* dates = new QHBoxLayout;
    dates->setSpacing(10);
    m_from = new KitButton(QString(), ButtonKind::outlined, IconKind::calendar, panel());
    m_from->setObjectName("bankFilterFrom");
    m_to = new KitButton(QString(), ButtonKind::outlined, IconKind::calendar, panel());
    m_to->setObjectName("bankFilterTo");
    for (KitButton* b : {m_from, m_to}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        dates->addWidget(b, 1);
    }
    connect(m_from, &QPushButton::clicked, this, [this] { startDetached(pickDay(true)); });
    connect(m_to, &QPushButton::clicked, this, [this] { startDetached(pickDay(false)); });
    content->addLayout(dates);
    content->addWidget(heading(QStringLiteral("Sort By"), panel()));
    m_sort = new QComboBox(panel());
    m_sort->setObjectName("bankFilterSort");
    m_sort->setAccessibleName(translate(QStringLiteral("Sort By")));
    m_sort->setMinimumHeight(40);
    // Each item carries its enum value as an int; the lookup below and the handler after it both
    // convert through that number.
    for (StatementSort s : kSorts)
        m_sort->addItem(bankSortLabel(s), int(s));
    m_sort->setCurrentIndex(m_sort->findData(int(m_working.sort)));
    // The activated signal comes from a user's choice only, so setting the index in code does not
    // write to the working copy.
    connect(m_sort, &QComboBox::activated, this, [this](int index) { m_working.sort = StatementSort(m_sort->itemData(index).toInt()); });
    content->addWidget(m_sort);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    auto* resetButton = new KitButton(translate(QStringLiteral("Reset")), ButtonKind::danger, panel());
    resetButton->setObjectName("bankFilterReset");
    auto* applyButton = new KitButton(translate(QStringLiteral("Apply Filters")), ButtonKind::filled, panel());
    applyButton->setObjectName("bankFilterApply");
    for (KitButton* b : {resetButton, applyButton}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        actions->addWidget(b, 1);
    }
    connect(resetButton, &QPushButton::clicked, this, &BankFilterSheet::reset);
    connect(applyButton, &QPushButton::clicked, this, &BankFilterSheet::apply);
    content->addLayout(actions);
    showDates();
}

// Must run after each change of a day, since the buttons hold plain text. The date is written in
// English whatever the app's language: 5 March 2024 gives "05 Mar 2024". An end that is not set
// shows its translated prompt.
void BankFilterSheet::showDates()
{
    const auto dayText = [](const std::optional<QDate>& day, const QString& none) {
        return day ? QLocale(QLocale::English).toString(*day, QStringLiteral("dd MMM yyyy")) : translate(none);
    };
    m_from->setText(dayText(m_working.from, QStringLiteral("From Date")));
    m_to->setText(dayText(m_working.to, QStringLiteral("To Date")));
}

void BankFilterSheet::pick(bool from, const QDate& day)
{
    (from ? m_working.from : m_working.to) = day;
    showDates();
}

// The answer is stored before accept, because accept emits the finished signal that
// showBankFilterSheet waits for and the answer is read after it.
void BankFilterSheet::apply()
{
    m_answer = m_working;
    accept();
}

// Starts from the working copy so that the query's other fields survive; only the two days and the
// sort go back to their defaults. It closes the sheet at once, without a separate apply.
void BankFilterSheet::reset()
{
    bank_rows::StatementQuery cleared = m_working;
    cleared.from.reset();
    cleared.to.reset();
    cleared.sort = StatementSort::newest;
    m_answer = cleared;
    accept();
}

// The flag is kept across the wait, so the picked day lands on the end whose button was clicked.
QCoro::Task<> BankFilterSheet::pickDay(bool from)
{
    QPointer<BankFilterSheet> self(this);
    // The calendar starts on the day already chosen for this end, or on today when there is none.
    const QDate initial = (from ? m_working.from : m_working.to).value_or(QDate::currentDate());
    // The dialog is a child of the sheet and goes with it if the sheet is destroyed, so it is held
    // by a guarded pointer.
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Select date")), this);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    KitButton* ok = dialog->addAction(translate(QStringLiteral("OK")), ButtonKind::filled);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QCoro::Task<std::optional<QDate>> picking = pickDayIn(dialog, QStringLiteral("bankFilterCalendar"), initial, QDate(2000, 1, 1), QDate(2100, 1, 1));
    const std::optional<QDate> picked = co_await picking;
    // A cancelled pick leaves the earlier day in place.
    if (self && picked)
        self->pick(from, *picked);
}

QCoro::Task<std::optional<bank_rows::StatementQuery>> showBankFilterSheet(QWidget* context, bank_rows::StatementQuery current)
{
    QPointer sheet = new BankFilterSheet(std::move(current), context);
    sheet->open();
    co_await qCoro(sheet.data(), &QDialog::finished);
    // The sheet belongs to the context widget and can be destroyed with it during the wait; that
    // counts as no answer.
    if (!sheet)
        co_return std::nullopt;
    // This is a copy, since answer() returns a reference into the sheet. Accepting only hides the
    // dialog, so the deletion has to be asked for here.
    const std::optional<bank_rows::StatementQuery> answer = sheet->answer();
    sheet->deleteLater();
    co_return answer;
}

} // namespace tv

#include "moc_bank_filter_sheet.cpp"
