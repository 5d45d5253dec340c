/*
 * Lets the cashier choose how and into which account a digital payment is received. Chips, fields
 * and account rows write only to the shared PaymentDraft. What is shown is read back from there:
 * the changed signals of the draft, the bank accounts and the currency all lead to refresh, which
 * picks the waiting text, the error or the content, and then updates the chosen values and
 * rebuilds the rows. The draft is held by a QPointer, so the handlers test it before use. Adding
 * an account runs as a coroutine that may outlive the tab.
 */
#include "payment_bank_tab.h"

#include "payment_add_bank_dialog.h"
#include "payment_bank_account_row.h"
#include "payment_bank_card.h"
#include "payment_bank_look.h"
#include "payment_draft.h"

#include "features/banks/state/bank_notifier.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/text_label.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

namespace tv {

namespace {

// Matched by position with methodLabels: entry 2, the smartphone, belongs to "JazzCash". A label
// added there needs its icon here at the same place, or the chip loop reads past the end of this
// array.
const IconKind kPaymentMethodIcons[] = {IconKind::bank, IconKind::pointOfSale, IconKind::smartphone, IconKind::phone};

// The scroll area becomes the owner of the body, which is why callers may create it without a
// parent. The body is resized with the view, and scrolling works along one direction only; the bar
// of the other is switched off.
QScrollArea* paymentBankScroll(QWidget* body, Qt::Orientation along, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    if (along == Qt::Horizontal) {
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    return scroll;
}

} // namespace

// These English texts are the stored values: a chip writes its label to the draft and
// refreshChoice finds the chip by the same text. Translation happens only on display, through
// methodShown, so a change of language does not touch the draft.
const QStringList& PaymentBankTab::methodLabels()
{
    static const QStringList labels{QStringLiteral("Bank Transfer"), QStringLiteral("Online Payment"), QStringLiteral("JazzCash"),
                                    QStringLiteral("EasyPaisa")};
    return labels;
}

// Builds the widgets once; later changes only fill, show or hide them, apart from the account
// rows. The waiting text, the error and the scroll area share the outer layout, and refresh
// decides which are visible.
PaymentBankTab::PaymentBankTab(PaymentDraft* draft, QWidget* parent)
    : QWidget(parent)
    , m_draft(draft)
{
    setObjectName("paymentBankTab");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    m_waiting = textLabel(translate(QStringLiteral("Loading bank accounts...")), "bodyMedium", this, Qt::AlignCenter);
    m_waiting->setObjectName("paymentBankWaiting");
    outer->addWidget(m_waiting, 1);
    m_error = textLabel(QString(), "bodyMedium", this, Qt::AlignCenter);
    m_error->setObjectName("paymentBankError");
    // A label guesses by itself whether its text is rich text; an error message that holds tags
    // must appear as written.
    m_error->setTextFormat(Qt::PlainText);
    outer->addWidget(m_error, 1);

    m_content = new QWidget;
    m_content->setObjectName("paymentBankContent");
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    m_scroll = paymentBankScroll(m_content, Qt::Vertical, this);
    m_scroll->setObjectName("paymentBankScroll");
    outer->addWidget(m_scroll, 1);

    auto* chips = new QWidget;
    chips->setObjectName("paymentBankMethods");
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    for (int i = 0; i < methodLabels().size(); ++i) {
        const QString label = methodLabels()[i];
        KitButton* chip = chipButton(payment_bank::methodShown(label), chips);
        chip->setObjectName("paymentBankMethod");
        chip->setProperty("method", label);
        chip->setLeadingIcon(kPaymentMethodIcons[i]);
        chip->setAutoDefault(false);
        chipRow->addWidget(chip);
        m_methods.append(chip);
        connect(chip, &QPushButton::clicked, this, [this, label] {
            if (m_draft)
                m_draft->change([&](PaymentChoice& c) { c.digitalMethod = label; });
        });
    }
    chipRow->addStretch();
    QScrollArea* chipScroll = paymentBankScroll(chips, Qt::Horizontal, m_content);
    chipScroll->setObjectName("paymentBankMethodScroll");
    // Room for the scroll bar is kept even while it is not needed, so it does not cover the chips
    // when it appears: chips 32 high and a bar of 14 give 46.
    chipScroll->setFixedHeight(chips->sizeHint().height() + chipScroll->horizontalScrollBar()->sizeHint().height());
    column->addWidget(chipScroll);

    m_reference = new LabeledField({.hint = translate(QStringLiteral("Reference / Transaction ID / Slip # (Optional)")), .icon = IconKind::receipt},
                                   m_content);
    m_reference->setObjectName("paymentBankReference");
    connect(m_reference, &LabeledField::textChanged, this, [this](const QString& text) {
        if (m_draft)
            m_draft->change([&](PaymentChoice& c) { c.reference = text; });
    });
    column->addWidget(m_reference);

    m_card = new PaymentBankCard(m_content);
    m_card->hide();
    column->addWidget(m_card);

    auto* searchRow = new QHBoxLayout;
    m_search = new LabeledField({.hint = translate(QStringLiteral("Search bank by name or account...")), .icon = IconKind::search}, m_content);
    m_search->setObjectName("paymentBankSearch");
    connect(m_search, &LabeledField::textChanged, this, [this](const QString& text) {
        if (m_draft)
            m_draft->change([&](PaymentChoice& c) { c.bankSearch = text; });
    });
    searchRow->addWidget(m_search, 1);
    m_addBank = new KitButton(translate(QStringLiteral("+ Add Bank")), ButtonKind::outlined, m_content);
    m_addBank->setObjectName("paymentBankAdd");
    m_addBank->setAutoDefault(false);
    connect(m_addBank, &QPushButton::clicked, this, [this] { startDetached(addBank()); });
    searchRow->addWidget(m_addBank, 0, Qt::AlignBottom);
    column->addLayout(searchRow);

    // The rows have a widget of their own so that refreshList can hide them all together when the
    // empty panel takes their place.
    auto* rows = new QWidget(m_content);
    rows->setObjectName("paymentBankRows");
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    column->addWidget(rows);

    m_empty = new QWidget(m_content);
    m_empty->setObjectName("paymentBankEmpty");
    auto* empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(8, 24, 8, 24);
    empty->setSpacing(8);
    auto* mark = new QLabel(m_empty);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(makeIcon(IconKind::bank, payment_bank::kDepositGreen, 40).pixmap(40, 40));
    empty->addWidget(mark);
    m_emptyTitle = textLabel(QString(), "bodyLarge", m_empty, Qt::AlignCenter);
    m_emptyTitle->setObjectName("paymentBankEmptyTitle");
    empty->addWidget(m_emptyTitle);
    m_emptyText = textLabel(QString(), "bodyMedium", m_empty, Qt::AlignCenter);
    m_emptyText->setObjectName("paymentBankEmptyText");
    empty->addWidget(m_emptyText);
    m_emptyAdd = new KitButton(QString(), ButtonKind::filled, m_empty);
    m_emptyAdd->setObjectName("paymentBankEmptyAdd");
    m_emptyAdd->setAutoDefault(false);
    connect(m_emptyAdd, &QPushButton::clicked, this, [this] { startDetached(addBank()); });
    empty->addWidget(m_emptyAdd, 0, Qt::AlignHCenter);
    column->addWidget(m_empty);
    column->addStretch();

    connect(&bankAccountsProvider(), &Notifier::changed, this, &PaymentBankTab::refresh);
    connect(&currencyProvider(), &Notifier::changed, this, &PaymentBankTab::refresh);
    if (m_draft)
        connect(m_draft, &PaymentDraft::changed, this, &PaymentBankTab::refresh);
    // The signals tell only of later changes, so what is already loaded is shown here. It comes
    // last because refresh touches the widgets built above.
    refresh();
}

// With no list yet, loading shows the waiting text; with a list of 3 held, the 3 rows stay while
// loading runs. A failure hides the content even when a list is held. On an early return the
// hidden content keeps its old values until a later refresh gets through.
void PaymentBankTab::refresh()
{
    const BankAccountsState& state = bankAccountsProvider().state();
    const bool failed = state.status == BankAccountsState::Status::error;
    // A list held from before is shown while it loads again.
    const bool waiting = state.isLoading() && !state.list;
    m_waiting->setVisible(waiting);
    m_error->setVisible(failed);
    if (failed)
        m_error->setText(translate(QStringLiteral("Error loading banks: %1")).arg(translate(state.error.value_or(QString()))));
    m_scroll->setVisible(!waiting && !failed);
    if (waiting || failed || !m_draft)
        return;
    refreshChoice();
    refreshList();
}

// Needs a draft: refresh has tested it before calling this and refreshList.
void PaymentBankTab::refreshChoice()
{
    const PaymentChoice& choice = m_draft->choice();
    // indexOf gives -1 when the draft's method is none of the labels.
    markChosenChip(m_methods, int(methodLabels().indexOf(choice.digitalMethod)));
    // Another tab may have changed the shared reference while this one was hidden.
    if (m_reference->text() != choice.reference)
        m_reference->setText(choice.reference);
    // While the cashier types here, the draft already holds the same text and nothing is written
    // back into the field; only a search changed elsewhere is.
    if (m_search->text() != choice.bankSearch)
        m_search->setText(choice.bankSearch);
    // The card takes the account from the draft, not from the rows, so it stays visible when the
    // search leaves that account out of the list.
    if (choice.bank)
        m_card->showAccount(*choice.bank, choice.digitalMethod, choice.grandTotal);
    else
        m_card->hide();
}

// Throws all rows away and builds them anew in the order of the bank list, which is how a new
// search, balance, currency or choice reaches them.
void PaymentBankTab::refreshList()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // A row may be the button whose click brought us here.
            w->hide();
            w->deleteLater();
        }
        // Deleting a layout item does not delete its widget, so the two are released separately.
        delete item;
    }
    const PaymentChoice& choice = m_draft->choice();
    const QList<BankAccountModel> accounts = bankAccountsProvider().state().listOrEmpty();
    const std::optional<QString> chosenId = choice.bank ? choice.bank->id : std::nullopt;
    QWidget* body = m_rows->parentWidget();
    int shown = 0;
    for (const BankAccountModel& account : accounts) {
        if (!payment_bank::listsAccount(account, choice.bankSearch))
            continue;
        // chosenId is tested first because two empty optionals compare equal: with nothing chosen,
        // an account without an id would otherwise be marked as chosen.
        QPushButton* row = payment_bank::accountRow(account, chosenId && account.id == chosenId, body);
        // The account is captured by value, since the click comes long after this loop and its
        // list are gone.
        connect(row, &QPushButton::clicked, this, [this, account] {
            if (m_draft)
                m_draft->change([&](PaymentChoice& c) { c.bank = account; });
        });
        m_rows->addWidget(row);
        ++shown;
    }
    // With 3 accounts and a search that matches none, shown is 0 and the empty panel speaks of no
    // match; with no accounts at all it asks for a first one.
    body->setVisible(shown > 0);
    m_empty->setVisible(shown == 0);
    if (shown == 0)
        showEmpty(accounts.isEmpty());
}

