/*
 * Builds both pages of the shift dialog once and lets the provider's active shift decide which one
 * shows. Button clicks start detached coroutines that check the typed input, await the shifts
 * provider and then refresh the view; changes signalled by the shifts and the invoices lead to the
 * same refresh. With a shift open, refresh shows the figures from what is known and starts a read
 * of the shift's bills, which draws them again once it lands. m_busy keeps opening, drops and
 * closing from overlapping. The dialog may be destroyed during a wait, so a coroutine checks its
 * QPointer before it touches the view again.
 */
#include "pos_shift_register_view.h"

#include "features/pos/services/cashier_allocation.h"
#include "features/pos/services/shift_bills.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/pos/state/pos_shifts_notifier.h"
#include "features/pos/services/shift_amount_text.h"
#include "features/pos/widgets/shift_z_report_print.h"

#include "core/app_context.h"
#include "core/services/cashier_launchers.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/utils/bidi_text.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace tv {

namespace {

// The shift's figures in the order a cashier reads them, each with its label's object name.
struct Figure {
    const char* name;
    // The English source text: buildShiftPage translates it when it makes the rows, so the table
    // itself can stay constexpr.
    const char16_t* label;
};
// showFigures pairs these rows with its own values array by position, so a row added or moved here
// needs the same change there: row 2, shiftCardOnline, takes values[2], the card and online sales
// together.
constexpr Figure kFigures[] = {
    {"shiftOpeningCash", u"Opening Cash"},   {"shiftCashSales", u"Cash Sales"},       {"shiftCardOnline", u"Card / Online"},
    {"shiftCreditSales", u"Credit / Udhar"}, {"shiftReturns", u"Returns / Refunds"}, {"shiftDrops", u"Cash In / Out Drops"},
};

QLineEdit* shiftAmountField(const char* name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    // A hint for on-screen keyboards that blocks no keystroke, so the text still has to be parsed
    // when it is read.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setPlaceholderText(QStringLiteral("0"));
    field->setLayoutDirection(Qt::LeftToRight);
    return field;
}

QLineEdit* shiftTextField(const char* name, const QString& hint, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    // The hint doubles as the accessible name, because the placeholder disappears once something
    // is typed.
    field->setAccessibleName(hint);
    return field;
}

// A figure's value: set left to right, at the end of the row in either direction.
QLabel* figureValue(const char* name, QWidget* parent)
{
    auto* value = new QLabel(parent);
    value->setObjectName(name);
    value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    return value;
}

// The count typed for a note: a whole number, else none.
int countIn(const QLineEdit* field)
{
    bool ok = false;
    const int count = field->text().trimmed().toInt(&ok);
    // toInt clears ok for an empty field, for "2.5" and for a number too large for an int; "-3"
    // parses but fails the test above zero. The result is therefore never negative.
    return ok && count > 0 ? count : 0;
}

QFrame* box(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

} // namespace

PosShiftRegisterView::PosShiftRegisterView(QString currencyPrefix, QWidget* parent)
    : AppDialog(translate(QStringLiteral("Open Cash Register Shift")), parent), m_symbol(currencyPrefix.trimmed())
{
    setObjectName("shiftRegisterDialog");
    setTitleIcon(IconKind::lock);
    setScrollable(true);
    setFixedCardWidth(500);
    // Both pages stay for the life of the dialog and refresh merely switches which one is visible,
    // so the widget pointers they store remain valid while the other page shows.
    m_openPage = buildOpenPage();
    m_shiftPage = buildShiftPage();
    contentLayout()->addWidget(m_openPage);
    contentLayout()->addWidget(m_shiftPage);
    KitButton* done = addAction(translate(QStringLiteral("Close")));
    done->setObjectName("shiftDialogClose");
    // Shuts the dialog and leaves an open shift open; ending the shift is the work of m_close
    // below.
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    m_start = addAction(translate(QStringLiteral("Start Shift")), ButtonKind::filled);
    m_start->setObjectName("shiftOpen");
    // A click handler cannot await, so the task runs detached and openShift reports its own
    // outcome through say.
    connect(m_start, &QPushButton::clicked, this, [this] { startDetached(openShift()); });
    m_close = addAction(translateLabel(QStringLiteral("Close Shift & Print Z-Report")), ButtonKind::danger);
    m_close->setObjectName("shiftClose");
    connect(m_close, &QPushButton::clicked, this, [this] { startDetached(closeShift()); });
    // Enter goes through the button's click, so a disabled button would ignore it too. The line
    // needs m_openingCash, set by buildOpenPage, and m_start, so it comes after both.
    connect(m_openingCash, &QLineEdit::returnPressed, m_start, &QPushButton::click);
    connect(&posShiftsProvider(), &PosShiftsNotifier::changed, this, &PosShiftRegisterView::refresh);
    // A return saved elsewhere (the bill book's edit) shows among the refunds at once.
    connect(&invoicesProvider(), &Notifier::changed, this, &PosShiftRegisterView::refresh);
    // Comes last because it touches widgets of both pages as well as the two action buttons.
    refresh();
}

QWidget* PosShiftRegisterView::buildOpenPage()
{
    // Made without a parent: the constructor's addWidget call places the page in the dialog's
    // widget tree.
    auto* page = new QWidget;
    page->setObjectName("shiftOpenPage");
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* cashier = box(page);
    cashier->setObjectName("shiftCashierPanel");
    auto* cashierRow = new QHBoxLayout(cashier);
    auto* who = new QVBoxLayout;
    // Both cashier labels start empty; showCashier fills them at each refresh that finds no open
    // shift.
    m_cashierName = textLabel(QString(), "titleSmall", cashier);
    m_cashierName->setObjectName("shiftCashierName");
    m_cashierSlot = textLabel(QString(), "bodySmall", cashier);
    m_cashierSlot->setObjectName("shiftCashierSlot");
    m_cashierSlot->setWordWrap(true);
    who->addWidget(m_cashierName);
    who->addWidget(m_cashierSlot);
    cashierRow->addLayout(who, 1);
    auto* change = new KitButton(translate(QStringLiteral("Change / Allocate")), ButtonKind::outlined, cashier);
    change->setObjectName("shiftChangeCashier");
    m_changeCashier = change;
    cashierRow->addWidget(change, 0, Qt::AlignVCenter);
    connect(change, &QPushButton::clicked, this, [this] { startDetached(changeCashier()); });
    column->addWidget(cashier);

    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    m_register = shiftTextField("shiftRegisterName", translate(QStringLiteral("Counter / Register Name")), page);
    // Not translated, as openShift passes the field's text on as the register name. The same words
    // serve there when the field is blank and no allocation names a counter.
    m_register->setText(QStringLiteral("Main Counter"));
    m_openingCash = shiftAmountField("shiftOpeningCashField", page);
    // Lets a shift start with an empty drawer at one click; amountIn reads a cleared field as zero
    // as well.
    m_openingCash->setText(QStringLiteral("0"));
    form->addRow(translate(QStringLiteral("Counter / Register Name")), m_register);
    form->addRow(translate(QStringLiteral("Opening Drawer Cash (%1)")).arg(bidi_text::leftToRight(m_symbol)), m_openingCash);
    column->addLayout(form);

    m_recentBox = new QWidget(page);
    m_recentBox->setObjectName("shiftRecentClosed");
    auto* recent = new QVBoxLayout(m_recentBox);
    recent->setContentsMargins(0, 0, 0, 0);
    recent->addWidget(textLabel(translate(QStringLiteral("Recent Closed Shifts")), "titleSmall", m_recentBox));
    // The rows have a layout of their own, so showRecentClosed can empty it without removing the
    // heading above.
    m_recentRows = new QVBoxLayout;
    recent->addLayout(m_recentRows);
    column->addWidget(m_recentBox);
    return page;
}

QWidget* PosShiftRegisterView::buildShiftPage()
{
    auto* page = new QWidget;
    page->setObjectName("shiftOpenedPage");
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    auto* heading = textLabel(QString(), "bodyMedium", page);
    heading->setObjectName("shiftHeading");
    heading->setWordWrap(true);
    // showFigures finds its labels in m_figures by name and uses them without a null check, so a
    // label it fills must be inserted here under the same key.
    m_figures.insert(QStringLiteral("shiftHeading"), heading);
    top->addWidget(heading, 1);
    auto* print = new KitButton(translate(QStringLiteral("X/Z Report")), ButtonKind::outlined, IconKind::printer, page);
    print->setObjectName("shiftPrintReport");
    print->setToolTip(translate(QStringLiteral("Print Current X/Z Report")));
    print->setAccessibleName(print->toolTip());
    m_print = print;
    top->addWidget(print, 0, Qt::AlignTop);
    column->addLayout(top);
    // The shift is asked for at the click, since this page outlives a single shift. With none open
    // the click does nothing.
    connect(print, &QPushButton::clicked, this, [this] {
        if (const auto open = posShiftsProvider().activeShift())
            startDetached(printReport(*open));
    });

    auto* figuresBox = box(page);
    auto* figures = new QFormLayout(figuresBox);
    for (const Figure& f : kFigures) {
        QLabel* value = figureValue(f.name, figuresBox);
        m_figures.insert(QLatin1String(f.name), value);
        figures->addRow(translate(QString::fromUtf16(f.label)), value);
    }
    auto* rule = new QFrame(figuresBox);
    rule->setFrameShape(QFrame::HLine);
    figures->addRow(rule);
    QLabel* expected = figureValue("shiftExpectedCash", figuresBox);
    expected->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px; color: #16A34A;"));
    m_figures.insert(QStringLiteral("shiftExpectedCash"), expected);
    auto* expectedLabel = textLabel(translate(QStringLiteral("Expected Drawer Cash")), "titleSmall", figuresBox);
    figures->addRow(expectedLabel, expected);
    column->addWidget(figuresBox);

    column->addWidget(textLabel(translate(QStringLiteral("Quick Cash Drop (In / Out)")), "fieldLabel", page));
    auto* dropRow = new QHBoxLayout;
    m_dropAmount = shiftAmountField("shiftDropAmount", page);
    m_dropAmount->setPlaceholderText(translate(QStringLiteral("Amount")));
    m_dropReason = shiftTextField("shiftDropReason", translate(QStringLiteral("Reason")), page);
    dropRow->addWidget(m_dropAmount, 1);
    dropRow->addWidget(m_dropReason, 2);
    column->addLayout(dropRow);
    auto* dropButtons = new QHBoxLayout;
    auto* cashIn = new KitButton(translate(QStringLiteral("Add Cash In")), ButtonKind::outlined, page);
    cashIn->setObjectName("shiftAddCashIn");
    auto* cashOut = new KitButton(translate(QStringLiteral("Safe Cash Out")), ButtonKind::outlined, page);
    cashOut->setObjectName("shiftAddCashOut");
    dropButtons->addWidget(cashIn);
    dropButtons->addWidget(cashOut);
    column->addLayout(dropButtons);
    // The type alone carries the direction. addDrop refuses amounts that are not above 0, so cash
    // taken out is typed as a positive number too.
    connect(cashIn, &QPushButton::clicked, this, [this] { startDetached(addDrop(PosShiftDrop::kCashIn)); });
    connect(cashOut, &QPushButton::clicked, this, [this] { startDetached(addDrop(PosShiftDrop::kCashOut)); });

    column->addWidget(buildCountSection(page));
    return page;
}

QWidget* PosShiftRegisterView::buildCountSection(QWidget* page)
{
    auto* section = box(page);
    section->setObjectName("shiftCountSection");
    auto* column = new QVBoxLayout(section);
    auto* toggle = new KitButton(QString(), ButtonKind::text, IconKind::calculator, section);
    toggle->setObjectName("shiftCountToggle");
    toggle->setCheckable(true);
    // Matches the body, which starts unfolded; toggled is connected further down, so this call
    // hides or shows nothing.
    toggle->setChecked(true);
    m_countToggle = toggle;
    column->addWidget(toggle);
    m_countBody = new QWidget(section);
    auto* body = new QVBoxLayout(m_countBody);
    body->setContentsMargins(0, 0, 0, 0);
    auto* notes = new QGridLayout;
    // Running index of the note, from which its cell in a grid three columns wide is worked out.
    int at = 0;
    for (int note : kNotes) {
        // A text field: a count that is no whole number counts as none.
        auto* count = new QLineEdit(m_countBody);
        count->setObjectName(QStringLiteral("shiftNote%1").arg(note));
        count->setPlaceholderText(QStringLiteral("0"));
        // Six digits allow at most 999999, which fits an int, so countIn cannot overflow on what
        // is typed here.
        count->setMaxLength(6);
        count->setInputMethodHints(Qt::ImhDigitsOnly);
        // With no currency symbol the text would begin with a space; trimming leaves "5000 ×".
        const QString caption = QStringLiteral("%1 %2 ×").arg(m_symbol).arg(note).trimmed();
        count->setAccessibleName(caption);
        count->setLayoutDirection(Qt::LeftToRight);
        // Keyed by the note's value, which noteCount multiplies by and closeShift hands on with
        // the count.
        m_noteCounts.insert(note, count);
        auto* cell = new QVBoxLayout;
        cell->setSpacing(2);
        auto* label = textLabel(caption, "bodySmall", m_countBody);
        label->setLayoutDirection(Qt::LeftToRight);
        cell->addWidget(label);
        cell->addWidget(count);
        // The note 100 has index 3 and lands in row 1, column 0; the nine notes fill three rows.
        notes->addLayout(cell, at / 3, at % 3);
        connect(count, &QLineEdit::textChanged, this, &PosShiftRegisterView::recount);
        ++at;
    }
    body->addLayout(notes);
    auto* closeForm = new QFormLayout;
    closeForm->setRowWrapPolicy(QFormLayout::WrapLongRows);
    m_closingCash = shiftAmountField("shiftClosingCash", m_countBody);
    // Takes away the "0" that shiftAmountField shows as a hint. Blank here means not counted yet,
    // which countedCash keeps apart from a typed 0.
    m_closingCash->setPlaceholderText(QString());
    m_closingNote = shiftTextField("shiftClosingNote", translate(QStringLiteral("Closing Handover Note")), m_countBody);
    closeForm->addRow(translate(QStringLiteral("Or Direct Counted Total (%1)")).arg(bidi_text::leftToRight(m_symbol)), m_closingCash);
    closeForm->addRow(translate(QStringLiteral("Closing Handover Note")), m_closingNote);
    body->addLayout(closeForm);
    column->addWidget(m_countBody);
    connect(m_closingCash, &QLineEdit::textChanged, this, &PosShiftRegisterView::recount);
    // Folding hides the fields without clearing them: counts typed before still enter countedCash
    // and the closing.
    connect(toggle, &QPushButton::toggled, m_countBody, &QWidget::setVisible);
    return section;
}

QString PosShiftRegisterView::money(Money amount) const
{
    return shiftAmountText(m_symbol, amount);
}

// Brings the whole dialog in line with the provider. It may run several times for one action, as
// openShift and addDrop call it themselves besides the change signals.
void PosShiftRegisterView::refresh()
{
    const std::optional<PosShiftModel> shift = posShiftsProvider().activeShift();
    m_openPage->setVisible(!shift);
    m_shiftPage->setVisible(shift.has_value());
    setTitle(translate(shift ? QStringLiteral("Active Cash Register") : QStringLiteral("Open Cash Register Shift")));
    setTitleIcon(shift ? IconKind::pointOfSale : IconKind::lock);
    m_start->setVisible(!shift);
    m_close->setVisible(shift.has_value());
    if (shift) {
        // Each change of the shift may come with a bill of it: read its bills again.
        startDetached(readBills(*shift));
        showFigures(*shift);
    } else {
        // Dropping the id along with the bills means the next shift starts from the refunds it has
        // booked itself until its own bills are read.
        m_bills.clear();
        m_billsOf.clear();
        // shownReturns then answers zero while no shift is open.
        m_shownReturns = Money{};
        showCashier();
        showRecentClosed();
    }
}

void PosShiftRegisterView::showCashier()
{
    AppContext& context = AppContext::current();
    const std::optional<CashierAllocationModel> entry = activeAllocation(context);
    // Without an allocation the label reads Owner, but openShift passes an empty cashier name to
    // the provider in that case, not this word.
    m_cashierName->setText(translate(QStringLiteral("Cashier: %1")).arg(entry ? entry->cashierName : translate(QStringLiteral("Owner"))));
    m_cashierSlot->setText(entry ? entry->slotDisplay() : QString());
    // Hidden when there is no allocation, so that an empty label leaves no gap under the name.
    m_cashierSlot->setVisible(entry.has_value());
    // Only the owner's own counter changes the roster; a cashier never sees the others' details.
    m_changeCashier->setVisible(context.service<DeviceSessionService>().isOwner());
}

void PosShiftRegisterView::showRecentClosed()
{
    // takeAt hands over the layout item alone. The row widget still belongs to m_recentBox and
    // would stay on screen beside the new rows, so it is deleted too, along with its labels and
    // button.
    while (QLayoutItem* item = m_recentRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The list holds other counters' open shifts too: only closed ones have a report to reprint.
    QList<PosShiftModel> closed;
    // Takes the first three closed shifts in the order of the provider's list. Nothing is sorted
    // here, so that order decides which ones count as recent.
    for (const PosShiftModel& s : posShiftsProvider().state())
        if (!s.isOpen() && closed.size() < 3)
            closed.append(s);
    // Hides the heading together with the rows when no shift has been closed.
    m_recentBox->setVisible(!closed.isEmpty());
    for (const PosShiftModel& s : closed) {
        auto* row = new QWidget(m_recentBox);
        row->setObjectName(QStringLiteral("shiftRecent_") + s.id);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* texts = new QVBoxLayout;
        // Credit sales count although no cash came in, and returns are not taken off: 1000 cash,
        // 500 card, 0 online and 200 credit show as 1700.
        const Money sales = s.cashSales + s.cardSales + s.onlineSales + s.creditSales;
        texts->addWidget(textLabel(s.registerName + QStringLiteral(" • ") + translate(QStringLiteral("%1 Sales")).arg(bidi_text::leftToRight(money(sales))), "bodyMedium", row));
        // The C locale gives the same month names and digits whatever the window's language, and
        // toLocalTime turns the opening time into the counter's own clock.
        texts->addWidget(textLabel(translate(QStringLiteral("Diff: %1")).arg(bidi_text::leftToRight(money(s.cashDifference))) + QStringLiteral(" • ") +
                                       bidi_text::leftToRight(QLocale::c().toString(s.openedAt.toLocalTime(), QStringLiteral("dd MMM hh:mm AP"))),
                                   "bodySmall", row));
        line->addLayout(texts, 1);
        auto* pdf = new KitButton(QString(), ButtonKind::text, IconKind::pdf, row);
        pdf->setObjectName("shiftRecentReport");
        // An icon alone: drawn the same either way round.
        pdf->setLayoutDirection(Qt::LeftToRight);
        pdf->setToolTip(translate(QStringLiteral("Print Z-Report")));
        pdf->setAccessibleName(pdf->toolTip());
        line->addWidget(pdf, 0, Qt::AlignVCenter);
        // The handler holds its own copy of the shift, because the list it comes from ends with
        // this method while the button lives on.
        connect(pdf, &QPushButton::clicked, this, [this, s] { startDetached(printReport(s)); });
        m_recentRows->addWidget(row);
    }
}

// Called with the provider's current shift, from refresh and again from readBills once the bills
// are in. Which refunds it shows depends on whether m_billsOf names this shift.
void PosShiftRegisterView::showFigures(const PosShiftModel& shift)
{
    m_figures.value(QStringLiteral("shiftHeading"))
        ->setText(translate(QStringLiteral("%1 at %2, opened %3"))
                      .arg(shift.cashierName.value_or(QString()), shift.registerName,
                           bidi_text::leftToRight(QLocale::c().toString(shift.openedAt.toLocalTime(), QStringLiteral("dd MMM hh:mm AP")))));
    // Until the bills are read, the refunds the counter booked itself.
    m_shownReturns = m_billsOf == shift.id ? computeShiftEffectiveReturns(shift, m_bills) : shift.returnsTotal;
    // A copy, so that the expected cash is worked out on a shift carrying the refunds shown, while
    // the one passed in keeps its booked total.
    PosShiftModel seen = shift;
    seen.returnsTotal = m_shownReturns;
    // Signs and digits only: kept in their order in a right-to-left window.
    const QString drops = bidi_text::leftToRight(shiftPlusText(QString(), shift.cashInDrops) + QStringLiteral(" / ") + shiftMinusText(QString(), shift.cashOutDrops));
    // In the order of kFigures. Card and online sales share one row, and the drops show both
    // directions in one text.
    const QString values[] = {money(shift.openingCash), money(shift.cashSales), money(shift.cardSales + shift.onlineSales),
                              money(shift.creditSales), shiftMinusText(m_symbol, m_shownReturns), drops};
    // The bound comes from kFigures, so values must have at least as many entries or the loop
    // reads past its end.
    for (std::size_t i = 0; i < std::size(kFigures); ++i)
        m_figures.value(QLatin1String(kFigures[i].name))->setText(values[i]);
    m_figures.value(QStringLiteral("shiftExpectedCash"))->setText(money(seen.computedExpectedCash()));
    // Also gives the fold button its first title, as buildCountSection creates it without text.
    recount();
}

// The shift is taken by value so that the coroutine keeps a copy of its own: the one in refresh is
// gone by the time the read resumes.
QCoro::Task<> PosShiftRegisterView::readBills(PosShiftModel shift)
{
    QPointer self(this);
    // Numbers the reads so that the latest one wins. If two refreshes ask as 4 and 5, answer 4
    // finds m_billsRead at 5 and is dropped, even when it arrives last.
    const quint64 asked = ++m_billsRead;
    QCoro::Task<QueryOutcome<QList<InvoiceModel>>> reading = shift_bills::ofShift(AppContext::current(), shift);
    QueryOutcome<QList<InvoiceModel>> bills;
    try {
        bills = co_await reading;
    } catch (...) {
        // The app's context went away with the window: nobody is left to show the figures to.
        co_return;
    }
    // self is tested first, since m_billsRead is a member and must not be read once the view is
    // gone.
    if (!self || asked != m_billsRead)
        co_return;
    // A failed read leaves the earlier bills and figures as they were and does not emit billsRead.
    if (!bills.ok())
        co_return;
    m_bills = std::move(*bills.value);
    // Set before showFigures runs, which uses the bills only when this id matches the shift it
    // draws.
    m_billsOf = shift.id;
    // The shift may have been closed or replaced during the wait, so the provider is asked again.
    // Its current shift is drawn, not the copy the read began with.
    if (const auto open = posShiftsProvider().activeShift(); open && open->id == shift.id)
        showFigures(*open);
    // Comes after the redraw, so a listener that asks shownReturns gets the refunds worked out
    // from these bills.
    emit billsRead();
}

Money PosShiftRegisterView::noteCount() const
{
    Money total;
    // Two notes of 5000 and three of 100 make 10300. The product is taken in qint64 because 999999
    // notes of 5000 come to 4999995000, more than a 32-bit int holds.
    for (auto it = m_noteCounts.cbegin(); it != m_noteCounts.cend(); ++it)
        total += Money::fromRupees(qint64(it.key()) * countIn(it.value()));
    return total;
}

std::optional<Money> PosShiftRegisterView::countedCash() const
{
    // Counted notes win over the typed total: notes worth 10300 with 9000 typed give 10300. Zeros
    // in the note fields are no count, so an empty drawer is declared by typing 0 in the total.
    if (const Money notes = noteCount(); notes.isPositive())
        return notes;
    const QString typed = m_closingCash->text().trimmed();
    // Unlike amountIn, a blank field is no answer here rather than zero; closeShift relies on this
    // to ask for a count.
    if (typed.isEmpty())
        return std::nullopt;
    const std::optional<Money> amount = Money::fromText(typed);
    if (!amount || amount->isNegative())
        return std::nullopt;
    return amount;
}

// Runs at each keystroke in the count fields, so it stays silent about a bad total and shows a
// dash; closeShift is where the message comes.
void PosShiftRegisterView::recount()
{
    const std::optional<Money> counted = countedCash();
    const QString title = translate(QStringLiteral("Close Shift & Denomination Count (%1)")).arg(counted ? bidi_text::leftToRight(money(*counted)) : QStringLiteral("—"));
    // A button's bare "&" marks a shortcut letter.
    m_countToggle->setText(QString(title).replace(u'&', QStringLiteral("&&")));
    // The accessible name takes the title with its single "&", as the doubling is meant for the
    // button's text alone.
    m_countToggle->setAccessibleName(title);
}

std::optional<Money> PosShiftRegisterView::amountIn(QLineEdit* field)
{
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        return Money{};
    const std::optional<Money> amount = Money::fromText(text);
    // Zero passes, which suits the opening cash; addDrop adds its own check for an amount above 0.
    if (!amount || amount->isNegative()) {
        say(translate(QStringLiteral("Enter the amount as a number, such as 1500.")), true);
        field->setFocus();
        // With the text selected, the next keystroke replaces the wrong entry.
        field->selectAll();
        return std::nullopt;
    }
    return amount;
}

void PosShiftRegisterView::say(const QString& text, bool failed)
{
    SnackBar::show(this, text, failed ? SnackKind::error : SnackKind::success);
}

QCoro::Task<> PosShiftRegisterView::openShift()
{
    // A second click or Enter while the provider is still working is dropped, not queued.
    if (m_busy)
        co_return;
    const std::optional<Money> opening = amountIn(m_openingCash);
    if (!opening)
        co_return;
    QPointer self(this);
    // Set after the input check, so the early returns above have nothing to undo.
    m_busy = true;
    const std::optional<CashierAllocationModel> entry = activeAllocation(AppContext::current());
    QString counter = m_register->text().trimmed();
    // The counter's name comes from the field first, then from the cashier's allocation, then from
    // the fixed default.
    if (counter.isEmpty())
        counter = entry ? entry->counterName : QStringLiteral("Main Counter");
    const QString cashier = entry ? entry->cashierName : QString();
    auto opened = posShiftsProvider().openShift(cashier, counter, *opening);
    const std::optional<PosShiftModel> shift = co_await opened;
    if (!self)
        co_return;
    // Cleared before the result is looked at, so that a refused opening can be tried again.
    m_busy = false;
    if (!shift) {
        // The provider's own reason is shown when it has one, otherwise its general text for a
        // shift that was not stored.
        say(translate(posShiftsProvider().lastError().isEmpty() ? PosShiftsNotifier::kNotStored : posShiftsProvider().lastError()), true);
        co_return;
    }
    // The page is hidden, not destroyed, so the field is put back for the next opening in the same
    // dialog.
    m_openingCash->setText(QStringLiteral("0"));
    refresh();
    say(translate(QStringLiteral("Shift opened with %1.")).arg(money(shift->openingCash)), false);
}

QCoro::Task<> PosShiftRegisterView::addDrop(QString type)
{
    if (m_busy)
        co_return;
    const std::optional<Money> amount = amountIn(m_dropAmount);
    if (!amount)
        co_return;
    // amountIn reads a blank field as zero, so an empty amount is caught here along with a typed
    // 0.
    if (!amount->isPositive()) {
        say(translate(QStringLiteral("Enter an amount above 0.")), true);
        m_dropAmount->setFocus();
        co_return;
    }
    QPointer self(this);
    m_busy = true;
    auto adding = posShiftsProvider().addCashDrop(m_dropReason->text(), type, *amount);
    const bool added = co_await adding;
    if (!self)
        co_return;
    m_busy = false;
    // On failure the amount and the reason stay in their fields for another try; they are cleared
    // once the drop is stored.
    if (!added) {
        say(translate(posShiftsProvider().lastError().isEmpty() ? PosShiftsNotifier::kNotStored : posShiftsProvider().lastError()), true);
        co_return;
    }
    m_dropAmount->clear();
    m_dropReason->clear();
    refresh();
    say((type == PosShiftDrop::kCashIn ? translate(QStringLiteral("Cash put in: %1")) : translate(QStringLiteral("Cash taken out: %1")))
            .arg(money(*amount)),
        false);
}

QCoro::Task<> PosShiftRegisterView::closeShift()
{
    if (m_busy)
        co_return;
    const QString typed = m_closingCash->text().trimmed();
    // amountIn is called for its message and for the focus it sets. With no notes counted, "12x"
    // stops here; a blank total goes on to the request for a count below, and with notes counted
    // the typed total is not looked at.
    if (!noteCount().isPositive() && !typed.isEmpty() && !amountIn(m_closingCash))
        co_return;
    // Never the expected cash in place of a count: a shortage would hide behind it.
    const std::optional<Money> counted = countedCash();
    if (!counted) {
        say(translate(kUncounted), true);
        m_closingCash->setFocus();
        co_return;
    }
    // Holds just the notes that were counted, such as 100 with 3 and 5000 with 2. It stays empty
    // when the total was typed instead.
    QMap<int, int> notes;
    for (auto it = m_noteCounts.cbegin(); it != m_noteCounts.cend(); ++it)
        if (const int count = countIn(it.value()); count > 0)
            notes.insert(it.key(), count);
    QPointer self(this);
    m_busy = true;
    auto closing = posShiftsProvider().closeShift(m_closingNote->text(), notes, *counted);
    const std::optional<PosShiftModel> closed = co_await closing;
    if (!self)
        co_return;
    m_busy = false;
    if (!closed) {
        say(translate(posShiftsProvider().lastError().isEmpty() ? PosShiftsNotifier::kNotStored : posShiftsProvider().lastError()), true);
        co_return;
    }
    // Leaves the fields blank for the next shift's count; as_const lets the loop run without
    // detaching the map.
    for (QLineEdit* count : std::as_const(m_noteCounts))
        count->clear();
    m_closingCash->clear();
    m_closingNote->clear();
    // The three amounts come from the closed shift the provider returned, not from the figures on
    // screen.
    const QString outcome = translate(QStringLiteral("Shift closed. Expected %1, counted %2, difference %3."))
                                .arg(money(closed->expectedCash), money(closed->closingCash), money(closed->cashDifference));
    // This dialog closes itself below, so the message goes to the window behind it, which stays.
    // The pointer is guarded because that window can go away too.
    QPointer<QWidget> host = parentWidget();
    if (host)
        SnackBar::show(host, outcome, SnackKind::success);
    else
        say(outcome, false);
    // The shift is already closed at this point, so the print's result is awaited but not used: a
    // failed print does not reopen it.
    QCoro::Task<bool> printing = printShiftZReport(host ? host.data() : this, *closed);
    co_await printing;
    // Checked again, as the dialog may have been closed while the report was printing.
    if (self)
        accept();
}

// Serves both the open shift and the recent closed ones. The shift comes by value because the
// caller's copy need not outlive the detached task.
QCoro::Task<> PosShiftRegisterView::printReport(PosShiftModel shift)
{
    // The outcome is said by the print itself; the figures do not change.
    QCoro::Task<bool> printing = printShiftZReport(this, std::move(shift));
    co_await printing;
}

QCoro::Task<> PosShiftRegisterView::changeCashier()
{
    QPointer self(this);
    // Asked again at the click, since the button's visibility dates from the last refresh.
    if (!AppContext::current().service<DeviceSessionService>().isOwner())
        co_return;
    QCoro::Task<> opening = openCashierAllocationDialog(this);
    co_await opening;
    // Brings in the allocation as it stands after the other dialog, so that the cashier panel
    // shows the new name and slot.
    if (self)
        refresh();
}

} // namespace tv

#include "moc_pos_shift_register_view.cpp"
