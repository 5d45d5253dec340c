/*
 * Shows a saved bill as item cards with a live summary and hands the finished edit to a set of
 * store actions. One edit object holds the quantities and amounts: the steppers and the exchange
 * dialog change it, then a single refresh redraws cards, summary and buttons from it. Cards and
 * items are matched by position, so both lists must grow in step. Saving copies what it needs
 * before it first waits, because the sheet may be gone when the store answers. While it waits, a
 * flag turns away stepper clicks and a second save.
 */
#include "edit_bill_return_sheet.h"

#include "add_exchange_item_dialog.h"
#include "pos_dialog_keys.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "core/utils/bidi_text.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/pos/state/pos_shifts_notifier.h"
#include "features/products/state/product_listing.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

// The cast cuts a fraction toward zero: 3.0 reads 3 and 2.5 reads 2.
QString wholeUnits(double quantity)
{
    return QString::number(qint64(quantity));
}

// The name becomes the object name, which tells apart buttons that show the same mark. The text
// takes the colour in full and the border takes it at half strength.
QToolButton* stepButton(const QString& mark, const QString& name, const QColor& colour, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(mark);
    b->setAccessibleName(mark);
    b->setMinimumSize(32, 32);
    b->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-weight: bold; border: 1px solid %2; border-radius: 8px; }")
                         .arg(colour.name(), KitTheme::rgba(colour, 0.5)));
    return b;
}

} // namespace

// Each action looks up its provider when it runs, not when the set is built, so building the set
// touches no store. The initialisers must stay in the order in which the struct declares its
// fields.
BillReturnActions BillReturnActions::fromStores()
{
    return BillReturnActions{
        .updateInvoice = [](QString id, QList<KeptLine> kept, QList<ReturnedLine> returned, QString status, Money discount, Money refund,
                            Money tax, Money total, WritesAlongside alongside) {
            return invoicesProvider().updateInvoice(std::move(id), std::move(kept), std::move(returned), std::move(status), discount,
                                                    refund, tax, total, std::move(alongside));
        },
        .returnBooking = [](QString method, Money refund) { return posShiftsProvider().returnWrites(std::move(method), refund); },
        .exchangeBooking = [](QString method, Money collected) { return posShiftsProvider().exchangeWrites(std::move(method), collected); },
        .products = []() -> QCoro::Task<QList<ProductModel>> {
            // Every product of the file, in name order: the dialog offers them all.
            QCoro::Task<QueryOutcome<QList<ProductModel>>> reading =
                product_listing::ofActiveBusiness(AppContext::current(), {.scope = product_lookup::Scope::stockBook});
            QueryOutcome<QList<ProductModel>> read = co_await reading;
            // A read that brought no value becomes an empty list, which addOrExchange() answers
            // with its message that there are no products.
            co_return read.value.value_or(QList<ProductModel>());
        },
    };
}

// The parts of one card that refresh() rewrites; captions, name and buttons are not kept. The
// widgets belong to Qt's parent tree, so these are plain pointers, and the shared pointer in
// m_cards owns only this record.
struct EditBillReturnSheet::ItemCard {
    QFrame* frame = nullptr;
    QLabel* icon = nullptr;
    QLabel* rate = nullptr;
    QLabel* amount = nullptr;
    QLabel* active = nullptr;
    QLabel* returned = nullptr;
    // Hidden while no units were returned before this edit.
    QLabel* earlier = nullptr;
    // Visible only while the item has units to return in this edit.
    QWidget* strip = nullptr;
    QLabel* stripText = nullptr;
    QLabel* stripAmount = nullptr;
};

