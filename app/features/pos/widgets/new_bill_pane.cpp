/*
 * Shows the bill being drawn up and turns the clerk's actions into changes of a shared
 * NewBillDraft. The draft holds the data: handlers write to it, and its signals bring back
 * refresh() for single values and rebuildLines() for the rows. Questions to the clerk and lookups
 * run as detached coroutines that check after each wait whether the pane still exists before
 * touching it. save() checks the bill, asks whether its number is taken, checks again and then
 * passes a snapshot to the preview route.
 */
#include "new_bill_pane.h"

#include "amount_or_percent_dialog.h"
#include "counter_amounts.h"
#include "new_bill_bank_picker.h"
#include "new_bill_customer_picker_dialog.h"
#include "new_bill_line_editor_dialog.h"
#include "new_bill_pane_line_row.h"
#include "quick_add_customer_dialog.h"

#include "features/pos/screens/create_new_bill_screen.h"
#include "features/pos/services/new_bill_draft.h"

#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/bidi_text.h"
#include "core/utils/clock.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/customers/state/customer_notifier.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/pos/state/pos_settings_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <chrono>

namespace tv {

namespace {

const QColor kPaneChangeGreen(0x16, 0xA3, 0x4A);

QString paneSymbol()
{
    // Read anew on each call, so a change of currency shows at the next refresh.
    return currencyProvider().state().symbol();
}

// "Rs 1094" or "Rs 1093.50", the amount kept left to right inside Urdu text.
QString paneMoney(Money amount)
{
    return bidi_text::leftToRight(paneSymbol() + u' ' + counter_amounts::exactAmount(amount));
}

// A button as large as the two lines its layout holds (a push button otherwise sizes itself by
// its own text, which a pill has none of).
class PaneChargePillButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // Both hints need the layout, so it has to be installed before the button is measured;
    // paneChargePill() does so right after creating it.
    QSize sizeHint() const override { return layout()->totalSizeHint(); }
    QSize minimumSizeHint() const override { return layout()->totalMinimumSize(); }
};

// A charge pill: its label above its value in the accent colour; the whole pill is the button.
QPushButton* paneChargePill(const QString& label, const char* name, QWidget* parent)
{
    const ThemeColors& colours = KitTheme::colors();
    auto* pill = new PaneChargePillButton(parent);
    pill->setObjectName(name);
    pill->setCursor(Qt::PointingHandCursor);
    // The style is selected by object name, so the name set above and the one in the selector have
    // to be the same.
    pill->setStyleSheet(QStringLiteral("QPushButton#%1 { border: 1px solid %2; border-radius: 10px; background: transparent; }"
                                       "QPushButton#%1:hover, QPushButton#%1:focus { border-color: %3; }")
                            .arg(QLatin1String(name), colours.fieldBorder.name(), colours.primary.name()));
    auto* column = new QVBoxLayout(pill);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(0);
    QLabel* caption = textLabel(label, "bodyMedium", pill, Qt::AlignCenter);
    caption->setObjectName("chargePillLabel");
    caption->setWordWrap(false);
    // Starts empty; refresh() fills it through paneSetPillValue().
    QLabel* value = textLabel(QString(), "bodyLarge", pill, Qt::AlignCenter);
    value->setObjectName("chargePillValue");
    value->setWordWrap(false);
    value->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(colours.primary.name()));
    for (QLabel* l : {caption, value}) {
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(l);
    }
    return pill;
}

void paneSetPillValue(QPushButton* pill, const QString& value)
{
    // Finds the label by its object name, so this works only on pills made by paneChargePill().
    pill->findChild<QLabel*>("chargePillValue")->setText(value);
}

