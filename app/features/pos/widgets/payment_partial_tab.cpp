/*
 * Builds the form for paying part of a bill now and leaving the rest on a customer's account.
 * Edits and clicks write to the draft, and the draft's changed signal runs refresh(), which brings
 * the fields, the split, the receiving account and the customer part back in line with it. Changes
 * in the bank and customer lists lead to the same refresh(). Two members keep this loop quiet:
 * m_filling marks text written by the code and not by the user, and m_listedFor remembers the
 * search the customer rows were built for.
 */
#include "payment_partial_tab.h"

#include "counter_amounts.h"
#include "payment_add_bank_dialog.h"
#include "payment_draft.h"
#include "payment_party_add_dialog.h"
#include "payment_party_row.h"
#include "payment_party_rules.h"

#include "features/banks/state/bank_notifier.h"
#include "features/customers/state/customer_notifier.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/text_label.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

// Marks the paid amount and a balanced posting; the red below marks the balance due and a posting
// that does not balance.
const QColor kPartialGreen{0x16, 0xA3, 0x4A};
const QColor kPartialRed{0xDC, 0x26, 0x26};
// Fixed height of the customer list in pixels; longer lists scroll inside it.
constexpr int kPartialCustomerBox = 140;
// Percentages of the grand total; each one makes a button and is part of that button's object
// name.
constexpr int kPartialShares[] = {25, 50, 75};

// Adds a caption with an empty amount beside it and returns the amount's label, which
// refreshSplit() fills later. A null tone leaves the amount bold in its usual colour.
QLabel* partialSummaryLine(QVBoxLayout* box, const QString& label, const char* name, const QColor* tone, QWidget* parent)
{
    auto* line = new QHBoxLayout;
    line->addWidget(textLabel(label, "bodyLarge", parent), 1);
    auto* amount = textLabel(QString(), "bodyLarge", parent, Qt::AlignRight | Qt::AlignVCenter);
    amount->setObjectName(name);
    amount->setWordWrap(false);
    // Amounts read left to right in every language.
    amount->setLayoutDirection(Qt::LeftToRight);
    amount->setStyleSheet(tone ? QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(tone->name()) : QStringLiteral("QLabel { font-weight: bold; }"));
    line->addWidget(amount);
    box->addLayout(line);
    return amount;
}

QLabel* partialHeading(const QString& text, QWidget* parent)
{
    auto* heading = textLabel(text, "fieldLabel", parent);
    heading->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    return heading;
}

// An account "Main" with number 12, a balance of 500 and the symbol "Rs" reads "Main - 12 (Rs
// 500)".
QString partialBankEntry(const BankAccountModel& bank)
{
    return bank.bankName + QStringLiteral(" - ") + bank.accountNumber + QStringLiteral(" (") + currencyProvider().state().symbol() + u' ' +
           counter_amounts::exactAmount(bank.cachedBalance) + u')';
}

} // namespace

