/*
 * Loads one staff member's payroll for a month, lets the amounts be adjusted with the net payable
 * recalculated while typing, and saves the result as a slip. load() gathers the stored data and
 * fills five text members; rebuild() creates the whole body from them, and each field writes its
 * typing back to its own text. figures() joins the loaded counts with those texts for both the
 * summary and the save. m_loadSerial lets a newer load overrule an older one, and m_saving keeps
 * the month fixed during a save. Waits may outlast the page or the context, so both are tested
 * afterwards.
 */
#include "salary_slip_generator_screen.h"

#include "core/app_context.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "features/business/state/business_notifier.h"
#include "features/staff/services/salary_slip_amounts.h"
#include "features/staff/services/salary_slip_ledger.h"
#include "features/staff/services/salary_slip_storage.h"
#include "features/staff/services/staff_storage.h"
#include "features/staff/state/staff_notifier.h"
#include "features/staff/widgets/salary_slip_cards.h"
#include "features/staff/widgets/salary_slip_month_picker.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUuid>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

using namespace salary_slip_palette;

namespace {

// Gives none for text that is no amount and leaves the fallback to the caller. A minus sign is let
// through, since the previous balance may be below zero.
std::optional<Money> parsed(const QString& text)
{
    return Money::fromText(text.trimmed());
}

// Converted to local time before the date is taken, so around midnight at a month's end the page
// opens on the user's month and not on that of another time zone.
QDate today()
{
    return Clock::instance().now().toLocalTime().date();
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 700; color: %1; background: transparent;").arg(kMuted.name()));
    return l;
}

// The same key is used to read payments, to look up slips and to store a slip, so the three must
// go on sharing this function.
QString monthKey(const QDate& d)
{
    return StaffPayrollCalculator::formatMonthKey(d.year(), d.month());
}

} // namespace