// Builds the fixed parts once and leaves the changing texts empty for refresh(). The bill, name,
// callback and actions are moved into members, so the sheet does not lean on the caller's objects
// afterwards.
EditBillReturnSheet::EditBillReturnSheet(InvoiceModel bill, QString partyName, BillReturnSaved onSaved, BillReturnActions actions,
                                         QWidget* parent)
    : BottomSheet(parent), m_edit(std::move(bill)), m_partyName(std::move(partyName)), m_onSaved(std::move(onSaved)),
      m_actions(std::move(actions))
{
    setObjectName("editBillReturnSheet");
    const ThemeColors& colours = KitTheme::colors();
    QVBoxLayout* content = contentLayout();

    auto* header = new QHBoxLayout;
    auto* mark = new QLabel(panel());
    mark->setPixmap(makeIcon(IconKind::swap, colours.primary, 22).pixmap(22, 22));
    header->addWidget(mark);
    auto* titles = new QVBoxLayout;
    auto* title = textLabel(translate(QStringLiteral("Edit Bill & Return Items")), "title", panel());
    title->setObjectName("editBillTitle");
    titles->addWidget(title);
    auto* subtitle = new QLabel(panel());
    subtitle->setObjectName("editBillSubtitle");
    // The party name is free text; plain format shows any markup in it as typed.
    subtitle->setTextFormat(Qt::PlainText);
    const QString line = translate(QStringLiteral("Bill#")) + u' ' + m_edit.bill().invoiceNumber + QStringLiteral("  \u2022  ") + m_partyName;
    // The tooltip carries the whole line, because the label may be cut off when the sheet is
    // narrow.
    subtitle->setToolTip(line);
    subtitle->setText(line);
    // No minimum and an ignored size hint keep a long party name from forcing the sheet wider than
    // its panel.
    subtitle->setMinimumWidth(0);
    subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    auto* close = new QToolButton(panel());
    close->setObjectName("editBillClose");
    close->setIcon(makeIcon(IconKind::close, colours.onSurface, 20));
    close->setAutoRaise(true);
    close->setToolTip(translate(QStringLiteral("Close")));
    close->setAccessibleName(translate(QStringLiteral("Close")));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close, 0, Qt::AlignTop);
    content->addLayout(header);

    // Made without a parent, since setWidget() below hands it to the scroll area.
    auto* body = new QWidget;
    body->setObjectName("editBillBody");
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 4, 0);
    auto* itemsHead = new QHBoxLayout;
    auto* itemsLabel = textLabel(translate(QStringLiteral("ITEMS ON BILL")), "bodyMedium", body);
    itemsLabel->setObjectName("editBillItemsLabel");
    itemsHead->addWidget(itemsLabel, 1);
    m_addItem = new KitButton(translate(QStringLiteral("+ Add / Exchange")), ButtonKind::text, body);
    m_addItem->setObjectName("editBillAddItem");
    // A click handler cannot wait for a coroutine, so the task is started on its own;
    // addOrExchange() checks for itself that the sheet still lives.
    connect(m_addItem, &QPushButton::clicked, this, [this] { startDetached(addOrExchange()); });
    itemsHead->addWidget(m_addItem);
    bodyLayout->addLayout(itemsHead);
    // A layout of its own inside the body, so cards added later land after the earlier ones and
    // still above the summary.
    m_cardsLayout = new QVBoxLayout;
    m_cardsLayout->setSpacing(10);
    bodyLayout->addLayout(m_cardsLayout);

    m_summary = new QFrame(body);
    m_summary->setObjectName("editBillSummary");
    // The rule names the frame because QLabel is a QFrame too: a plain QFrame rule would draw the
    // border around every label inside as well.
    m_summary->setStyleSheet(QStringLiteral("QFrame#editBillSummary { border: 1px solid %1; border-radius: 12px; }")
                                 .arg(KitTheme::rgba(colours.primary, 0.4)));
    m_summaryLayout = new QVBoxLayout(m_summary);
    bodyLayout->addWidget(m_summary);
    // Takes up the spare height, so a bill with few items keeps its cards together at the top.
    bodyLayout->addStretch();

    auto* scroll = new QScrollArea(panel());
    scroll->setObjectName("editBillScroll");
    scroll->setWidget(body);
    // Lets the body follow the width of the view; with the horizontal bar switched off, content
    // wider than that could not be reached.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area gets the spare height, which keeps the header and footer in view however
    // many items the bill has.
    content->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    m_cancel = new KitButton(translate(QStringLiteral("Cancel")), ButtonKind::outlined, panel());
    m_cancel->setObjectName("editBillCancel");
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The doubled ampersand shows as a single one; one alone would be taken as the mark of a
    // shortcut letter.
    m_confirm = new KitButton(translate(QStringLiteral("Confirm Return && Save")), ButtonKind::filled, panel());
    m_confirm->setObjectName("editBillConfirm");
    m_confirm->setBusyShowsText(true);
    connect(m_confirm, &QPushButton::clicked, this, [this] { startDetached(save()); });
    footer->addWidget(m_cancel, 1);
    footer->addWidget(m_confirm, 2);
    content->addLayout(footer);

    // The first cards follow the order of the edit's items, so card 0 shows item 0. They have to
    // exist before the refresh() below can fill them.
    for (int i = 0; i < m_edit.items().size(); ++i)
        addCard(i);
    // Icons and style sheets hold colours as plain values, so a new theme reaches them only by
    // drawing them again. refresh() uses the summary and all three buttons, so it may not run
    // before they are created.
    KitTheme::follow(this, [this] { refresh(); });
    // The labels hold amounts as finished text, so a change of currency needs them formatted
    // again.
    connect(&currencyProvider(), &CurrencyNotifier::changed, this, [this] { refresh(); });
    refresh();
}