void PaymentBankTab::showEmpty(bool noAccounts)
{
    m_emptyTitle->setText(translate(noAccounts ? QStringLiteral("No bank accounts found") : QStringLiteral("No matching banks found")));
    m_emptyText->setText(translate(noAccounts ? QStringLiteral("Add a bank or wallet account to receive customer payments")
                                              : QStringLiteral("Try searching for another bank name or add it now:")));
    // The button depends on the search alone, not on noAccounts: "Sample" gives Add "Sample"
    // Account, and an empty search puts the translated "New Bank" in its place.
    const QString search = m_draft->choice().bankSearch;
    m_emptyAdd->setText(translate(QStringLiteral("Add \"%1\" Account")).arg(search.isEmpty() ? translate(QStringLiteral("New Bank")) : search));
}

QCoro::Task<> PaymentBankTab::addBank()
{
    if (!m_draft)
        co_return;
    // The tab can be destroyed while the dialog is open, and this pointer then becomes null.
    QPointer self(this);
    const QString name = m_draft->choice().bankSearch;
    QCoro::Task<std::optional<BankAccountModel>> asking = askNewBankAccount(this, name);
    const std::optional<BankAccountModel> added = co_await asking;
    // self is tested first, because m_draft is a member and may be read only while the tab still
    // exists. A cancelled dialog answers none and leaves the chosen account as it was.
    if (!self || !m_draft || !added)
        co_return;
    // The search is left as it is, so an account stored under another name can be chosen and on
    // the card without having a row.
    m_draft->change([&](PaymentChoice& c) { c.bank = *added; });
}

} // namespace tv

#include "moc_payment_bank_tab.cpp"