// Creates every section once, from top to bottom. Later refreshes show, hide or refill these
// widgets, and only the customer rows and the bank entries are made anew. The draft is kept as a
// plain pointer and must outlive the tab's use of it.
PaymentPartialTab::PaymentPartialTab(PaymentDraft* draft, QWidget* parent)
    : QWidget(parent)
    , m_draft(draft)
{
    setObjectName("paymentPartialTab");
    const ThemeColors& colours = KitTheme::colors();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("partialScroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 8, 8);
    column->setSpacing(10);
    // The scroll area takes ownership of the body, which was made without a parent. Its layout is
    // already set by now, as the scroll area needs it to size the body.
    scroll->setWidget(body);

    // 0. The split.
    auto* summary = new QFrame(body);
    summary->setObjectName("partialSummary");
    // The selector names this one frame because QLabel is itself a QFrame: a bare QFrame rule
    // would draw the border around the labels inside too.
    summary->setStyleSheet(QStringLiteral("QFrame#partialSummary { background: %1; border: 1px solid %2; border-radius: 12px; }")
                               .arg(KitTheme::rgba(colours.primary, 0.06), KitTheme::rgba(colours.primary, 0.25)));
    auto* summaryBox = new QVBoxLayout(summary);
    summaryBox->setContentsMargins(14, 10, 14, 10);
    m_total = partialSummaryLine(summaryBox, translate(QStringLiteral("Total Bill Amount:")), "partialTotal", nullptr, summary);
    m_paid = partialSummaryLine(summaryBox, translate(QStringLiteral("Paid (Received Now):")), "partialPaid", &kPartialGreen, summary);
    m_due = partialSummaryLine(summaryBox, translate(QStringLiteral("Customer Balance Due:")), "partialDue", &kPartialRed, summary);
    column->addWidget(summary);

    // 1. The part paid now.
    column->addWidget(partialHeading(translate(QStringLiteral("1. Enter Amount Being Paid Now")), body));
    auto* amountLine = new QHBoxLayout;
    m_amount = new LabeledField({.hint = translate(QStringLiteral("e.g. 5000")), .prefix = currencyProvider().state().symbol() + u' '}, body);
    m_amount->setObjectName("partialAmount");
    // A hint to on-screen keyboards, not a check: other text can still be entered and reaches the
    // draft as typed.
    m_amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amount->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    amountLine->addWidget(m_amount, 1);
    QToolButton* clearAmount = paymentIconButton(IconKind::close, translate(QStringLiteral("Clear")), "partialAmountClear", body);
    amountLine->addWidget(clearAmount, 0, Qt::AlignVCenter);
    column->addLayout(amountLine);
    // textChanged also fires when refresh() sets the text, so m_filling keeps that from being
    // written to the draft as a new edit.
    connect(m_amount->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_filling)
            m_draft->change([&](PaymentChoice& c) { c.partialAmount = text; });
    });
    // Empties the draft's amount and not the field itself; refresh() then clears the field.
    connect(clearAmount, &QToolButton::clicked, this, [this] { m_draft->change([](PaymentChoice& c) { c.partialAmount.clear(); }); });

    auto* shares = new QHBoxLayout;
    for (int percent : kPartialShares) {
        auto* share = new KitButton(QStringLiteral("%1%").arg(percent), ButtonKind::outlined, body);
        share->setObjectName(QStringLiteral("partialShare%1").arg(percent));
        // Inside a dialog an auto-default button can be pressed by Enter typed elsewhere, which
        // would overwrite the amount.
        share->setAutoDefault(false);
        share->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        shares->addWidget(share, 1);
        connect(share, &QPushButton::clicked, this, [this, percent] {
            // The grand total is read at the click, so the share is that of the bill as it stands
            // then. It is stored as text because the draft keeps what the field shows.
            const Money amount = payment_party::quickShare(m_draft->grandTotal(), percent);
            m_draft->change([&](PaymentChoice& c) { c.partialAmount = counter_amounts::exactAmount(amount); });
        });
    }
    column->addLayout(shares);

    // 2. Where the part paid now goes.
    column->addWidget(partialHeading(translate(QStringLiteral("2. Receiving Account (For Paid Portion)")), body));
    auto* accounts = new QHBoxLayout;
    // Cash comes first and bank second; refreshAccount() marks the chosen chip by these positions,
    // 0 and 1.
    const struct {
        const char* text;
        const char* name;
        IconKind icon;
        const QString* account;
    } accountChoices[] = {{"Cash in Hand", "partialCash", IconKind::cash, &PaymentChoice::kCashAccount},
                          {"Bank Account", "partialBank", IconKind::bank, &PaymentChoice::kBankAccount}};
    for (const auto& choice : accountChoices) {
        auto* chip = new KitButton(translate(QString::fromUtf8(choice.text)), ButtonKind::outlined, choice.icon, body);
        chip->setObjectName(choice.name);
        chip->setAutoDefault(false);
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        accounts->addWidget(chip, 1);
        m_accountChips.append(chip);
        // The handler gets its own copy of the account, as the array of choices ends with the
        // constructor.
        const QString account = *choice.account;
        connect(chip, &QPushButton::clicked, this, [this, account] { m_draft->change([&](PaymentChoice& c) { c.partialAccount = account; }); });
    }
    column->addLayout(accounts);

    // Takes the picker's place while the bank account is chosen but the list of banks is empty;
    // refreshAccount() shows at most one of the two.
    m_noBanks = new QWidget(body);
    m_noBanks->setObjectName("partialNoBanks");
    auto* noBanks = new QHBoxLayout(m_noBanks);
    noBanks->setContentsMargins(0, 0, 0, 0);
    auto* notice = textLabel(translate(QStringLiteral("No bank accounts found in database.")), "bodyMedium", m_noBanks);
    notice->setObjectName("partialNoBanksNotice");
    noBanks->addWidget(notice, 1);
    auto* addBankButton = new KitButton(translate(QStringLiteral("Add Bank")), ButtonKind::outlined, IconKind::bank, m_noBanks);
    addBankButton->setObjectName("partialAddBank");
    addBankButton->setAutoDefault(false);
    noBanks->addWidget(addBankButton);
    column->addWidget(m_noBanks);
    connect(addBankButton, &QPushButton::clicked, this, [this] { startDetached(addBank()); });

    m_bankRow = new QWidget(body);
    m_bankRow->setObjectName("partialBankRow");
    auto* bankRow = new QVBoxLayout(m_bankRow);
    bankRow->setContentsMargins(0, 0, 0, 0);
    bankRow->setSpacing(4);
    bankRow->addWidget(textLabel(translate(QStringLiteral("Select Receiving Bank Account")), "fieldLabel", m_bankRow));
    auto* bankLine = new QHBoxLayout;
    m_banks = new QComboBox(m_bankRow);
    m_banks->setObjectName("partialBankPicker");
    m_banks->setAccessibleName(translate(QStringLiteral("Select Receiving Bank Account")));
    // The picker's width follows the minimum length set below and not its longest entry, so a long
    // bank name can't stretch the column.
    m_banks->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_banks->setMinimumContentsLength(12);
    // Seen while the current index is -1, that is, while no listed bank is the chosen one.
    m_banks->setPlaceholderText(translate(QStringLiteral("Select Receiving Bank Account")));
    bankLine->addWidget(m_banks, 1);
    QToolButton* addBankIcon = paymentIconButton(IconKind::bank, translate(QStringLiteral("Add New Bank Account to Database")), "partialAddBankIcon", m_bankRow);
    bankLine->addWidget(addBankIcon);
    bankRow->addLayout(bankLine);
    column->addWidget(m_bankRow);
    connect(addBankIcon, &QToolButton::clicked, this, [this] { startDetached(addBank()); });
    // activated comes from the user's pick and not from setCurrentIndex(), so refilling the picker
    // never chooses a bank.
    connect(m_banks, &QComboBox::activated, this, [this](int index) {
        const QString id = m_banks->itemData(index).toString();
        // The entry holds an id, and the account is looked up in the list as it is now. If no
        // account has that id any more, the draft stays as it was.
        for (const BankAccountModel& bank : bankAccountsProvider().state().listOrEmpty())
            if (bank.id == id) {
                m_draft->change([&](PaymentChoice& c) { c.bank = bank; });
                return;
            }
    });

    // 3. The customer who owes the rest.
    auto* customerHeading = new QHBoxLayout;
    customerHeading->addWidget(partialHeading(translate(QStringLiteral("3. Customer Account (For Remaining Balance)")), body), 1);
    auto* addCustomerLink = new KitButton(translate(QStringLiteral("+ Add Customer")), ButtonKind::text, body);
    addCustomerLink->setObjectName("partialAddCustomer");
    addCustomerLink->setAutoDefault(false);
    customerHeading->addWidget(addCustomerLink);
    column->addLayout(customerHeading);
    connect(addCustomerLink, &QPushButton::clicked, this, [this] { startDetached(quickAddPaymentCustomer(this, m_draft)); });

    // Search field and rows in one container, so refreshCustomer() can swap them as a whole for
    // the card of the chosen customer.
    m_customerSearchBox = new QWidget(body);
    auto* searchBox = new QVBoxLayout(m_customerSearchBox);
    searchBox->setContentsMargins(0, 0, 0, 0);
    m_search = new LabeledField({.hint = translate(QStringLiteral("Search customer name/phone...")), .icon = IconKind::search}, m_customerSearchBox);
    m_search->setObjectName("partialSearch");
    searchBox->addWidget(m_search);
    m_customers = new QScrollArea(m_customerSearchBox);
    m_customers->setObjectName("partialCustomers");
    m_customers->setWidgetResizable(true);
    m_customers->setFixedHeight(kPartialCustomerBox);
    m_customers->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_customers->setStyleSheet(QStringLiteral("QScrollArea#partialCustomers { border: 1px solid %1; border-radius: 10px; }").arg(colours.fieldBorder.name()));
    searchBox->addWidget(m_customers);
    column->addWidget(m_customerSearchBox);
    // Each edit of the search goes through the draft, and the refresh that follows rebuilds the
    // rows for the new text.
    connect(m_search->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_filling)
            m_draft->change([&](PaymentChoice& c) { c.partySearch = text; });
    });

    m_customerCard = new QFrame(body);
    m_customerCard->setObjectName("partialCustomerCard");
    m_customerCard->setStyleSheet(QStringLiteral("QFrame#partialCustomerCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                      .arg(KitTheme::rgba(colours.primary, 0.08), KitTheme::rgba(colours.primary, 0.35)));
    auto* cardLine = new QHBoxLayout(m_customerCard);
    cardLine->setContentsMargins(12, 8, 8, 8);
    auto* cardTexts = new QVBoxLayout;
    m_customerName = textLabel(QString(), "title", m_customerCard);
    m_customerName->setObjectName("partialCustomerName");
    // A name is free text: left to itself the label could read characters such as "<b>" as
    // formatting.
    m_customerName->setTextFormat(Qt::PlainText);
    cardTexts->addWidget(m_customerName);
    m_customerBalance = textLabel(QString(), "bodyMedium", m_customerCard);
    m_customerBalance->setObjectName("partialCustomerBalance");
    cardTexts->addWidget(m_customerBalance);
    cardLine->addLayout(cardTexts, 1);
    QToolButton* clearCustomer = paymentIconButton(IconKind::close, translate(QStringLiteral("Remove")), "partialCustomerClear", m_customerCard);
    cardLine->addWidget(clearCustomer, 0, Qt::AlignTop);
    column->addWidget(m_customerCard);
    // Resets the customer alone; the search box comes back in place of the card.
    connect(clearCustomer, &QToolButton::clicked, this, [this] { m_draft->change([](PaymentChoice& c) { c.customer.reset(); }); });

    m_reference = new LabeledField({.hint = translate(QStringLiteral("Reference / Cheque # (Optional)")), .icon = IconKind::receipt}, body);
    m_reference->setObjectName("partialReference");
    column->addWidget(m_reference);
    connect(m_reference->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_filling)
            m_draft->change([&](PaymentChoice& c) { c.reference = text; });
    });

    // The posting the sale will make.
    auto* posting = new QFrame(body);
    posting->setObjectName("partialPosting");
    posting->setStyleSheet(QStringLiteral("QFrame#partialPosting { background: %1; border-radius: 12px; }").arg(KitTheme::rgba(colours.bodyMedium, 0.08)));
    auto* postingBox = new QVBoxLayout(posting);
    postingBox->setContentsMargins(14, 10, 14, 10);
    postingBox->setSpacing(4);
    postingBox->addWidget(partialHeading(translate(QStringLiteral("Automatic Double-Entry Posting Preview")), posting));
    // Captures by reference, which holds because it is called only within this constructor. Plain
    // text again, since two of the lines carry a bank's or a customer's name.
    const auto postingLine = [&](const char* name) {
        auto* line = textLabel(QString(), "bodyMedium", posting);
        line->setObjectName(name);
        line->setTextFormat(Qt::PlainText);
        postingBox->addWidget(line);
        return line;
    };
    m_postAccount = postingLine("partialPostingAccount");
    m_postParty = postingLine("partialPostingParty");
    m_postSales = postingLine("partialPostingSales");
    m_postBalanced = postingLine("partialPostingBalanced");
    column->addWidget(posting);
    column->addStretch(1);

    connect(m_draft, &PaymentDraft::changed, this, &PaymentPartialTab::refresh);
    connect(&customersProvider(), &Notifier::changed, this, [this] {
        // The search text may be the same while the customers behind it have changed. Without the
        // reset, refreshCustomerList() would take the rows as current and keep the old ones.
        m_listedFor.reset();
        refresh();
    });
    connect(&bankAccountsProvider(), &Notifier::changed, this, &PaymentPartialTab::refresh);
    // Nothing has been filled in yet: the first values, and which sections show, come from this
    // call.
    refresh();
}

