/*
 * Builds the cards of a member's detail page as free functions, each returning a widget owned by
 * the given parent. Nothing here holds state or updates a card later: texts, colours and chosen
 * chips are fixed from the arguments at build time, and clicks go out through std::function
 * callbacks. The caller reacts to a callback by changing its own data and building the card again.
 * Callbacks must not be empty, since they are called without a check. The small helpers at the top
 * give the cards their shared labels, chips and payment rows.
 */
#include "staff_detail_cards.h"

#include "core/utils/amount_text.h"
#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/spinner.h"
#include "features/staff/models/staff_payment_day.h"
#include "features/staff/widgets/staff_detail_calendar.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv::staff_detail {

namespace {

// Fixed accents that do not follow the theme. The values have no alpha byte; QColor ignores alpha
// in this constructor, so the colours are opaque.
const QColor kIndigo(0x5F5AF6);
const QColor kGreen(0x10B981);
const QColor kRed(0xEF4444);
const QColor kAmber(0xF59E0B);
const QColor kBlue(0x3B82F6);
const QColor kSky(0x0EA5E9);

// Wraps by default so that long translations fit; callers that need a single line switch wrapping
// off afterwards. Without a name the object name stays empty.
QLabel* label(const QString& text, const QString& style, QWidget* parent, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(style);
    l->setWordWrap(true);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

// A function rather than a constant, because the colour is read from the theme in force when the
// label is built.
QString caption()
{
    return QStringLiteral("font-size: 11px; font-weight: 700; color: %1;").arg(KitTheme::colors().bodyMedium.name());
}

// Adds no plus or minus of its own; the metric chips put theirs in front of the result.
QString money(const QString& symbol, Money amount)
{
    return amountGroupedText(symbol, amount);
}

// The name serves as object name and as style selector, so it has to be usable in both. The
// selector keeps the tint off the two labels inside.
QWidget* metricChip(const QString& title, const QString& value, const QColor& color, const char* name, QWidget* parent)
{
    auto* chip = new QWidget(parent);
    chip->setObjectName(QLatin1String(name));
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 8px; }").arg(QLatin1String(name), KitTheme::rgba(color, 0.10)));
    auto* rows = new QVBoxLayout(chip);
    rows->setContentsMargins(10, 6, 10, 6);
    rows->setSpacing(2);
    rows->addWidget(label(title, caption(), chip));
    // The value label is named after the chip, so "staffDetailCut" gets "staffDetailCutValue". The
    // joined bytes are a temporary, which is enough because label copies them into a QString
    // before the statement ends.
    rows->addWidget(label(value, QStringLiteral("font-size: 13px; font-weight: 700; color: %1;").arg(color.name()), chip,
                          (QByteArray(name) + "Value").constData()));
    return chip;
}

// The text and its faint background come from one colour, the background at 14 percent opacity.
// Wrapping is off so that a count stays on the line of its caption.
QWidget* statPill(const QString& text, const QColor& color, const char* name, QWidget* parent)
{
    QLabel* pill = label(text, QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 3px 10px; font-size: 12px;"
                                              " font-weight: 700;")
                                   .arg(KitTheme::rgba(color, 0.14), color.name()),
                         parent, name);
    pill->setWordWrap(false);
    return pill;
}

KitButton* actionButton(const QString& text, const QColor& color, const char* name, QWidget* parent)
{
    auto* b = new KitButton(text, ButtonKind::filled, parent);
    b->setObjectName(QLatin1String(name));
    // One arg call fills both places marked %1, so background and border get the same colour.
    b->setStyleSheet(QStringLiteral("background: %1; color: white; border-color: %1;").arg(color.name()));
    return b;
}

// Any type other than these three, "salary" included, gets indigo, so an unknown type looks like a
// salary payment.
QColor typeColor(const QString& type)
{
    if (type == QLatin1String("advance"))
        return kAmber;
    if (type == QLatin1String("bonus"))
        return kGreen;
    if (type == QLatin1String("deduction"))
        return kRed;
    return kIndigo;
}