// The pill's value: the amount with its sign when there is one, else a zero in the charge's mode.
QString panePillValue(Money amount, bool isAmount, QChar sign)
{
    // With the symbol Rs, a discount of 50 shows as "-Rs 50" and a tax of 50 as "+Rs 50". An
    // amount that is not above zero shows without a sign, as "Rs 0" in amount mode and "0%" in
    // percent mode.
    if (amount.isPositive())
        return bidi_text::leftToRight(sign + paneSymbol() + u' ' + counter_amounts::exactAmount(amount));
    return isAmount ? bidi_text::leftToRight(paneSymbol() + QStringLiteral(" 0")) : QStringLiteral("0%");
}

QLabel* paneColumnHead(const QString& text, int width, QWidget* parent)
{
    // A width of 0 means a flexible column with default alignment; a positive width fixes the
    // column and aligns its head to the right, above the figures.
    QLabel* head = textLabel(text, "bodyMedium", parent, width > 0 ? Qt::AlignRight | Qt::AlignVCenter : Qt::Alignment{});
    head->setWordWrap(false);
    if (width > 0)
        head->setFixedWidth(width);
    return head;
}

} // namespace

// Builds the widgets from top to bottom, connects them, and only then fills them from the draft.
// The draft is not created here, and the pane keeps a plain pointer to it, so it must outlive the
// pane.
NewBillPane::NewBillPane(NewBillDraft* draft, QWidget* parent)
    : QWidget(parent)
    , m_draft(draft)
{
    setObjectName("newBillPane");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Everything above the totals scrolls when the window is shorter than the bill; the totals
    // and the button stay in sight.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("newBillScroll");
    // Lets the body follow the width of the scroll area; without it the body would keep its own
    // size and not stretch with the pane.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(m_scroll);
    body->setObjectName("newBillBody");
    m_scroll->setWidget(body);
    outer->addWidget(m_scroll, 1);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 8);
    column->setSpacing(8);

    // Number and date.
    auto* head = new QHBoxLayout;
    m_billNumber = new LabeledField({.label = translate(QStringLiteral("Bill #"))}, this);
    m_billNumber->setObjectName("newBillNumber");
    m_billNumber->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    head->addWidget(m_billNumber, 1);
    m_date = new KitButton(QString(), ButtonKind::outlined, IconKind::calendar, this);
    m_date->setObjectName("newBillDate");
    head->addWidget(m_date, 0, Qt::AlignBottom);
    // The fields were created with the pane as parent; adding their row to the body's layout moves
    // them into the body, so they scroll with it.
    column->addLayout(head);

    // Customer.
    auto* party = new QHBoxLayout;
    m_customer = new KitButton(QString(), ButtonKind::outlined, IconKind::store, this);
    m_customer->setObjectName("newBillCustomer");
    party->addWidget(m_customer, 1);
    m_clearCustomer = new QToolButton(this);
    m_clearCustomer->setObjectName("newBillCustomerClear");
    m_clearCustomer->setIcon(makeIcon(IconKind::close, KitTheme::colors().error, 20));
    m_clearCustomer->setIconSize(QSize(20, 20));
    m_clearCustomer->setFixedSize(36, 36);
    m_clearCustomer->setCursor(Qt::PointingHandCursor);
    m_clearCustomer->setAutoRaise(true);
    // The button is named after its result: clearing the customer makes this a walk-in bill.
    m_clearCustomer->setAccessibleName(translate(QStringLiteral("Walk-in / Cash Customer")));
    m_clearCustomer->setToolTip(m_clearCustomer->accessibleName());
    party->addWidget(m_clearCustomer);
    m_quickAdd = new QToolButton(this);
    m_quickAdd->setObjectName("newBillQuickAdd");
    m_quickAdd->setIcon(makeIcon(IconKind::personAdd, kPaneChangeGreen, 22));
    m_quickAdd->setIconSize(QSize(22, 22));
    m_quickAdd->setFixedSize(44, 44);
    m_quickAdd->setCursor(Qt::PointingHandCursor);
    m_quickAdd->setToolTip(translate(QStringLiteral("Quick Add New Customer")));
    m_quickAdd->setAccessibleName(m_quickAdd->toolTip());
    m_quickAdd->setStyleSheet(QStringLiteral("QToolButton#newBillQuickAdd { background: %1; border: 1px solid %2; border-radius: 10px; }")
                                  .arg(KitTheme::rgba(kPaneChangeGreen, 0.10), KitTheme::rgba(kPaneChangeGreen, 0.45)));
    party->addWidget(m_quickAdd);
    column->addLayout(party);

    // Column heads and lines.
    auto* heads = new QHBoxLayout;
    // The heads take their widths from the constants of the line row, so a column changed there
    // stays under its head. The remove button has no head, only a gap of the same width at the
    // end.
    heads->setContentsMargins(4, 0, 4, 0);
    heads->setSpacing(6);
    heads->addWidget(paneColumnHead(translate(QStringLiteral("ITEM")), 0, this), 1);
    QLabel* quantityHead = paneColumnHead(translate(QStringLiteral("QTY")), NewBillPaneLineRow::kQuantityWidth, this);
    quantityHead->setAlignment(Qt::AlignCenter);
    heads->addWidget(quantityHead);
    heads->addWidget(paneColumnHead(translate(QStringLiteral("RATE")), NewBillPaneLineRow::kRateWidth, this));
    heads->addWidget(paneColumnHead(translate(QStringLiteral("TOTAL")), NewBillPaneLineRow::kTotalWidth, this));
    heads->addSpacing(NewBillPaneLineRow::kRemoveWidth);
    column->addLayout(heads);

    // Shares its place with m_linesBody; rebuildLines() shows one of the two, depending on whether
    // the bill has lines.
    m_emptyBill = new QWidget(this);
    m_emptyBill->setObjectName("newBillEmpty");
    auto* empty = new QVBoxLayout(m_emptyBill);
    empty->addStretch();
    QLabel* emptyTitle = textLabel(translate(QStringLiteral("Bill is empty")), "title", m_emptyBill, Qt::AlignCenter);
    emptyTitle->setObjectName("newBillEmptyTitle");
    empty->addWidget(emptyTitle);
    QLabel* emptyHint = textLabel(translate(QStringLiteral("Scan any barcode or click products to add items.")) + u'\n'
                                      + translate(QStringLiteral("No party selection required for Walk-in Sales.")),
                                  "bodyMedium", m_emptyBill, Qt::AlignCenter);
    emptyHint->setObjectName("newBillEmptyHint");
    empty->addWidget(emptyHint);
    empty->addStretch();
    column->addWidget(m_emptyBill);

    m_linesBody = new QWidget(body);
    m_linesBody->setObjectName("newBillLines");
    m_lines = new QVBoxLayout(m_linesBody);
    m_lines->setContentsMargins(0, 0, 0, 0);
    m_lines->setSpacing(0);
    column->addWidget(m_linesBody);
    // Takes up the spare height below the lines, so the charges and payment stay at the bottom of
    // a tall pane.
    column->addStretch(1);

    // Charges.
    auto* charges = new QHBoxLayout;
    m_discount = paneChargePill(translate(QStringLiteral("Discount")), "newBillDiscountPill", this);
    m_tax = paneChargePill(translate(QStringLiteral("Tax")), "newBillTaxPill", this);
    m_other = paneChargePill(translate(QStringLiteral("Other")), "newBillOtherPill", this);
    for (QPushButton* pill : {m_discount, m_tax, m_other})
        charges->addWidget(pill, 1);
    column->addLayout(charges);

    // Payment and received.
    auto* payment = new QHBoxLayout;
    auto* chips = new QWidget(this);
    chips->setObjectName("newBillPaymentChips");
    auto* flow = new FlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& method : NewBillDraft::kPaymentMethods) {
        KitButton* chip = chipButton(translate(method), chips);
        chip->setObjectName(QStringLiteral("newBillPay") + method);
        // The untranslated method is kept on the chip, because refresh() compares it with the
        // draft's value; the visible text changes with the language and could not serve for that.
        chip->setProperty("paymentMethod", method);
        flow->addWidget(chip);
        m_paymentChips.append(chip);
        // The click changes only the draft. Which chip looks chosen is decided in refresh(), so
        // the look follows the draft however the method was set.
        connect(chip, &QPushButton::clicked, this, [this, method] { m_draft->setPaymentMethod(method); });
    }
    payment->addWidget(chips, 1);
    m_received = new LabeledField({.label = translate(QStringLiteral("Received"))}, this);
    m_received->setObjectName("newBillReceived");
    m_received->setFixedWidth(150);
    m_received->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    payment->addWidget(m_received, 0, Qt::AlignTop);
    column->addLayout(payment);
    m_bank = new NewBillBankPicker(m_draft, this);
    column->addWidget(m_bank);

    m_notes = new LabeledField({.hint = translate(QStringLiteral("Bill note / remark (optional)..."))}, this);
    m_notes->setObjectName("newBillNotes");
    column->addWidget(m_notes);

    // Footer: the button beside the totals, or under them where the pane is narrow.
    auto* footer = new QBoxLayout(QBoxLayout::LeftToRight);
    footer->setContentsMargins(12, 8, 12, 12);
    m_footer = footer;
    auto* totals = new QVBoxLayout;
    totals->setSpacing(0);
    m_subtotal = textLabel(QString(), "bodyMedium", this);
    m_subtotal->setObjectName("newBillPaneSubtotal");
    m_netPayable = textLabel(QString(), "title", this);
    m_netPayable->setObjectName("newBillPaneNetPayable");
    totals->addWidget(m_subtotal);
    totals->addWidget(m_netPayable);
    footer->addLayout(totals, 1);
    // A lone "&" on a button marks its shortcut letter: doubled, it shows as written.
    m_save = new KitButton(translateLabel(QStringLiteral("SAVE & PREVIEW BILL")), ButtonKind::filled, this);
    m_save->setObjectName("newBillSave");
    footer->addWidget(m_save);
    outer->addLayout(footer);

    connect(m_billNumber, &LabeledField::textChanged, this, [this](const QString& text) {
        // The error belongs to the number that was refused, so it goes as soon as the text
        // changes.
        m_billNumber->setError(QString());
        m_draft->setBillNumber(text);
    });
    connect(m_received, &LabeledField::textChanged, m_draft, &NewBillDraft::setReceivedText);
    connect(m_notes, &LabeledField::textChanged, m_draft, &NewBillDraft::setNotes);
    // A click handler cannot wait, so each dialog runs as a coroutine of its own and the handler
    // returns at once.
    connect(m_date, &QPushButton::clicked, this, [this] { startDetached(pickDate()); });
    connect(m_customer, &QPushButton::clicked, this, [this] { startDetached(pickCustomer()); });
    connect(m_clearCustomer, &QToolButton::clicked, this, [this] { m_draft->setCustomer(std::nullopt); });
    connect(m_quickAdd, &QToolButton::clicked, this, [this] { startDetached(quickAddCustomer()); });
    connect(m_discount, &QPushButton::clicked, this, [this] { startDetached(askCharge(BillAdjustments::Kind::discount)); });
    connect(m_tax, &QPushButton::clicked, this, [this] { startDetached(askCharge(BillAdjustments::Kind::tax)); });
    connect(m_other, &QPushButton::clicked, this, [this] { startDetached(askCharge(BillAdjustments::Kind::otherCharges)); });
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    // The two signals are kept apart: other changes only update texts, while the more costly row
    // widgets are replaced when the items change.
    connect(m_draft, &NewBillDraft::changed, this, &NewBillPane::refresh);
    connect(m_draft, &NewBillDraft::itemsChanged, this, &NewBillPane::rebuildLines);
    // The symbol is part of texts that are already set, so both halves are written again when the
    // currency changes.
    connect(&currencyProvider(), &CurrencyNotifier::changed, this, [this] {
        rebuildLines();
        refresh();
    });
    // The draft may already hold a bill when the pane is created, so its state is shown without
    // waiting for a signal.
    rebuildLines();
    refresh();
}