// Centres the panel and rests it on the bottom edge. An overlay 800 high gives a panel 736 high
// that starts at 64; the width is the overlay's, up to kMaxWidth.
QRect EditBillReturnSheet::panelGeometry(const QSize& overlay) const
{
    const int w = std::min(overlay.width(), kMaxWidth);
    const int h = int(overlay.height() * 0.92);
    return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
}

void EditBillReturnSheet::showEvent(QShowEvent* event)
{
    BottomSheet::showEvent(event);
    // Done after the base handler, so this choice of focus comes last.
    m_confirm->setFocus(Qt::OtherFocusReason);
}

void EditBillReturnSheet::keyPressEvent(QKeyEvent* event)
{
    // A key that enterConfirms() reports as handled stops here; the others go on to the base
    // class, which would otherwise lose its own key handling.
    if (!pos_dialog_keys::enterConfirms(event, this, m_confirm))
        BottomSheet::keyPressEvent(event);
}

// The sign is put on as given and not worked out from the amount. A deduction is therefore passed
// as a positive amount with a minus; a null sign leaves the formatted text bare.
QString EditBillReturnSheet::money(Money amount, QChar sign) const
{
    // Set apart, so an Urdu line keeps the sign before the symbol.
    const QString text = currencyProvider().format(amount);
    return bidi_text::leftToRight(sign.isNull() ? text : sign + text);
}