// m_month starts as today and not as the first of the month, which showMonth() sets later. The
// loading code uses just its year and month, so the day makes no difference there.
SalarySlipGeneratorScreen::SalarySlipGeneratorScreen(StaffModel staff, QWidget* parent)
    : QWidget(parent), m_staff(std::move(staff)), m_month(today())
{
    setObjectName(QStringLiteral("salarySlipGeneratorScreen"));
    setProperty("tvRole", "page");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#salarySlipGeneratorScreen { background: %1; }").arg(kPage.name()));
    // A first value for the field until load() replaces it with the month's own figure.
    if (m_staff.salary && m_staff.salary->isPositive())
        m_salaryText = slipFieldText(*m_staff.salary);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto* bar = new AppBar(translate(QStringLiteral("Generate Salary Slip")), this);
    bar->setObjectName(QStringLiteral("salarySlipGeneratorAppBar"));
    connect(bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
    m_column->addWidget(bar);
    rebuild();
    // Deferred to the event loop, so the constructor has finished before the coroutine starts.
    // With the page as the timer's context, a page deleted before then is not loaded.
    QTimer::singleShot(0, this, [this] { startDetached(load()); });
}

// Takes the id already held in the business state and asks the service only when that is missing
// or empty.
QCoro::Task<QString> SalarySlipGeneratorScreen::businessId()
{
    const std::optional<QString> active = businessProvider().state().activeBusinessId;
    if (active && !active->isEmpty())
        co_return *active;
    QCoro::Task<QString> asking = AppContext::current().service<BusinessService>().getActiveBusinessId();
    const QString id = co_await std::move(asking);
    co_return id;
}

// Collects the month's inputs one after the other, because what is found decides what else is
// read. Nothing but the loading state is changed on the page until all of them are there, so a
// failed or overtaken load leaves no mixture of two months.
QCoro::Task<> SalarySlipGeneratorScreen::load()
{
    QPointer<SalarySlipGeneratorScreen> self(this);
    // Each load remembers its own number. If March's load holds 4 and April's then starts with 5,
    // March's results find 4 against 5 and are dropped, whichever finishes first.
    const int serial = ++m_loadSerial;
    m_loading = true;
    // Replaces the form with the spinner, so nothing can be typed into fields that are about to be
    // filled anew.
    rebuild();
    bool failed = false;
    try {
        AppContext& context = AppContext::current();
        const ContextAlive alive = ContextAlive::of(context);
        // Month and member are copied, so the requests after the waits all concern the same month
        // even if m_month changes, and they need nothing from a page that may be gone.
        const QDate month = m_month;
        const StaffModel staff = m_staff;
        QCoro::Task<QString> asking = businessId();
        const QString business = co_await std::move(asking);
        // Repeated after the waits: when the context has closed, the load leaves by exception
        // before it uses the context reference again.
        alive.check();
        QCoro::Task<StaffMonthMarks> marking =
            StaffStorage::instance().getAttendanceMapForStaffMonth(business, staff.id, month.year(), month.month());
        const StaffMonthMarks marks = co_await std::move(marking);
        alive.check();
        QCoro::Task<QList<StaffPaymentModel>> paying = StaffStorage::instance().getStaffPayments(business, staff.id, monthKey(month));
        const QList<StaffPaymentModel> payments = co_await std::move(paying);
        alive.check();
        SalarySlipInputs in;
        in.staff = staff;
        in.year = month.year();
        in.month = month.month();
        in.summary = StaffPayrollCalculator::calculateMonthlySummary(staff, month.year(), month.month(), marks, payments);
        in.monthPaymentCount = int(payments.size());
        // A slip that cannot be read counts as none.
        try {
            QCoro::Task<std::optional<SalarySlipModel>> saved = SalarySlipStorage::instance().getSlip(business, staff.id, monthKey(month));
            in.savedSlip = co_await std::move(saved);
            alive.check();
        } catch (const std::exception& e) {
            // The exception of a closed context arrives in this same handler. It must go on to the
            // outer one and not pass for an unreadable slip.
            if (alive.gone())
                throw;
            notice(QStringLiteral("SalarySlipGenerator saved slip lookup: "), QString::fromUtf8(e.what()));
        }
        // The ledger and the previous month's slip are read just for a month without a saved slip.
        if (!in.savedSlip) {
            // The ledger is consulted when the month has no recorded payment at all. This read has
            // no handler of its own, so its failure fails the whole load, unlike the two slip
            // lookups.
            if (payments.isEmpty()) {
                QCoro::Task<QList<SlipLedgerEntry>> reading = readSlipLedgerExpenses(context, business, month.year(), month.month());
                in.ledgerEntries = co_await std::move(reading);
                alive.check();
            }
            try {
                // addMonths() shortens the day where needed: from 31 March it gives 28 or 29
                // February, so the key is still the month before. A failed lookup is logged and
                // the load goes on without that slip.
                QCoro::Task<std::optional<SalarySlipModel>> previous =
                    SalarySlipStorage::instance().getSlip(business, staff.id, monthKey(month.addMonths(-1)));
                in.previousSlip = co_await std::move(previous);
                alive.check();
            } catch (const std::exception& e) {
                if (alive.gone())
                    throw;
                notice(QStringLiteral("SalarySlipGenerator previous slip lookup: "), QString::fromUtf8(e.what()));
            }
        }
        // The page is tested first, since m_loadSerial is one of its members. Below this point the
        // results are written to the page.
        if (!self || serial != m_loadSerial)
            co_return;
        const SalarySlipFigures f = salarySlipFigures(in);
        // A saved slip leaves the count of the last load that found payments.
        const int detected = f.fromSavedSlip ? m_loaded.autoDetected : f.autoDetected;
        m_loaded = f;
        m_loaded.autoDetected = detected;
        // From here the texts are the amounts that count: the fields show them and figures() reads
        // them back.
        m_salaryText = slipFieldText(f.salary);
        m_bonusText = slipFieldText(f.bonus);
        m_deductionsText = slipFieldText(f.deductions);
        m_paymentText = slipFieldText(f.paymentMade);
        m_previousText = slipFieldText(f.previousBalance);
    } catch (const std::exception& e) {
        // A closed context leaves nothing to show.
        if (!self || !AppContext::hasCurrent())
            co_return;
        notice(QStringLiteral("SalarySlipGenerator load error: "), QString::fromUtf8(e.what()));
        // Only noted here. The reset waits until after the serial test below, so the failure of an
        // overtaken load cannot wipe the figures of a newer month.
        failed = true;
    }
    // A load that failed comes here without passing the test inside the try block. An overtaken
    // one returns with m_loading still set, and the spinner stays for the newer load to remove.
    if (!self || serial != m_loadSerial)
        co_return;
    m_loadFailed = failed;
    if (failed) {
        // The previous month's figures (and its badge) must not stand under this month's name.
        m_loaded = SalarySlipFigures{};
        m_salaryText.clear();
        m_bonusText = m_deductionsText = m_paymentText = m_previousText = QStringLiteral("0");
    }
    m_loading = false;
    rebuild();
    if (failed)
        SnackBar::show(this, translate(QStringLiteral("The month could not be loaded. Choose the month again to retry.")), SnackKind::error);
}

// addMonths() carries the year: January 2026 leads to December 2025.
void SalarySlipGeneratorScreen::previousMonth()
{
    showMonth(QDate(m_month.year(), m_month.month(), 1).addMonths(-1));
}

void SalarySlipGeneratorScreen::nextMonth()
{
    showMonth(QDate(m_month.year(), m_month.month(), 1).addMonths(1));
}

void SalarySlipGeneratorScreen::showMonth(const QDate& anyDay)
{
    // A save in progress finishes on the month it read; the month choice waits for it.
    if (m_saving)
        return;
    // Any day stands for its month, so 17 May becomes 1 May. It must be set before load(), which
    // takes its month from here.
    m_month = QDate(anyDay.year(), anyDay.month(), 1);
    startDetached(load());
}

QCoro::Task<> SalarySlipGeneratorScreen::pickMonth()
{
    QPointer<SalarySlipGeneratorScreen> self(this);
    QCoro::Task<std::optional<QDate>> picking = pickSlipMonth(this, m_month);
    const std::optional<QDate> chosen = co_await std::move(picking);
    // No choice keeps the month shown. showMonth() tests m_saving again, which matters if a save
    // began while the picker was open.
    if (self && chosen)
        showMonth(*chosen);
}

// Starts from the loaded figures, so the attendance counts stay as loaded, and replaces the five
// amounts with what the fields say now. The summary and the save both use it, so the slip is made
// from the amounts on screen when the save began.
SalarySlipFigures SalarySlipGeneratorScreen::figures() const
{
    SalarySlipFigures f = m_loaded;
    // An empty salary falls back to what the field held for the month; any other unreadable amount is 0.
    f.salary = readSlipSalaryField(m_salaryText, m_staff, m_loaded.salary).salary;
    f.bonus = parsed(m_bonusText).value_or(Money{});
    f.deductions = parsed(m_deductionsText).value_or(Money{});
    f.paymentMade = parsed(m_paymentText).value_or(Money{});
    f.previousBalance = parsed(m_previousText).value_or(Money{});
    return f;
}

// Discards the body and builds either the spinner or the form. What was typed survives because it
// lives in the text members and not in the fields. The app bar is outside the body and stays.
void SalarySlipGeneratorScreen::rebuild()
{
    if (m_body) {
        m_column->removeWidget(m_body);
        // Out of the page at once (a click inside it may still be running): only the new body is found.
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
        m_body = nullptr;
    }
    // The old widgets are deleted later, so their pointers are cleared now; otherwise a summary
    // refresh or a save could still write to the discarded form.
    m_salary = m_bonus = m_deductions = m_payment = m_previous = nullptr;
    m_baseRow = m_bonusRow = m_deductionsRow = m_earnedRow = m_paidRow = m_previousRow = m_dueRow = nullptr;
    m_save = nullptr;
    m_previousMonthButton = m_nextMonthButton = nullptr;
    m_monthButton = nullptr;
    // Returns before any field or row exists. Their pointers stay null while loading, which
    // refreshSummary() and enableMonthChoice() allow for.
    if (m_loading) {
        auto* holder = new QWidget(this);
        holder->setObjectName(QStringLiteral("salarySlipGeneratorLoading"));
        auto* centre = new QVBoxLayout(holder);
        centre->addStretch(1);
        centre->addWidget(new Spinner(32, holder), 0, Qt::AlignCenter);
        centre->addStretch(1);
        m_body = holder;
        m_column->addWidget(m_body, 1);
        return;
    }
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("salarySlipGeneratorContent"));
    content->setStyleSheet(QStringLiteral("QWidget#salarySlipGeneratorContent { background: %1; }").arg(kPage.name()));
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);

    // The member.
    QFrame* member = slipCard("salarySlipMemberCard", content);
    auto* memberRow = new QHBoxLayout(member);
    memberRow->setContentsMargins(14, 12, 14, 12);
    memberRow->setSpacing(12);
    const QString name = m_staff.name.trimmed();
    // The first letter of the trimmed name stands in for a picture: " ali" gives "A", a blank name
    // gives "S".
    auto* avatar = new QLabel(name.isEmpty() ? QStringLiteral("S") : name.left(1).toUpper(), member);
    // The radius of 23 in the style below is half of this side and makes the square a circle;
    // change them together.
    avatar->setFixedSize(46, 46);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setStyleSheet(QStringLiteral("background: #5F5AF6; color: white; font-size: 20px; font-weight: 700; border-radius: 23px; border: none;"));
    memberRow->addWidget(avatar);
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    auto* nameLabel = new QLabel(m_staff.name, member);
    nameLabel->setObjectName(QStringLiteral("salarySlipMemberName"));
    nameLabel->setWordWrap(true);
    // Wrapped text follows its own direction: an English name in an Urdu page goes to the reading side.
    nameLabel->setAlignment(Qt::AlignAbsolute | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    nameLabel->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700; color: white; background: transparent; border: none;"));
    const QString role = m_staff.designation ? *m_staff.designation : m_staff.role;
    // Reads, for example, "Cashier · Monthly (8.0 hrs)" in English.
    auto* terms = new QLabel(role + QStringLiteral(" \u00B7 ") + translate(m_staff.salaryType) + u' ' +
                                 translate(QStringLiteral("(%1 hrs)")).arg(QString::number(m_staff.workingHours, 'f', 1)),
                             member);
    terms->setObjectName(QStringLiteral("salarySlipMemberTerms"));
    terms->setWordWrap(true);
    terms->setAlignment(nameLabel->alignment());
    terms->setStyleSheet(QStringLiteral("font-size: 12px; color: %1; background: transparent; border: none;").arg(kMuted.name()));
    who->addWidget(nameLabel);
    who->addWidget(terms);
    memberRow->addLayout(who, 1);
    if (m_loaded.fromSavedSlip) {
        auto* saved = new QLabel(QStringLiteral("\u2713 ") + translate(QStringLiteral("SAVED")), member);
        saved->setObjectName(QStringLiteral("salarySlipSavedBadge"));
        saved->setStyleSheet(QStringLiteral("background: rgba(16,185,129,0.18); color: %1; font-size: 11px; font-weight: 700; "
                                            "border-radius: 8px; padding: 3px 8px; border: none;").arg(kGreen.name()));
        memberRow->addWidget(saved, 0, Qt::AlignTop);
    }
    rows->addWidget(member);

    // The month.
    auto* monthHead = new QHBoxLayout;
    monthHead->setSpacing(12);
    monthHead->addWidget(caption(translate(QStringLiteral("Payroll Month")), content), 1);
    if (m_loaded.autoDetected > 0) {
        auto* detected = new QLabel(translate(QStringLiteral("%1 payment(s) auto-detected")).arg(m_loaded.autoDetected), content);
        detected->setObjectName(QStringLiteral("salarySlipAutoDetected"));
        detected->setWordWrap(true);
        detected->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        detected->setStyleSheet(QStringLiteral("font-size: 12px; color: %1; background: transparent;").arg(kAmber.name()));
        monthHead->addWidget(detected, 1);
    }
    rows->addLayout(monthHead);
    QFrame* monthBar = slipCard("salarySlipMonthBar", content);
    auto* monthRow = new QHBoxLayout(monthBar);
    monthRow->setContentsMargins(6, 4, 6, 4);
    QToolButton* back = slipArrowButton(IconKind::chevronLeft, translate(QStringLiteral("Previous month")), "salarySlipPreviousMonth", monthBar);
    QToolButton* next = slipArrowButton(IconKind::chevronRight, translate(QStringLiteral("Next month")), "salarySlipNextMonth", monthBar);
    // The month's name is in English whatever the language of the page, for example "March 2026".
    auto* monthButton = new KitButton(QLocale(QLocale::English, QLocale::UnitedStates).toString(m_month, QStringLiteral("MMMM yyyy")),
                                      ButtonKind::text, IconKind::calendar, monthBar);
    monthButton->setObjectName(QStringLiteral("salarySlipMonth"));
    monthButton->setStyleSheet(QStringLiteral("color: white; font-size: 15px; font-weight: 700;"));
    monthRow->addWidget(back);
    monthRow->addWidget(monthButton, 1);
    monthRow->addWidget(next);
    connect(back, &QToolButton::clicked, this, &SalarySlipGeneratorScreen::previousMonth);
    connect(next, &QToolButton::clicked, this, &SalarySlipGeneratorScreen::nextMonth);
    connect(monthButton, &QPushButton::clicked, this, [this] { startDetached(pickMonth()); });
    m_previousMonthButton = back;
    m_nextMonthButton = next;
    m_monthButton = monthButton;
    // The buttons are new and start enabled, so the saving state has to be applied to them again.
    enableMonthChoice(!m_saving);
    rows->addWidget(monthBar);
    if (m_loadFailed) {
        auto* failedNote = caption(translate(QStringLiteral("The month could not be loaded. Choose the month again to retry.")), content);
        failedNote->setObjectName(QStringLiteral("salarySlipLoadFailed"));
        failedNote->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 700; color: %1; background: transparent;").arg(kRed.name()));
        rows->addWidget(failedNote);
    }

    // The month's counts; leave days are paid and not shown here.
    rows->addWidget(caption(translate(QStringLiteral("Attendance Summary (Auto-calculated)")), content));
    auto* stats = new QHBoxLayout;
    stats->setSpacing(8);
    stats->addWidget(slipStatCard(translate(QStringLiteral("Present")), m_loaded.present, kGreen, "salarySlipPresent", content), 1);
    stats->addWidget(slipStatCard(translate(QStringLiteral("Absent")), m_loaded.absent, kRed, "salarySlipAbsent", content), 1);
    stats->addWidget(slipStatCard(translate(QStringLiteral("Half-Day")), m_loaded.halfDays, kAmber, "salarySlipHalfDay", content), 1);
    stats->addWidget(slipStatCard(translate(QStringLiteral("Unmarked")), m_loaded.unmarked, kGrey, "salarySlipUnmarked", content), 1);
    rows->addLayout(stats);

    // The amounts.
    rows->addWidget(caption(translate(QStringLiteral("Salary & Payment Details")), content));
    // One row of the table below. It describes a card and says which member receives its line edit
    // and which text member it is bound to, so that the five fields share one loop.
    struct Input {
        IconKind icon;
        QColor colour;
        QString title;
        QString help;
        const char* name;
        QLineEdit** field;
        QString* text;
    };
    // The order here is the order on the page. Title and help of the salary depend on the member's
    // salary type, since that field does not hold the same thing for all types.
    const Input inputs[] = {
        {IconKind::wallet, kIndigo, slipSalaryTitle(m_staff.salaryType), slipSalaryHelp(m_staff.salaryType), "salarySlipSalary", &m_salary, &m_salaryText},
        {IconKind::add, kGreen, QStringLiteral("Bonus Added (Rs)"), QStringLiteral("Performance or festival bonus"), "salarySlipBonus", &m_bonus, &m_bonusText},
        {IconKind::remove, kRed, QStringLiteral("Deductions (Rs)"), QStringLiteral("Absence cut, penalties, loan repayment"), "salarySlipDeductions",
         &m_deductions, &m_deductionsText},
        {IconKind::payments, kBlue, QStringLiteral("Payment Made to Date (Rs)"), QStringLiteral("Salary paid & advances given in this month"),
         "salarySlipPayment", &m_payment, &m_paymentText},
        {IconKind::history, kAmber, QStringLiteral("Previous Month Balance (Rs)"),
         QStringLiteral("Balance carried from last month (below 0 when overpaid)"), "salarySlipPrevious", &m_previous, &m_previousText},
    };
    for (const Input& in : inputs) {
        rows->addWidget(slipInputCard(in.icon, in.colour, translate(in.title), translate(in.help), in.name, in.field, content));
        (*in.field)->setText(*in.text);
        // The lambda copies the pointer because the table ends with this function, while the text
        // it points to is a member and lives as long as the page.
        QString* text = in.text;
        // textEdited reports typing but not setText(), so filling the fields does not write back
        // to the texts.
        connect(*in.field, &QLineEdit::textEdited, this, [this, text](const QString& typed) {
            *text = typed;
            refreshSummary();
        });
    }

    // The calculation.
    QFrame* calc = slipCard("salarySlipCalculation", content);
    auto* calcRows = new QVBoxLayout(calc);
    calcRows->setContentsMargins(16, 14, 16, 14);
    calcRows->setSpacing(4);
    auto* calcTitle = new QLabel(translate(QStringLiteral("NET PAYABLE CALCULATION")), calc);
    calcTitle->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: 700; color: #A5B4FC; letter-spacing: 1px; background: transparent; border: none;"));
    calcRows->addWidget(calcTitle);
    // Draws a thin line. It is used twice, to set payments and previous balance apart from what
    // was earned above and what is due below.
    const auto rule = [calc, calcRows] {
        auto* line = new QFrame(calc);
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(kBorder.name()));
        calcRows->addWidget(line);
    };
    // The rows are created without amounts, which refreshSummary() fills in at the end. Their
    // signs make them readable downwards as a sum: 30000 salary, 2000 bonus and 500 deductions
    // lead to 31500 earned.
    m_baseRow = new SlipSummaryRow(translate(slipSalaryLine(m_staff.salaryType)), "salarySlipBaseRow", calc);
    m_bonusRow = new SlipSummaryRow(translate(QStringLiteral("+ Bonus Added")), "salarySlipBonusRow", calc);
    m_deductionsRow = new SlipSummaryRow(translate(QStringLiteral("- Deductions")), "salarySlipDeductionsRow", calc);
    m_earnedRow = new SlipSummaryRow(translate(QStringLiteral("= Total Net Earned")), "salarySlipEarnedRow", calc);
    m_paidRow = new SlipSummaryRow(translate(QStringLiteral("- Payments Made")), "salarySlipPaidRow", calc);
    m_previousRow = new SlipSummaryRow(translate(QStringLiteral("+ Previous Balance")), "salarySlipPreviousRow", calc);
    m_dueRow = new SlipSummaryRow(translate(QStringLiteral("Balance Due")), "salarySlipDueRow", calc);
    for (SlipSummaryRow* r : {m_baseRow, m_bonusRow, m_deductionsRow, m_earnedRow})
        calcRows->addWidget(r);
    rule();
    calcRows->addWidget(m_paidRow);
    calcRows->addWidget(m_previousRow);
    rule();
    calcRows->addWidget(m_dueRow);
    rows->addWidget(calc);

    // A button reads "&" as its shortcut mark: doubled, it shows as itself.
    m_save = new KitButton(translate(QStringLiteral("GENERATE & SAVE SLIP")).replace(u'&', QStringLiteral("&&")), ButtonKind::filled,
                           IconKind::receiptLong, content);
    m_save->setObjectName(QStringLiteral("salarySlipSave"));
    m_save->setMinimumHeight(50);
    // After a failed load the fields hold blanks and zeros, which must not be stored as a slip.
    // generateAndSave() tests the same flag, as it can be called without the button.
    m_save->setEnabled(!m_loadFailed);
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(generateAndSave()); });
    rows->addWidget(m_save);
    rows->addStretch(1);
    // Must follow the creation of all seven rows, since it writes to each of them.
    refreshSummary();

    m_body = scrollColumn(content, {.maxWidth = 720, .margins = {16, 16, 16, 24}});
    m_body->setObjectName(QStringLiteral("salarySlipGeneratorScroll"));
    // The selectors also reach the widgets inside the scroll area, so that they show the page's
    // colour and not a background of their own.
    m_body->setStyleSheet(QStringLiteral("QScrollArea#salarySlipGeneratorScroll, QScrollArea#salarySlipGeneratorScroll > QWidget > QWidget { background: %1; }")
                              .arg(kPage.name()));
    m_column->addWidget(m_body, 1);
}