// Judged by the width of the top-level window, not of the pane, since that decides whether the two
// panes stand side by side.
QSize NewBillPane::minimumSizeHint() const
{
    QSize least = QWidget::minimumSizeHint();
    // Side by side with the catalogue the pane asks no width of the window: a resize straight
    // down to a phone's width must not be held at both panes' minimum before the screen has
    // switched to its tabs, where the pane has the whole width.
    if (window()->width() >= CreateNewBillScreen::kSideBySideFrom)
        least.setWidth(0);
    return least;
}

void NewBillPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Decided from the pane's own width, so the footer also stacks in a wide window that leaves
    // the pane little room.
    m_footer->setDirection(width() < kNarrowFooterBelow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

// Copies the draft into the widgets. It can be called at any time and as often as needed, as it
// reads only the draft and the currency.
void NewBillPane::refresh()
{
    const NewBillDraft& d = *m_draft;
    // Set only when different: writing the same text back while the clerk types would move the
    // cursor to the end. The received amount and the notes are guarded the same way below.
    if (m_billNumber->text() != d.billNumber())
        m_billNumber->setText(d.billNumber());
    // The fifth of March 2024 reads "05 Mar 24" in English; the month's name follows the default
    // locale.
    m_date->setText(QLocale().toString(d.billDate().date(), QStringLiteral("dd MMM yy")));

    const std::optional<CustomerModel>& customer = d.customer();
    m_customer->setLeadingIcon(customer ? IconKind::person : IconKind::store);
    m_customer->setKind(customer ? ButtonKind::filled : ButtonKind::outlined);
    if (customer) {
        // The chip keeps its size: a long name is cut with an ellipsis.
        m_customer->setText(m_customer->fontMetrics().elidedText(customer->name, Qt::ElideRight, 180));
        // The full name stays readable here when the button shows it shortened.
        m_customer->setToolTip(customer->name);
    } else {
        m_customer->setText(translate(QStringLiteral("Walk-in Customer")) + QStringLiteral(" \u25BE"));
        m_customer->setToolTip(QString());
    }
    // There is nothing to clear on a walk-in bill, so the button is hidden then.
    m_clearCustomer->setVisible(customer.has_value());

    const BillAdjustments& a = d.adjustments();
    // The pills show the resulting amounts, not the percentage entered: a discount of 10% on 500
    // appears as money. The mode matters only for how a zero is written.
    paneSetPillValue(m_discount, panePillValue(d.discountAmount(), a.isDiscountAmount, u'-'));
    paneSetPillValue(m_tax, panePillValue(d.taxAmount(), a.isTaxAmount, u'+'));
    // Passed as an amount whatever the mode, so an unset charge reads as a zero in the currency
    // and never as "0%".
    paneSetPillValue(m_other, panePillValue(d.otherChargesAmount(), true, u'+'));

    for (KitButton* chip : m_paymentChips)
        chip->setKind(chip->property("paymentMethod").toString() == d.paymentMethod() ? ButtonKind::filled : ButtonKind::outlined);
    const bool credit = d.paymentMethod() == NewBillDraft::kCredit;
    // Nothing can be typed as received on a credit bill. The text is not cleared here; what the
    // field shows still comes from the draft.
    m_received->setEnabled(!credit);
    // The amount due stands in the empty field as a hint, so the clerk sees what to collect.
    m_received->setHint(counter_amounts::exactAmount(d.invoiceAmount()));
    const Money change = d.changeAmount();
    // When there is change to give, the field's label tells how much: 300 with the symbol Rs ends
    // in "Rs300". Otherwise the label and its plain style are put back, as the green would stay
    // from the last refresh.
    if (change.isPositive()) {
        m_received->setLabel(translate(QStringLiteral("Chg: ")) + bidi_text::leftToRight(paneSymbol() + counter_amounts::exactAmount(change)));
        m_received->label()->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(kPaneChangeGreen.name()));
    } else {
        m_received->setLabel(translate(QStringLiteral("Received")));
        m_received->label()->setStyleSheet(QString());
    }
    if (m_received->text() != d.receivedText())
        m_received->setText(d.receivedText());
    if (m_notes->text() != d.notes())
        m_notes->setText(d.notes());

    m_subtotal->setText(translate(QStringLiteral("Subtotal: ")) + paneMoney(d.itemsTotal()));
    m_netPayable->setText(translate(QStringLiteral("Net Payable: ")) + paneMoney(d.invoiceAmount()));
}