// Makes the same distinctions as typeColor; a new payment type needs a branch in both to be told
// apart by icon and colour.
IconKind typeIcon(const QString& type)
{
    if (type == QLatin1String("advance"))
        return IconKind::wallet;
    if (type == QLatin1String("bonus"))
        return IconKind::savings;
    if (type == QLatin1String("deduction"))
        return IconKind::remove;
    return IconKind::payments;
}

// One line of the history: icon, title over subtitle, amount and a remove button. A click on the
// button only calls remove with the payment's id; the row stays until the caller builds the card
// again.
QWidget* paymentRow(const QString& symbol, const StaffPaymentModel& p, const std::function<void(const QString&)>& remove, QWidget* parent)
{
    const QColor color = typeColor(p.type);
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("staffDetailPayment_%1").arg(p.id));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(10);
    auto* mark = new QLabel(row);
    mark->setFixedSize(36, 36);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(makeIcon(typeIcon(p.type), color, 20).pixmap(20, 20));
    mark->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(KitTheme::rgba(color, 0.14)));
    line->addWidget(mark, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(label(translate(p.typeLabel()), QStringLiteral("font-size: 13px; font-weight: 700;"), row, "staffDetailPaymentTitle"));
    // Date and method are part of every subtitle. Notes made up only of blanks are left out, so no
    // separator dangles at the end.
    QString sub = QLocale().toString(staffPaymentDay(p), QStringLiteral("dd MMM yyyy")) + QStringLiteral(" · ") + translate(p.paymentMethod);
    if (!p.notes.trimmed().isEmpty())
        sub += QStringLiteral(" · ") + p.notes;
    QLabel* subtitle = label(sub, caption(), row, "staffDetailPaymentSubtitle");
    // Leaves room for two lines and 4 pixels more, so a long note is cut off instead of stretching
    // the row. With a line spacing of 14 the limit is 32 pixels.
    subtitle->setMaximumHeight(subtitle->fontMetrics().lineSpacing() * 2 + 4);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    // The sign is dropped here; the kind of payment is shown by the colour, icon and title.
    QLabel* amount = label(money(symbol, p.amount.abs()), QStringLiteral("font-size: 13px; font-weight: 700; color: %1;").arg(color.name()),
                           row, "staffDetailPaymentAmount");
    amount->setWordWrap(false);
    line->addWidget(amount);
    auto* bin = new QToolButton(row);
    bin->setObjectName(QStringLiteral("staffDetailPaymentRemove"));
    bin->setIcon(makeIcon(IconKind::bin, kRed, 20));
    bin->setToolTip(translate(QStringLiteral("Remove entry")));
    bin->setAutoRaise(true);
    // The id and the callback are copied into the handler, because the payment is only a reference
    // and may be gone by the time of the click.
    const QString id = p.id;
    QObject::connect(bin, &QToolButton::clicked, row, [remove, id] { remove(id); });
    line->addWidget(bin);
    return row;
}

} // namespace

// Only the frame of a card: it installs no layout and no style sheet, so each builder adds its own
// layout. The name must outlast just this call, as it is copied.
QWidget* card(const char* name, QWidget* parent)
{
    auto* c = new QWidget(parent);
    c->setObjectName(QLatin1String(name));
    c->setProperty("tvRole", "card");
    c->setAttribute(Qt::WA_StyledBackground);
    return c;
}