// Updates the existing rows and does not rebuild the body, so the field being typed in keeps its
// focus and caret.
void SalarySlipGeneratorScreen::refreshSummary()
{
    // The first row stands for all of them: it is null while the spinner is shown.
    if (!m_baseRow)
        return;
    const SalarySlipFigures f = figures();
    const auto text = [](Money m) { return slipAmountText(m, true); };
    m_baseRow->setAmount(text(f.salary), kMuted, false);
    // A bonus of zero takes up no row; the deductions below are treated alike.
    m_bonusRow->setVisible(f.bonus.isPositive());
    m_bonusRow->setAmount(text(f.bonus), kGreen, false);
    m_deductionsRow->setVisible(f.deductions.isPositive());
    m_deductionsRow->setAmount(text(f.deductions), kRed, false);
    m_earnedRow->setAmount(text(f.totalEarned()), Qt::white, true);
    m_paidRow->setAmount(text(f.paymentMade), f.paymentMade.isPositive() ? kRed : kMuted, false);
    // Hidden at exactly zero and shown below zero too, because a carried-over overpayment such as
    // -500 changes what is due.
    m_previousRow->setVisible(!f.previousBalance.isZero());
    m_previousRow->setAmount(text(f.previousBalance), f.previousBalance.isPositive() ? kGreen : kMuted, false);
    const Money due = f.balanceDue();
    // Amber while something is still owed, green when the balance is zero or below.
    m_dueRow->setAmount(text(due), due.isPositive() ? QColor(0xFB, 0xBF, 0x24) : QColor(0x34, 0xD3, 0x99), true, 18);
}