// Replaces all rows by new ones made from the draft's items, which also renews the indexes their
// handlers hold.
void NewBillPane::rebuildLines()
{
    QWidget* body = m_linesBody;
    // The widgets are deleted later and not at once, because this can run from a row's own click:
    // the button changes the draft, the draft reports it, and the row would be destroyed while its
    // signal is still being delivered.
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    const QList<TransactionItem>& items = m_draft->items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // A divider goes before every row but the first, so three lines have two dividers and none
        // hangs at the end.
        if (i > 0) {
            auto* divider = new QFrame(body);
            divider->setFrameShape(QFrame::HLine);
            divider->setFixedHeight(1);
            m_lines->addWidget(divider);
        }
        auto* row = new NewBillPaneLineRow(items[i], body);
        // The handlers name the line by its position. That holds only while the rows match the
        // items, so any change to the order or number of lines has to lead to a rebuild.
        connect(row, &NewBillPaneLineRow::minusClicked, this, [this, i] { m_draft->stepItem(i, false); });
        connect(row, &NewBillPaneLineRow::plusClicked, this, [this, i] { m_draft->stepItem(i, true); });
        connect(row, &NewBillPaneLineRow::removeClicked, this, [this, i] { m_draft->removeItem(i); });
        connect(row, &NewBillPaneLineRow::editRequested, this, [this, i] { startDetached(editLine(i)); });
        m_lines->addWidget(row);
    }
    const bool empty = items.isEmpty();
    m_emptyBill->setVisible(empty);
    m_linesBody->setVisible(!empty);
}