// Makes the card for the item at this position and appends it to m_cards. The index must be the
// next free position there, because refresh() pairs cards and items by it. The click handlers keep
// the index too, so items must not be removed or reordered while the sheet is open.
void EditBillReturnSheet::addCard(int index)
{
    auto card = std::make_shared<ItemCard>();
    const EditBillItemState& item = m_edit.items()[index];
    const ThemeColors& colours = KitTheme::colors();
    const QString n = QString::number(index);
    // Has no parent until it joins m_cardsLayout at the end, which places it under the body.
    card->frame = new QFrame;
    card->frame->setObjectName(QStringLiteral("billItemCard_") + n);
    auto* layout = new QVBoxLayout(card->frame);
    auto* top = new QHBoxLayout;
    card->icon = new QLabel(card->frame);
    card->icon->setObjectName(QStringLiteral("billItemIcon_") + n);
    top->addWidget(card->icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* name = textLabel(item.name, "bodyLarge", card->frame);
    name->setObjectName(QStringLiteral("billItemName_") + n);
    // Product names are shown as typed, never read as markup.
    name->setTextFormat(Qt::PlainText);
    texts->addWidget(name);
    card->rate = textLabel(QString(), "bodyMedium", card->frame);
    card->rate->setObjectName(QStringLiteral("billItemRate_") + n);
    texts->addWidget(card->rate);
    card->earlier = textLabel(QString(), "bodyMedium", card->frame);
    card->earlier->setObjectName(QStringLiteral("billItemReturnedBefore_") + n);
    texts->addWidget(card->earlier);
    top->addLayout(texts, 1);
    card->amount = textLabel(QString(), "title", card->frame);
    card->amount->setObjectName(QStringLiteral("billItemAmount_") + n);
    top->addWidget(card->amount, 0, Qt::AlignTop);
    layout->addLayout(top);
    auto* divider = new QFrame(card->frame);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);

    auto* steppers = new QHBoxLayout;
    // Builds one stepper: caption, minus, count, plus. The count label comes back through the
    // reference, so the card can keep it for refresh(), while the two buttons are returned for
    // connecting below.
    const auto group = [&](const QString& label, const QString& key, const QColor& colour, QLabel*& count) {
        auto* box = new QHBoxLayout;
        auto* caption = textLabel(label, "bodyMedium", card->frame);
        caption->setObjectName(key + QStringLiteral("Caption_") + n);
        box->addWidget(caption);
        QToolButton* minus = stepButton(QStringLiteral("\u2212"), key + QStringLiteral("Minus_") + n, colour, card->frame);
        count = textLabel(QString(), "title", card->frame, Qt::AlignCenter);
        count->setObjectName(key + QStringLiteral("Qty_") + n);
        // A floor on the width, so the row shifts less when a count goes from 9 to 10.
        count->setMinimumWidth(28);
        QToolButton* plus = stepButton(QStringLiteral("+"), key + QStringLiteral("Plus_") + n, colour, card->frame);
        box->addWidget(minus);
        box->addWidget(count);
        box->addWidget(plus);
        steppers->addLayout(box);
        return std::pair{minus, plus};
    };
    const auto [activeMinus, activePlus] = group(translate(QStringLiteral("Active Qty")), QStringLiteral("active"), colours.primary, card->active);
    steppers->addStretch();
    const auto [returnMinus, returnPlus] = group(translate(QStringLiteral("Return Qty")), QStringLiteral("return"), colours.error, card->returned);
    layout->addLayout(steppers);
    // Makes the click handler for one button from an edit operation and an item position, so all
    // four share the same guard and redraw. The inner lambda copies both, since the parameters are
    // gone by the time of a click. The return plus on card 2, for example, runs raiseReturn(2) on
    // m_edit.
    const auto step = [this](void (BillReturnEdit::*change)(int), int at) {
        return [this, change, at] {
            // The steppers stay enabled during a save. Without this check the sheet could show
            // quantities other than those already handed to the store.
            if (m_saving)
                return;
            (m_edit.*change)(at);
            refresh();
        };
    };
    connect(activeMinus, &QToolButton::clicked, this, step(&BillReturnEdit::lowerActive, index));
    connect(activePlus, &QToolButton::clicked, this, step(&BillReturnEdit::raiseActive, index));
    connect(returnMinus, &QToolButton::clicked, this, step(&BillReturnEdit::lowerReturn, index));
    connect(returnPlus, &QToolButton::clicked, this, step(&BillReturnEdit::raiseReturn, index));

    // Sits in the card from the start and is only shown or hidden, so refresh() need not build or
    // remove it.
    card->strip = new QFrame(card->frame);
    card->strip->setObjectName(QStringLiteral("billItemReturnStrip_") + n);
    card->strip->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 8px; }")
                                   .arg(card->strip->objectName(), KitTheme::rgba(colours.error, 0.12)));
    auto* stripRow = new QHBoxLayout(card->strip);
    card->stripText = textLabel(QString(), "bodyMedium", card->strip);
    card->stripText->setObjectName(QStringLiteral("billItemReturning_") + n);
    card->stripAmount = textLabel(QString(), "bodyMedium", card->strip);
    card->stripAmount->setObjectName(QStringLiteral("billItemReturnAmount_") + n);
    stripRow->addWidget(card->stripText, 1);
    stripRow->addWidget(card->stripAmount);
    layout->addWidget(card->strip);

    m_cardsLayout->addWidget(card->frame);
    // Appended in the same order as the items, so the card's place in this list equals its index.
    m_cards.append(card);
}