// The chevrons report -1 and 1 and leave the label as it is; the caller works out the new month
// and rebuilds the card with its text.
QWidget* monthCard(const QString& monthLabel, const std::function<void(int)>& changeMonth, QWidget* parent)
{
    QWidget* c = card("staffDetailMonthCard", parent);
    auto* row = new QHBoxLayout(c);
    row->setContentsMargins(8, 8, 8, 8);
    auto* before = new QToolButton(c);
    before->setObjectName(QStringLiteral("staffDetailMonthBefore"));
    before->setIcon(makeIcon(IconKind::chevronLeft, KitTheme::colors().primary, 24));
    before->setToolTip(translate(QStringLiteral("Previous Month")));
    before->setAutoRaise(true);
    auto* after = new QToolButton(c);
    after->setObjectName(QStringLiteral("staffDetailMonthAfter"));
    after->setIcon(makeIcon(IconKind::chevronRight, KitTheme::colors().primary, 24));
    after->setToolTip(translate(QStringLiteral("Next Month")));
    after->setAutoRaise(true);
    // The card is the context object, so the connection and the copied callback go away with it.
    QObject::connect(before, &QToolButton::clicked, c, [changeMonth] { changeMonth(-1); });
    QObject::connect(after, &QToolButton::clicked, c, [changeMonth] { changeMonth(1); });
    auto* middle = new QVBoxLayout;
    middle->setSpacing(2);
    QLabel* top = label(translate(QStringLiteral("MONTHLY RECORD & PAYROLL")), caption(), c);
    top->setAlignment(Qt::AlignCenter);
    QLabel* name = label(monthLabel, QStringLiteral("font-size: 16px; font-weight: 700;"), c, "staffDetailMonthLabel");
    name->setAlignment(Qt::AlignCenter);
    middle->addWidget(top);
    middle->addWidget(name);
    row->addWidget(before);
    // The middle column takes the spare width, which pushes the two chevrons to the edges.
    row->addLayout(middle, 1);
    row->addWidget(after);
    return c;
}

// Shows the figures of the summary as they come and adds nothing up. monthLabel is not checked
// against the summary, so the caller has to pass both for the same month.
QWidget* payrollCard(const QString& symbol, const QString& monthLabel, const StaffMonthlySummary& s, const PayrollActions& actions,
                     QWidget* parent)
{
    QWidget* c = card("staffDetailPayrollCard", parent);
    auto* rows = new QVBoxLayout(c);
    rows->setContentsMargins(16, 14, 16, 14);
    rows->setSpacing(10);
    rows->addWidget(label(translate(QStringLiteral("NET BALANCE DUE (%1)")).arg(monthLabel), caption(), c));
    // Created without a parent and attached by addLayout below. The labels are given the card as
    // parent explicitly, so they do not depend on that order.
    auto* top = new FlowLayout(nullptr, 12, 6);
    // Indigo while something is still owed to the member; green at zero or below.
    QLabel* balance = label(money(symbol, s.balance),
                            QStringLiteral("font-size: 26px; font-weight: 800; color: %1;").arg((s.balance.isPositive() ? kIndigo : kGreen).name()), c,
                            "staffDetailBalance");
    balance->setWordWrap(false);
    top->addWidget(balance);
    QLabel* rate = label(money(symbol, s.baseSalary) + QStringLiteral(" / ") + translate(s.salaryType),
                         QStringLiteral("background: %1; border-radius: 10px; padding: 4px 10px; font-size: 12px; font-weight: 700;")
                             .arg(KitTheme::colors().fieldFill.name()),
                         c, "staffDetailRate");
    rate->setWordWrap(false);
    top->addWidget(rate);
    rows->addLayout(top);

    auto* chips = new FlowLayout(nullptr, 8, 8);
    chips->addWidget(metricChip(translate(QStringLiteral("Earned Base")), money(symbol, s.earnedSalary), kGreen, "staffDetailEarned", c));
    // abs() guarantees a single minus sign: a cut of 500 reads as minus 500 whether the summary
    // holds it as positive or negative.
    chips->addWidget(metricChip(translate(QStringLiteral("Absent/Half Cut")), u'-' + money(symbol, s.absenceDeduction.abs()), kRed, "staffDetailCut", c));
    chips->addWidget(metricChip(translate(QStringLiteral("Bonus (+)")), u'+' + money(symbol, s.bonus), kGreen, "staffDetailBonus", c));
    chips->addWidget(metricChip(translate(QStringLiteral("Advances (-)")), u'-' + money(symbol, s.advances), kAmber, "staffDetailAdvances", c));
    chips->addWidget(metricChip(translate(QStringLiteral("Salary Paid (-)")), u'-' + money(symbol, s.salaryPaid), kIndigo, "staffDetailPaid", c));
    // The only chip that depends on its value; the others appear at zero too.
    if (s.deductions.isPositive())
        chips->addWidget(metricChip(translate(QStringLiteral("Fines/Ded (-)")), u'-' + money(symbol, s.deductions), kRed, "staffDetailFines", c));
    rows->addLayout(chips);

    auto* buttons = new FlowLayout(nullptr, 8, 8);
    // One row per payment button: the English text to translate, the colour, the object name and
    // the type passed to pay. The types are the strings typeColor and typeIcon compare against.
    struct Action {
        const char* text;
        QColor color;
        const char* name;
        const char* type;
    };
    const Action list[] = {{"Pay Salary", kIndigo, "staffDetailPaySalary", "salary"},
                           {"Give Advance", kAmber, "staffDetailGiveAdvance", "advance"},
                           {"Add Bonus", kGreen, "staffDetailAddBonus", "bonus"},
                           {"Deduction", kRed, "staffDetailDeduction", "deduction"}};
    for (const Action& a : list) {
        KitButton* b = actionButton(translate(QString::fromLatin1(a.text)), a.color, a.name, c);
        const QString type = QString::fromLatin1(a.type);
        // Both the callback and the type are copied: actions is only a reference, and the table is
        // gone once the card is returned.
        QObject::connect(b, &QPushButton::clicked, c, [pay = actions.pay, type] { pay(type); });
        buttons->addWidget(b);
    }
    // Kept out of the table because its callback takes no payment type.
    KitButton* slip = actionButton(translate(QStringLiteral("Salary Slip")), kSky, "staffDetailSalarySlip", c);
    QObject::connect(slip, &QPushButton::clicked, c, [open = actions.salarySlip] { open(); });
    buttons->addWidget(slip);
    rows->addLayout(buttons);
    return c;
}