void NewBillPane::fillStartValues()
{
    // Returns before the number is known, because the lookup has to wait; the number appears in
    // the field later.
    startDetached(startValues());
}

// Proposes the default tax and the next bill number without overriding what the draft already has.
QCoro::Task<> NewBillPane::startValues()
{
    QPointer self(this);
    const double taxRate = posSettingsProvider().state().defaultTaxRate;
    // The default is taken as a percentage, and only if it is above zero, is not refused by the
    // charge rules, and the draft has no tax yet: with a default of 16, a draft that already has 5
    // keeps 5.
    if (taxRate > 0 && !(m_draft->adjustments().tax > 0) && !BillAdjustments::refusal(taxRate, false))
        m_draft->setTax(taxRate, false);
    // A number already proposed or typed ends it here. A proposal the clerk has deleted is
    // therefore not brought back by a later call.
    if (m_draft->billNumberFilled() || !m_draft->billNumber().trimmed().isEmpty())
        co_return;
    // Marked first, so the number is proposed once however often this runs.
    m_draft->markBillNumberFilled();
    QCoro::Task<QString> next = invoicesProvider().nextBillNumber();
    const QString number = co_await std::move(next);
    // A number typed while this one was looked up stays.
    if (!self || number.isEmpty() || !m_draft->billNumber().trimmed().isEmpty())
        co_return;
    m_draft->setBillNumber(number);
}