void PaymentPartialTab::refresh()
{
    const PaymentChoice& c = m_draft->choice();
    // Writing the draft back into the fields is not an edit of them.
    m_filling = true;
    // Set only when different: setText() moves the cursor to the end, which would disturb typing
    // in the middle of the text, as each keystroke comes back here through the draft.
    if (m_amount->text() != c.partialAmount)
        m_amount->setText(c.partialAmount);
    if (m_search->text() != c.partySearch)
        m_search->setText(c.partySearch);
    if (m_reference->text() != c.reference)
        m_reference->setText(c.reference);
    // Cleared once the three fields are written, or later typing would be ignored.
    m_filling = false;
    refreshSplit();
    refreshAccount();
    refreshCustomer();
}

// Shows one split twice, as a summary and as bookkeeping lines. With 400 paid and 600 due on a
// total of 1000, the debits read 400 and 600 and the sales credit 1000.
void PaymentPartialTab::refreshSplit()
{
    const PaymentChoice& c = m_draft->choice();
    const CurrencyNotifier& currency = currencyProvider();
    const payment_party::PartialSplit split = payment_party::partialSplit(c);
    m_total->setText(currency.format(split.total));
    m_paid->setText(currency.format(split.paid));
    m_due->setText(currency.format(split.due));

    const bool toBank = c.partialAccount == PaymentChoice::kBankAccount;
    // Until a bank is picked the line has the general name "Bank Account"; the customer's line
    // below falls back in the same way.
    const QString account = !toBank ? translate(QStringLiteral("Cash in Hand")) : c.bank ? c.bank->bankName : translate(QStringLiteral("Bank Account"));
    const QString party = c.customer ? c.customer->name : translate(QStringLiteral("Customer Account"));
    m_postAccount->setText(translate(QStringLiteral("• Dr. %1 : %2")).arg(account, currency.format(split.paid)));
    m_postParty->setText(translate(QStringLiteral("• Dr. %1 : %2")).arg(party, currency.format(split.due)));
    m_postSales->setText(translate(QStringLiteral("• Cr. Sales Account : %1")).arg(currency.format(split.total)));
    // More paid now than the bill leaves the debits above the credit: not said to balance.
    m_postBalanced->setText(split.balanced ? translate(QStringLiteral("Total Debit = Total Credit (Balanced)"))
                                           : translate(QStringLiteral("Not balanced: the amount paid now is more than the bill")));
    m_postBalanced->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg((split.balanced ? kPartialGreen : kPartialRed).name()));
}