// The counts come from the summary and the calendar from the marks, two separate inputs, so the
// caller must take them from the same month and the same state. While loading, the card is still
// built in full from what was passed.
QWidget* attendanceCard(const QString& monthLabel, int year, int month, const QHash<QString, QString>& marks, const StaffMonthlySummary& s,
                        bool loading, bool dark, const std::function<void(QDate)>& dayClicked, QWidget* parent)
{
    QWidget* c = card("staffDetailAttendanceCard", parent);
    auto* rows = new QVBoxLayout(c);
    rows->setContentsMargins(16, 14, 16, 14);
    rows->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->addWidget(label(translate(QStringLiteral("Whole-Month Attendance (%1)")).arg(monthLabel), QStringLiteral("font-size: 14px; font-weight: 700;"),
                          c, "staffDetailAttendanceTitle"),
                    1);
    // The spinner exists only on a card built while loading; it goes away when the card is
    // replaced by one built without the flag.
    if (loading) {
        auto* spin = new Spinner(16, c);
        spin->setObjectName(QStringLiteral("staffDetailMonthLoading"));
        head->addWidget(spin);
    }
    rows->addLayout(head);
    auto* pills = new FlowLayout(nullptr, 6, 6);
    pills->addWidget(statPill(translate(QStringLiteral("Present: %1")).arg(s.presentDays), kGreen, "staffDetailPresentCount", c));
    pills->addWidget(statPill(translate(QStringLiteral("Absent: %1")).arg(s.absentDays), kRed, "staffDetailAbsentCount", c));
    pills->addWidget(statPill(translate(QStringLiteral("Half: %1")).arg(s.halfDays), kAmber, "staffDetailHalfCount", c));
    pills->addWidget(statPill(translate(QStringLiteral("Leave: %1")).arg(s.leaveDays), kBlue, "staffDetailLeaveCount", c));
    // Blank days have no accent of their own, so this pill uses the theme's text colour.
    pills->addWidget(statPill(translate(QStringLiteral("Blank: %1")).arg(s.unmarkedDays), KitTheme::colors().bodyMedium, "staffDetailBlankCount", c));
    rows->addLayout(pills);
    auto* calendar = new StaffDetailCalendar(c);
    // This is the calendar's own show, which creates the day cells; without the call the grid
    // would be empty.
    calendar->show(year, month, marks, dark);
    QObject::connect(calendar, &StaffDetailCalendar::dayClicked, c, [dayClicked](const QDate& d) { dayClicked(d); });
    rows->addWidget(calendar);
    rows->addWidget(label(translate(QStringLiteral("Tip: Unmarked days stay blank (\"-\") by default. Tap any date to mark Present, Half Day, "
                                                   "Leave, Absent, or Clear.")),
                          caption(), c, "staffDetailTip"));
    return c;
}