// Asks for a day in a calendar dialog and sets it on the draft; cancelling leaves the date as it
// was.
QCoro::Task<> NewBillPane::pickDate()
{
    QPointer self(this);
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Select date")), this);
    dialog->setObjectName("newBillDatePicker");
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    KitButton* ok = dialog->addAction(translate(QStringLiteral("OK")), ButtonKind::filled);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    // The day is taken in local time, since shortly after midnight the date in UTC can be a
    // different one. It sets the upper end of the range, 365 days ahead.
    const QDate today = Clock::instance().now().toLocalTime().date();
    QCoro::Task<std::optional<QDate>> picking =
        pickDayIn(dialog, QStringLiteral("newBillCalendar"), m_draft->billDate().date(), QDate(2020, 1, 1), today.addDays(365));
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    // Only the day is chosen, so the bill's time becomes midnight and an earlier time of day is
    // lost.
    m_draft->setBillDate(QDateTime(*picked, QTime(0, 0)));
}

QCoro::Task<> NewBillPane::pickCustomer()
{
    QPointer self(this);
    // Stays empty for a walk-in bill, which makes the picker check its walk-in entry.
    std::optional<QString> selectedId;
    if (m_draft->customer())
        selectedId = m_draft->customer()->id;
    QCoro::Task<std::optional<NewBillCustomerChoice>> asking =
        NewBillCustomerPickerDialog::ask(this, customersProvider().state().listOrEmpty(), selectedId);
    const std::optional<NewBillCustomerChoice> choice = co_await std::move(asking);
    // Closing the picker is not the same as choosing walk-in: it gives no choice, and the present
    // customer stays.
    if (!self || !choice)
        co_return;
    switch (choice->kind) {
    case NewBillCustomerChoice::Kind::walkIn:
        m_draft->setCustomer(std::nullopt);
        break;
    case NewBillCustomerChoice::Kind::customer:
        m_draft->setCustomer(choice->customer);
        break;
    // The picker has closed by now, so the form for a new customer opens in its place. Cancelling
    // that form keeps the customer the bill had.
    case NewBillCustomerChoice::Kind::addNew: {
        QCoro::Task<> adding = quickAddCustomer();
        co_await std::move(adding);
        break;
    }
    }
}