// The three buttons are missing while the spinner is shown and are replaced by each rebuild of the
// form, hence the null test.
void SalarySlipGeneratorScreen::enableMonthChoice(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(m_previousMonthButton.data()), static_cast<QWidget*>(m_nextMonthButton.data()),
                       static_cast<QWidget*>(m_monthButton.data())})
        if (w)
            w->setEnabled(enabled);
}

// Updates the stored rate first where the salary changes it, then stores the slip, then opens the
// preview. The result tells whether the slip was stored: it is true even when the new rate was
// refused, and false when the save was turned away at the start or failed.
QCoro::Task<bool> SalarySlipGeneratorScreen::generateAndSave()
{
    // A second press during a save, or a call while the month is loading, ends here without a
    // message.
    if (m_saving || m_loading)
        co_return false;
    if (m_loadFailed) {
        SnackBar::show(this, translate(QStringLiteral("The month could not be loaded. Choose the month again to retry.")), SnackKind::error);
        co_return false;
    }
    // The salary alone stops the save when it is unreadable, since it may become the stored rate
    // below; the other amounts count as 0 in figures().
    if (readSlipSalaryField(m_salaryText, m_staff, m_loaded.salary).unreadable) {
        SnackBar::show(this, translate(QStringLiteral("Type the salary as a plain number, without commas (for example 31000)")), SnackKind::error);
        co_return false;
    }
    QPointer<SalarySlipGeneratorScreen> self(this);
    // Set before the first wait, so that a second press is turned away and showMonth() keeps the
    // month.
    m_saving = true;
    if (m_save)
        m_save->setBusy(true);
    enableMonthChoice(false);
    // Ends the saving state and hands its argument back, so a return can do both in one
    // expression. It tests the page before touching members, as the page may have closed during a
    // wait.
    const auto finish = [self, this](bool done) {
        if (!self)
            return done;
        m_saving = false;
        if (m_save)
            m_save->setBusy(false);
        enableMonthChoice(true);
        return done;
    };
    try {
        const ContextAlive alive = ContextAlive::of(AppContext::current());
        // Amounts, month and member are taken before the first wait. The fields stay open during
        // the save, and what is typed then does not reach this slip.
        const SalarySlipFigures f = figures();
        const QDate month = m_month;
        StaffModel staff = m_staff;
        QCoro::Task<QString> asking = businessId();
        const QString business = co_await std::move(asking);
        alive.check();
        // Only a Monthly member's field holds the rate; the other fields hold the month's pay.
        bool rateSaved = false;
        // None means that no rate was refused; an empty string means a refusal without a reason.
        // The message below depends on that difference.
        std::optional<QString> rateRefusal;
        if (slipChangesStoredRate(staff, f.salary)) {
            StaffNotifier& store = staffProvider();
            QCoro::Task<bool> updating = store.updateSalary(staff.id, f.salary);
            rateSaved = co_await std::move(updating);
            // Must come before lastError(), because the store belongs to the context. A refusal
            // does not stop the slip; its reason is kept for the message.
            alive.check();
            if (!rateSaved)
                rateRefusal = store.lastError().value_or(QString());
        }
        const SalarySlipModel slip =
            makeSalarySlip(f, staff, business, monthKey(month), QUuid::createUuid().toString(QUuid::WithoutBraces), Clock::instance().now());
        QCoro::Task<bool> saving = SalarySlipStorage::instance().saveSlip(business, slip);
        const bool saved = co_await std::move(saving);
        alive.check();
        // The page was closed during the wait but the slip's outcome is known, so it is returned
        // without a message or a preview.
        if (!self)
            co_return saved;
        if (!saved) {
            SnackBar::show(this, translate(QStringLiteral("Failed to save the salary slip")), SnackKind::error);
            co_return finish(false);
        }
        // Both copies take the new rate: m_staff, so that the next save compares with it, and
        // staff, which goes to the preview.
        if (rateSaved) {
            m_staff.salary = f.salary;
            staff.salary = f.salary;
        }
        if (rateRefusal) {
            // The slip is stored; the new rate is not, and the owner must know it.
            QString text = translate(QStringLiteral("Salary Slip saved, but the salary was not changed"));
            if (!rateRefusal->isEmpty())
                text += QStringLiteral(": ") + *rateRefusal;
            SnackBar::show(this, text, SnackKind::error);
        } else {
            SnackBar::show(this,
                           translate(rateSaved ? QStringLiteral("\u2713 Salary Slip and updated Salary saved permanently")
                                               : QStringLiteral("\u2713 Salary Slip saved permanently")),
                           SnackKind::success, std::chrono::seconds(2));
        }
        // The saving state ends before the preview opens, so the page is usable again when the
        // user comes back to it.
        finish(true);
        // The amounts come from the figures just saved and not from the fields as they stand now.
        // The key "paid" carries the number of half-days; the money paid is under "paymentMade".
        QVariantMap route{{QStringLiteral("staff"), QVariant::fromValue(staff)},
                          {QStringLiteral("month"), QDateTime(month, QTime(0, 0))},
                          {QStringLiteral("present"), f.present},
                          {QStringLiteral("absent"), f.absent},
                          {QStringLiteral("paid"), f.halfDays},
                          {QStringLiteral("unmarked"), f.unmarked},
                          {QStringLiteral("currentSalary"), f.salary.toDouble()},
                          {QStringLiteral("paymentMade"), f.paymentMade.toDouble()},
                          {QStringLiteral("previousBalance"), f.previousBalance.toDouble()},
                          {QStringLiteral("bonus"), f.bonus.toDouble()},
                          {QStringLiteral("deductions"), f.deductions.toDouble()}};
        // The generator stays below the preview; its badge follows at its next load.
        startDetached(routerProvider().push(QStringLiteral("/staff_book/salary_slip_preview"), route));
        co_return true;
    } catch (const std::exception& e) {
        // With the page or the context gone there is nobody to tell, so the failure is neither
        // logged nor shown.
        if (!self || !AppContext::hasCurrent())
            co_return false;
        notice(QStringLiteral("SalarySlipGenerator save error: "), QString::fromUtf8(e.what()));
        if (self)
            SnackBar::show(this, translate(QStringLiteral("Failed to save the salary slip")) + QStringLiteral(": ") + QString::fromUtf8(e.what()),
                           SnackKind::error);
    }
    // Reached just through the handler above, as the paths inside the try block return on their
    // own. The button is freed, and the texts are still there for another attempt.
    co_return finish(false);
}

// Registers the factory under the page's name; each call builds a new screen from the route's
// arguments.
void registerSalarySlipGeneratorPage()
{
    PageRegistry::instance().add(QStringLiteral("SalarySlipGeneratorScreen"), [](const QVariantMap& args) {
        // A missing "staff" argument gives a default-constructed member here, so the route has to
        // supply one.
        return new SalarySlipGeneratorScreen(args.value(QStringLiteral("staff")).value<StaffModel>());
    });
}

} // namespace tv

#include "moc_salary_slip_generator_screen.cpp"