// Redraws everything from m_edit and m_saving, so whoever changes either calls this afterwards. It
// can be repeated freely: cards are updated in place and the summary is built anew.
void EditBillReturnSheet::refresh()
{
    const ThemeColors& colours = KitTheme::colors();
    const QList<EditBillItemState>& items = m_edit.items();
    // Stops at the shorter of the two lists, so an item without a card is passed over.
    for (int i = 0; i < m_cards.size() && i < items.size(); ++i) {
        const EditBillItemState& item = items[i];
        ItemCard& card = *m_cards[i];
        // One unit to return is enough to switch the card to the swap icon, the thicker border in
        // the error colour and the visible strip.
        const bool returning = item.returnQty > 0;
        card.icon->setPixmap(makeIcon(returning ? IconKind::swap : IconKind::basket, returning ? colours.error : colours.primary, 22).pixmap(22, 22));
        // The border is tied to the card's own object name, as in QFrame#billItemCard_0, so the
        // divider and labels inside, which are frames too, stay without it.
        card.frame->setStyleSheet(QStringLiteral("QFrame#%1 { border: %2px solid %3; border-radius: 12px; }")
                                      .arg(card.frame->objectName(), returning ? QStringLiteral("2") : QStringLiteral("1"),
                                           returning ? colours.error.name() : KitTheme::rgba(colours.onSurface, 0.2)));
        card.rate->setText(translate(QStringLiteral("Rate: ")) + money(item.unitPrice) + QStringLiteral("  \u2022  ") + translate(QStringLiteral("Orig Qty: "))
                           + wholeUnits(item.originalQty));
        card.earlier->setVisible(item.returnedBefore > 0);
        card.earlier->setText(translate(QStringLiteral("Returned earlier: ")) + wholeUnits(item.returnedBefore));
        // At a rate of 250 with 3 units active and 2 returning, this reads 750 and the strip below
        // reads 500 with a minus.
        card.amount->setText(money(item.unitPrice.times(item.activeQty)));
        card.active->setText(wholeUnits(item.activeQty));
        card.returned->setText(wholeUnits(item.returnQty));
        card.strip->setVisible(returning);
        card.stripText->setText(translate(QStringLiteral("Returning %1 unit(s) to stock")).arg(wholeUnits(item.returnQty)));
        card.stripAmount->setText(money(item.unitPrice.times(item.returnQty), u'-'));
    }

    // The summary is small: it is laid out afresh each time.
    for (QWidget* old : m_summary->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete old;
    const InvoiceModel& bill = m_edit.bill();
    // The text copy starts over together with the widgets. The old rows were deleted on the spot,
    // not scheduled, so the layout is empty and new rows fill it from the top. Only direct
    // children were listed, because the labels inside a row die with it.
    m_summaryRows.clear();
    // Adds one line and records its texts in the same step, so m_summaryRows matches the rows on
    // screen in content and order. The line is returned for callers that give it a look of its
    // own.
    const auto row = [this](const QString& label, const QString& amount, const char* name, const char* look) {
        m_summaryRows.append({label, amount});
        auto* line = new QWidget(m_summary);
        line->setObjectName(QLatin1String(name));
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(textLabel(label, look, line), 1);
        layout->addWidget(textLabel(amount, look, line));
        m_summaryLayout->addWidget(line);
        return line;
    };
    auto* heading = textLabel(translate(QStringLiteral("LIVE RETURN & TRANSCRIPT SUMMARY")), "bodyMedium", m_summary);
    heading->setObjectName("editBillSummaryHeading");
    m_summaryLayout->addWidget(heading);
    row(translate(QStringLiteral("Original Bill Subtotal")), money(m_edit.originalSubtotal()), "summaryOriginal", "bodyMedium");
    // Discount, tax and other charges get a row only when above zero, so a plain bill shows just
    // its subtotal and net amount.
    if (bill.discount.isPositive())
        row(translate(QStringLiteral("Discount")), money(bill.discount, u'-'), "summaryDiscount", "bodyMedium");
    if (bill.taxAmount.isPositive())
        row(translate(QStringLiteral("Tax")), money(bill.taxAmount, u'+'), "summaryTax", "bodyMedium");
    if (bill.otherCharges.isPositive())
        row(translate(QStringLiteral("Other Charges")), money(bill.otherCharges, u'+'), "summaryOther", "bodyMedium");
    if (m_edit.totalReturnedValue().isPositive()) {
        QWidget* returned = row(translate(QStringLiteral("Returned Value (Deducted)")), money(m_edit.totalReturnedValue(), u'-'), "summaryReturned",
                                "bodyLarge");
        // The rule reaches both labels of the row, label and amount alike.
        returned->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(colours.error.name()));
    }
    // Added directly and not through row(), so it does not appear in m_summaryRows.
    auto* divider = new QFrame(m_summary);
    divider->setFrameShape(QFrame::HLine);
    m_summaryLayout->addWidget(divider);
    // Taken once, so the rows below all come from the same calculation.
    const BillReturnFigures figures = m_edit.figures();
    row(translate(QStringLiteral("Updated Net Bill Amount")), money(figures.newTotal), "summaryNet", "title");
    // The refund as the store books it: cash only up to what was paid beyond the new total, the
    // rest off what the customer owes.
    if (figures.cashBack.isPositive()) {
        QWidget* refund = row(translate(QStringLiteral("Refund to Customer:")), money(figures.cashBack), "summaryRefund", "title");
        refund->setStyleSheet(QStringLiteral("QWidget#summaryRefund { background: rgba(22, 163, 74, 0.14); border-radius: 8px; }"));
        // row() sets the margins to zero; here the tinted background needs some room around the
        // text.
        refund->layout()->setContentsMargins(8, 6, 8, 6);
    }
    // Not an alternative to the refund row: when part of the refund is cash and part comes off the
    // balance, both rows show.
    if (figures.balanceCredit.isPositive())
        row(translate(QStringLiteral("Taken off Customer Balance:")), money(figures.balanceCredit, u'-'), "summaryBalanceCredit", "bodyLarge");
    // The extra of an exchange that raises the bill: taken now on a bill without a customer,
    // else added to what the customer owes.
    if (figures.collected.isPositive()) {
        QWidget* collect = row(translate(QStringLiteral("Collect from Customer:")), money(figures.collected), "summaryCollect", "title");
        collect->setStyleSheet(QStringLiteral("QWidget#summaryCollect { background: rgba(22, 163, 74, 0.14); border-radius: 8px; }"));
        collect->layout()->setContentsMargins(8, 6, 8, 6);
    }
    // What is not collected now goes to the balance. With an extra of 300 and nothing collected
    // the row shows 300; with all 300 collected the difference is zero and no row appears.
    if (const Money owed = figures.extra - figures.collected; owed.isPositive())
        row(translate(QStringLiteral("Added to Customer Balance:")), money(owed, u'+'), "summaryBalanceDebit", "bodyLarge");

    // The buttons follow m_saving alone, so save() only sets the flag and calls refresh() to lock
    // or release them.
    m_confirm->setBusy(m_saving);
    m_confirm->setText(translate(m_saving ? QStringLiteral("Updating Bill...") : QStringLiteral("Confirm Return && Save")));
    m_cancel->setEnabled(!m_saving);
    m_addItem->setEnabled(!m_saving);
}