QCoro::Task<> NewBillPane::quickAddCustomer()
{
    using namespace std::chrono_literals;
    QPointer self(this);
    QCoro::Task<std::optional<CustomerModel>> asking = QuickAddCustomerDialog::ask(this, QuickAddCustomerDialog::Form::newBill);
    const std::optional<CustomerModel> added = co_await std::move(asking);
    // The customer is selected only when the form returned one, so a cancelled form changes
    // nothing.
    if (!self || !added)
        co_return;
    m_draft->setCustomer(*added);
    SnackBar::show(this, translate(QStringLiteral("\u2713 %1 added & selected")).arg(added->name), SnackKind::success, 4s);
}

// Opens the editor for the line at this position and applies the answer if that line is still
// there unchanged.
QCoro::Task<> NewBillPane::editLine(qsizetype index)
{
    QPointer self(this);
    if (index < 0 || index >= m_draft->items().size())
        co_return;
    // A copy, not a reference: the list can change during the wait, and the copy is needed
    // afterwards for the comparison.
    const TransactionItem before = m_draft->items()[index];
    QCoro::Task<std::optional<NewBillLineEdit>> asking = NewBillLineEditorDialog::ask(this, before, paneSymbol());
    const std::optional<NewBillLineEdit> edit = co_await std::move(asking);
    // The line may have gone or moved while the editor was open: only the same line is changed.
    if (!self || !edit || index >= m_draft->items().size() || !(m_draft->items()[index] == before))
        co_return;
    // A value that could not be read is passed on as none; what that means for the line is left to
    // the draft.
    m_draft->editItem(index, edit->quantity, edit->rate);
}