void PaymentPartialTab::refreshAccount()
{
    const PaymentChoice& c = m_draft->choice();
    const bool toBank = c.partialAccount == PaymentChoice::kBankAccount;
    // Whatever is not the bank account counts as cash, so one of the two chips is always marked.
    markChosenChip(m_accountChips, toBank ? 1 : 0);
    const QList<BankAccountModel> banks = bankAccountsProvider().state().listOrEmpty();
    m_noBanks->setVisible(toBank && banks.isEmpty());
    m_bankRow->setVisible(toBank && !banks.isEmpty());
    // The picker is hidden in these cases and keeps its old entries; it is refilled when it shows
    // again.
    if (!toBank || banks.isEmpty())
        return;
    // Clearing, filling and selecting would otherwise send the picker's index signals for changes
    // the user did not make.
    const QSignalBlocker quiet(m_banks);
    m_banks->clear();
    int chosen = -1;
    for (const BankAccountModel& bank : banks) {
        // An account without an id could not be found again from its entry, so it is not offered.
        if (!bank.id)
            continue;
        // The count before adding is the position this entry is about to get. It can differ from
        // the position in the list: with a first account lacking an id, the third account becomes
        // entry 1 and not 2.
        if (c.bank && c.bank->id == bank.id)
            chosen = m_banks->count();
        m_banks->addItem(partialBankEntry(bank), *bank.id);
    }
    // Stays -1 when no bank is chosen or the chosen one is not listed, which leaves the picker
    // without a selection.
    m_banks->setCurrentIndex(chosen);
}