// Lists the payments exactly as given, in their order. The type and the all-months flag only
// decide how the chips look, so filtering has to be done before the view is passed in.
QWidget* historyCard(const QString& symbol, const HistoryView& view, const HistoryActions& actions, QWidget* parent)
{
    QWidget* c = card("staffDetailHistoryCard", parent);
    auto* rows = new QVBoxLayout(c);
    rows->setContentsMargins(16, 14, 16, 14);
    rows->setSpacing(8);
    auto* head = new FlowLayout(nullptr, 8, 6);
    // Qt swaps left and right alignment in a right-to-left layout. AlignAbsolute below turns that
    // off, so the side chosen from the card's direction is the side used.
    QLabel* title = label(view.staffName + translate(QStringLiteral(" — Payment & Advance History")),
                          QStringLiteral("font-size: 14px; font-weight: 700;"), c, "staffDetailHistoryTitle");
    title->setProperty("tvData", true);
    // It opens with the member's name: a Latin name would otherwise set it to the left of an Urdu page.
    title->setAlignment((c->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    head->addWidget(title);
    // The chip names the period now shown, not the one a click leads to: "All Months" when all are
    // listed, otherwise the month.
    KitButton* months = chipButton(view.showAllMonths ? translate(QStringLiteral("All Months")) : view.monthLabel, c);
    months->setObjectName(QStringLiteral("staffDetailAllMonths"));
    // The second argument is the index of the chosen chip: 0 marks the only one, -1 marks none.
    markChosenChip({months}, view.showAllMonths ? 0 : -1);
    // The opposite state is worked out once, at build time. The card has to be rebuilt after a
    // toggle, or a second click would send the same value again.
    QObject::connect(months, &QPushButton::clicked, c, [set = actions.showAllMonths, on = !view.showAllMonths] { set(on); });
    head->addWidget(months);
    rows->addLayout(head);

    auto* types = new FlowLayout(nullptr, 6, 6);
    struct Kind {
        const char* key;
        const char* text;
    };
    // Apart from "all", the keys are payment type strings; the key, not the translated text, is
    // what the callback receives.
    const Kind kinds[] = {{"all", "All"}, {"salary", "Salary"}, {"advance", "Advance"}, {"bonus", "Bonus"}, {"deduction", "Deduction"}};
    QList<KitButton*> chips;
    int chosen = -1;
    for (const Kind& k : kinds) {
        KitButton* chip = chipButton(translate(QString::fromLatin1(k.text)), c);
        chip->setObjectName(QStringLiteral("staffDetailType_%1").arg(QLatin1String(k.key)));
        const QString key = QString::fromLatin1(k.key);
        // Taken before the chip is appended, so the current size is its index: for "bonus" three
        // chips are already in the list, which gives 3.
        if (key == view.type)
            chosen = int(chips.size());
        QObject::connect(chip, &QPushButton::clicked, c, [set = actions.type, key] { set(key); });
        chips.append(chip);
        types->addWidget(chip);
    }
    // Runs after the loop because it needs the complete list. A type that matches no key leaves
    // chosen at -1, and no chip is marked.
    markChosenChip(chips, chosen);
    rows->addLayout(types);

    // With no payments the loop below adds nothing, so this text is all that stands under the
    // filters.
    if (view.payments.isEmpty()) {
        QLabel* none = label(translate(QStringLiteral("No salary, advance, or bonus transactions recorded for this period yet.")), caption(), c,
                             "staffDetailHistoryEmpty");
        none->setAlignment(Qt::AlignCenter);
        rows->addWidget(none);
    }
    for (const StaffPaymentModel& p : view.payments)
        rows->addWidget(paymentRow(symbol, p, actions.remove, c));
    return c;
}

} // namespace tv::staff_detail