// One path for all three charges: the kind selects the title and the suggested values, and the
// answer goes back to the draft under the same kind.
QCoro::Task<> NewBillPane::askCharge(BillAdjustments::Kind kind)
{
    using Kind = BillAdjustments::Kind;
    QPointer self(this);
    const QString title = kind == Kind::discount ? translate(QStringLiteral("Discount"))
                          : kind == Kind::tax    ? translate(QStringLiteral("Tax / GST"))
                                                 : translate(QStringLiteral("Other / Delivery Charges"));
    // Suggestions only; the tax list starts with 0, which gives a quick way to remove the tax.
    QList<double> quick = kind == Kind::discount ? QList<double>{5, 10, 15, 20} : kind == Kind::tax ? QList<double>{0, 5, 16, 18} : QList<double>{2, 5, 10};
    AmountOrPercentRequest request =
        adjustmentRequest(m_draft->adjustments(), kind, m_draft->itemsTotal(), title, std::move(quick), paneSymbol());
    QCoro::Task<std::optional<AmountOrPercent>> asking = AmountOrPercentDialog::ask(this, std::move(request));
    const std::optional<AmountOrPercent> answer = co_await std::move(asking);
    // A refusal holds a reason when the value is not allowed, so a filled optional means that the
    // charge is left as it was.
    if (!self || !answer || BillAdjustments::refusal(answer->value, answer->isAmount))
        co_return;
    m_draft->setAdjustment(kind, answer->value, answer->isAmount);
}

// Takes the bill to the preview in stages, since it can be edited while the number is being looked
// up. The bill is not stored here.
QCoro::Task<> NewBillPane::save()
{
    using namespace std::chrono_literals;
    // A second press during the lookup ends here, so the preview cannot be opened twice by a
    // double click.
    if (m_saving)
        co_return;
    QPointer self(this);
    // Checked before the lookup, so an incomplete bill is reported at once.
    if (const std::optional<QString> reason = refusal()) {
        SnackBar::show(this, translate(*reason), SnackKind::error, 4s);
        co_return;
    }
    const QVariantMap extra = m_draft->billPreviewExtra();
    // The number is taken from the data for the preview and not from the field, so the one looked
    // up is the one that would be handed on.
    const QString number = extra.value(QStringLiteral("billNo")).toString();
    // Both are set before the wait begins, as control goes back to the event loop there and
    // further clicks can arrive.
    m_saving = true;
    m_save->setEnabled(false);
    QCoro::Task<bool> checking = invoicesProvider().isBillNumberTaken(number);
    const bool taken = co_await std::move(checking);
    if (!self)
        co_return;
    // Released before the results are judged, so each of the exits below leaves the button usable.
    m_saving = false;
    m_save->setEnabled(true);
    if (taken) {
        const QString message = translate(QStringLiteral("Bill number %1 is already used by another bill. Enter another number."))
                                    .arg(bidi_text::leftToRight(number));
        // The message is shown twice on purpose: at the field, where it stays until the number is
        // edited, and in a bar that can be seen when the field has scrolled away.
        m_billNumber->setError(message);
        SnackBar::show(this, message, SnackKind::error, 4s);
        co_return;
    }
    // The bill is handed on as it is now; a number retyped meanwhile is checked by the next press.
    const QVariantMap now = m_draft->billPreviewExtra();
    // Only the number that was looked up is known to be free. If 101 was checked and the field now
    // holds 102, nothing opens and the clerk presses again.
    if (now.value(QStringLiteral("billNo")).toString() != number)
        co_return;
    // The lines, the customer or the payment may have changed during the wait, so the bill has to
    // pass the same check once more.
    if (const std::optional<QString> reason = refusal()) {
        SnackBar::show(this, translate(*reason), SnackKind::error, 4s);
        co_return;
    }
    // The snapshot passed on is the one just checked; later changes to the draft do not reach it.
    // The push is not awaited, so save() ends here.
    startDetached(routerProvider().push(QStringLiteral("/bill_preview"), now));
}

// Gives the reason the bill cannot go on, or none when it can. The reason is untranslated, so
// callers translate it before showing it.
std::optional<QString> NewBillPane::refusal() const
{
    std::optional<QString> reason = m_draft->refusal();
    // With no account to choose from, the clerk is told what is missing rather than asked to choose.
    if (reason == NewBillDraft::kChooseBank && m_bank->noAccounts())
        return NewBillBankPicker::kNoBankAccount;
    return reason;
}

} // namespace tv

#include "moc_new_bill_pane.cpp"