// Shows either the card or the search with its rows, never both.
void PaymentPartialTab::refreshCustomer()
{
    const PaymentChoice& c = m_draft->choice();
    m_customerCard->setVisible(c.customer.has_value());
    m_customerSearchBox->setVisible(!c.customer);
    if (c.customer) {
        m_customerName->setText(c.customer->name);
        m_customerBalance->setText(translate(QStringLiteral("Current Balance: %1")).arg(currencyProvider().format(c.customer->cachedBalance)));
        // The rows are hidden now, so they are not rebuilt. A customer change in the meantime has
        // reset m_listedFor, and the rows are made anew once the card is closed.
        return;
    }
    refreshCustomerList();
}

void PaymentPartialTab::refreshCustomerList()
{
    const QString search = m_draft->choice().partySearch;
    // Every change of the draft leads here, even a digit in the amount. Stopping for an unchanged
    // search spares the rebuild and keeps the list's scroll position. Before the first build
    // m_listedFor is unset, which differs even from an empty search.
    if (m_listedFor == search)
        return;
    m_listedFor = search;
    // The row clicked may be the one being replaced: the old list goes once the click is over.
    if (QWidget* old = m_customers->takeWidget()) {
        // Taken out of the scroll area, the old list belongs to this code and must be deleted
        // here. Left in place, it would be deleted at once by setWidget() below, perhaps during a
        // click on one of its rows.
        old->hide();
        old->deleteLater();
    }
    auto* list = new QWidget;
    list->setObjectName("partialCustomerList");
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(4, 4, 4, 4);
    rows->setSpacing(2);
    const QList<CustomerModel> customers = payment_party::searchedCustomers(customersProvider().state().listOrEmpty(), search);
    for (const CustomerModel& customer : customers) {
        QPushButton* row = paymentPartyRow(
            {.name = customer.name, .phone = customer.phoneNumber, .fallbackLetter = QStringLiteral("C"), .balance = customer.cachedBalance, .balanceCaption = false},
            list);
        row->setObjectName("partialCustomerRow");
        // The customer is captured by value, because the list searched above is gone by the time a
        // row is clicked.
        connect(row, &QPushButton::clicked, this,
                [this, customer] { m_draft->change([&](PaymentChoice& ch) { payment_party::attachCustomer(ch, customer); }); });
        rows->addWidget(row);
    }
    if (customers.isEmpty()) {
        // With nothing searched the button offers a new customer; after a search without matches
        // it repeats the text, so "Ali" gives: Add "Ali" to Database.
        auto* add = new KitButton(search.isEmpty() ? translate(QStringLiteral("New Customer")) : translate(QStringLiteral("Add \"%1\" to Database")).arg(search),
                                  ButtonKind::outlined, IconKind::personAdd, list);
        add->setObjectName("partialEmptyAddCustomer");
        add->setAutoDefault(false);
        connect(add, &QPushButton::clicked, this, [this] { startDetached(quickAddPaymentCustomer(this, m_draft)); });
        // Together with the stretch after the rows, this centres the button vertically. When there
        // are rows, the later stretch alone keeps them at the top.
        rows->addStretch(1);
        rows->addWidget(add, 0, Qt::AlignHCenter);
    }
    rows->addStretch(1);
    // Set last, with layout and rows complete; from here the scroll area owns the list.
    m_customers->setWidget(list);
}

// Asks for a new bank account and makes it the receiving one. It runs detached from the click, so
// nothing waits for its result.
QCoro::Task<> PaymentPartialTab::addBank()
{
    // The tab may be destroyed while the question is open. The pointer then turns null, and it
    // must be checked after the wait before a member is touched.
    QPointer self(this);
    auto asking = askNewBankAccount(this, QString());
    const std::optional<BankAccountModel> added = co_await asking;
    // No account came back, or the tab is gone: the draft keeps its choice.
    if (!self || !added)
        co_return;
    // Bank and receiving account are set in one change, so the new account is also the one in use,
    // even if the question was opened while cash was chosen.
    m_draft->change([&](PaymentChoice& c) {
        c.bank = *added;
        c.partialAccount = PaymentChoice::kBankAccount;
    });
}

} // namespace tv

#include "moc_payment_partial_tab.cpp"