// False means either that a save was already running or that the store refused; only the second
// shows a message. After the wait this object may no longer exist, so members are touched only
// behind the check of self.
QCoro::Task<bool> EditBillReturnSheet::save()
{
    if (m_saving)
        co_return false;
    // Set before the first wait, so a second press finds it and turns back. It is cleared only on
    // failure; after a stored edit the sheet stays locked while it closes.
    m_saving = true;
    refresh();
    const QPointer<EditBillReturnSheet> self(this);
    // What the save needs is taken now: the sheet may be closed while the store works.
    const InvoiceModel& bill = m_edit.bill();
    // Copies, because the callback at the end still needs them when the sheet and its edit may be
    // gone.
    const QList<KeptLine> kept = m_edit.keptLines();
    const QList<ReturnedLine> returned = m_edit.returnedLines();
    const BillReturnFigures figures = m_edit.figures();
    // The invoice store gets the whole refund, the shift only the cash part. With a refund of 500
    // of which 200 is cash, the store is given 500 and the shift books 200.
    const Money refund = figures.refund;
    const Money total = figures.newTotal;
    // Only money that leaves the drawer, or is taken at the counter, goes into the shift.
    const Money cashBack = figures.cashBack;
    const Money collected = figures.collected;
    const QString paymentMethod = bill.paymentMethodText();
    // Copied into the coroutine: the members would be destroyed with the sheet while the store's
    // work is still under way.
    const BillReturnActions actions = m_actions;
    const BillReturnSaved onSaved = m_onSaved;
    // The shift's refund (or the extra taken) is stored with the edit, or neither is.
    WritesAlongside booking;
    // At most one booking is made, and cash handed back comes first. With neither amount above
    // zero, or with the matching action left empty, the edit goes to the store with an empty
    // booking.
    if (cashBack.isPositive() && actions.returnBooking)
        booking = actions.returnBooking(paymentMethod, cashBack);
    else if (collected.isPositive() && actions.exchangeBooking)
        booking = actions.exchangeBooking(paymentMethod, collected);
    // Status, discount and tax go back as the bill has them; the lines, refund and total carry the
    // edit. This is also the last use of bill, which refers into the sheet and may not be read
    // after the wait.
    QCoro::Task<bool> update =
        actions.updateInvoice(bill.id, kept, returned, toText(bill.status), bill.discount, refund, bill.taxAmount, total, booking);
    const bool saved = co_await update;
    if (!saved) {
        if (self) {
            // Cleared before refresh(), which then gives the buttons back.
            m_saving = false;
            refresh();
            // The edit stays, so the cashier may try again or close the sheet.
            SnackBar::show(window(), translate(QStringLiteral("Failed to update bill. Please try again.")), SnackKind::error,
                           std::chrono::seconds(4));
        }
        co_return false;
    }
    if (self)
        accept();
    // The bill did change: the caller's follow-up runs even when the sheet was closed meanwhile.
    if (onSaved) {
        // Built from the copies, not from m_edit, so this works without the sheet. The total
        // passed along is the new one.
        QList<QJsonObject> keptMaps;
        for (const KeptLine& line : kept)
            keptMaps.append(BillReturnEdit::toJson(line));
        QList<QJsonObject> returnedMaps;
        for (const ReturnedLine& line : returned)
            returnedMaps.append(BillReturnEdit::toJson(line));
        onSaved(keptMaps, returnedMaps, total);
    }
    co_return true;
}

// Reads the products, asks in a dialog, then adds the chosen one to the edit with a card of its
// own. Each wait may outlast the sheet, so self is checked again after each before a member is
// used.
QCoro::Task<> EditBillReturnSheet::addOrExchange()
{
    // The edit being saved is the one the store receives; nothing joins it meanwhile.
    if (m_saving)
        co_return;
    const QPointer<EditBillReturnSheet> self(this);
    QList<ProductModel> products;
    // Without a products action the list stays empty and the message below is shown.
    if (m_actions.products) {
        QCoro::Task<QList<ProductModel>> reading = m_actions.products();
        products = co_await reading;
        // A save may have begun during the read, and its edit must then stay as it was handed
        // over.
        if (!self || m_saving)
            co_return;
    }
    if (products.isEmpty()) {
        SnackBar::show(window(), translate(QStringLiteral("No products available in inventory.")), SnackKind::error);
        co_return;
    }
    QPointer<AddExchangeItemDialog> dialog = new AddExchangeItemDialog(products, currencyProvider().state().symbol() + u' ', this);
    QCoro::Task<bool> asked = openAndAwaitAccepted(QPointer<AppDialog>(dialog.data()));
    const bool accepted = co_await asked;
    // The dialog is a child of the sheet and goes with it, so both are checked before the answer
    // is read.
    if (!self || !accepted || !dialog)
        co_return;
    if (const ProductModel* p = dialog->chosen()) {
        // The item must be in the edit first, because addCard() reads it by position. With 4 items
        // now in the edit, the new card gets index 3.
        m_edit.addItem(p->id, p->name, dialog->quantity(), dialog->rate());
        addCard(int(m_edit.items().size()) - 1);
        refresh();
    }
}

} // namespace tv

#include "moc_edit_bill_return_sheet.cpp"
