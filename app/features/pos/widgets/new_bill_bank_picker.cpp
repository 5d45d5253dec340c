/*
 * Lets the user pick the bank account a bill is paid into, with one chip for each account. The
 * choice lives in the draft, not here: a chip click writes it to the draft, and the draft's signal
 * brings the picker to refresh its marks. A change of the account list first settles the draft's
 * choice against the new list, then rebuilds the chips, then refreshes. While there is no account
 * at all, a button to add one takes the place of the chips.
 */
#include "new_bill_bank_picker.h"

#include "payment_add_bank_dialog.h"

#include "features/pos/services/new_bill_draft.h"

#include "core/utils/async.h"
#include "core/utils/bidi_text.h"
#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/banks/state/bank_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include <algorithm>

namespace tv {

namespace {

// A chip keeps to a phone's width: a long bank name is cut with an ellipsis.
constexpr int kChipTextWidth = 240;

// The cut falls at the end of the text, so with a long bank name the account number is what goes
// first. The direction is applied after the cut, so that it covers the ellipsis as well.
QString bankChipText(const BankAccountModel& account, const QFontMetrics& metrics)
{
    QString text = account.bankName;
    if (!account.accountNumber.isEmpty())
        text += QStringLiteral(" \u2022 ") + account.accountNumber;
    return bidi_text::leftToRight(metrics.elidedText(text, Qt::ElideRight, kChipTextWidth));
}

} // namespace

NewBillBankPicker::NewBillBankPicker(NewBillDraft* draft, QWidget* parent)
    : QWidget(parent)
    , m_draft(draft)
{
    setObjectName("newBillBank");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_caption = textLabel(translate(QStringLiteral("Paid into")), "bodyMedium", this);
    m_caption->setObjectName("newBillBankCaption");
    column->addWidget(m_caption);
    m_chipsBody = new QWidget(this);
    m_chipsBody->setObjectName("newBillBankChips");
    auto* flow = new FlowLayout(m_chipsBody, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chipsBody);
    m_state = textLabel(QString(), "bodyMedium", this);
    m_state->setObjectName("newBillBankState");
    m_state->setTextFormat(Qt::PlainText);
    column->addWidget(m_state);
    m_addBank = new KitButton(translate(QStringLiteral("+ Add Bank")), ButtonKind::outlined, this);
    m_addBank->setObjectName("newBillAddBank");
    // Inside a dialog, Enter would otherwise be able to press this button; the chips are set the
    // same way.
    m_addBank->setAutoDefault(false);
    column->addWidget(m_addBank, 0, Qt::AlignLeading);

    connect(m_addBank, &QPushButton::clicked, this, [this] { startDetached(addBank()); });
    connect(&bankAccountsProvider(), &Notifier::changed, this, &NewBillBankPicker::accountsChanged);
    connect(m_draft, &NewBillDraft::changed, this, &NewBillBankPicker::refresh);
    // Draws the first state, and may already write to the draft: a single listed account is chosen
    // without a click.
    accountsChanged();
}

// True only once the list has loaded and is empty. Loading or a failed load is not the same as
// having no account.
bool NewBillBankPicker::noAccounts() const
{
    const BankAccountsState& state = bankAccountsProvider().state();
    return state.loaded() && state.listOrEmpty().isEmpty();
}

void NewBillBankPicker::accountsChanged()
{
    const BankAccountsState& state = bankAccountsProvider().state();
    // Until a list has loaded, the draft's choice is left as it is.
    if (state.loaded()) {
        const QList<BankAccountModel> accounts = state.listOrEmpty();
        const std::optional<BankAccountModel>& chosen = m_draft->bank();
        // An account gone from the shop (deleted, or another business's) is never paid into.
        const auto listed = std::find_if(accounts.begin(), accounts.end(), [&](const BankAccountModel& a) { return chosen && a.id == chosen->id; });
        // The chosen account is written again from the list, so the draft carries its current
        // details. Otherwise a sole account is taken, and with several the user has to choose.
        // With A chosen, a list of B alone selects B, while B and C, or an empty list, leave
        // nothing chosen.
        if (listed != accounts.end())
            m_draft->setBank(*listed);
        else if (accounts.size() == 1)
            m_draft->setBank(accounts.first());
        else
            m_draft->setBank(std::nullopt);
    }
    // The new chips carry no mark yet, so refresh has to come after the rebuild.
    rebuildChips();
    refresh();
}

void NewBillBankPicker::rebuildChips()
{
    for (KitButton* chip : m_chips) {
        // A chip may be the button whose click brought us here.
        chip->hide();
        chip->deleteLater();
    }
    // The old chips live until the event loop deletes them; out of this list, they are no longer
    // marked or counted by refresh.
    m_chips.clear();
    for (const BankAccountModel& account : bankAccountsProvider().state().listOrEmpty()) {
        KitButton* chip = chipButton(QString(), m_chipsBody);
        chip->setObjectName("newBillBankChip");
        // The text is set after the chip is made, because it is measured in the chip's own font.
        chip->setText(bankChipText(account, chip->fontMetrics()));
        chip->setToolTip(account.bankName + u'\n' + account.detailsText());
        chip->setProperty("bankId", account.idOrEmpty());
        chip->setAutoDefault(false);
        m_chipsBody->layout()->addWidget(chip);
        m_chips.append(chip);
        // The account is captured as a copy, so the click does not depend on the list it came
        // from.
        connect(chip, &QPushButton::clicked, this, [this, account] { m_draft->setBank(account); });
    }
}

void NewBillBankPicker::refresh()
{
    setVisible(m_draft->paysIntoBank());
    const BankAccountsState& state = bankAccountsProvider().state();
    // Loading and errors are told only when there is no list to show. A reload that fails over an
    // earlier list leaves its chips in place without a message.
    const bool failed = state.status == BankAccountsState::Status::error && !state.list;
    const bool waiting = state.isLoading() && !state.list;
    const bool none = noAccounts();
    const QString chosenId = m_draft->bank() ? m_draft->bank()->idOrEmpty() : QString();
    int chosen = -1;
    // An account without an id is never marked; otherwise an empty id would match every chip that
    // has none. With no match, chosen stays at -1.
    for (int i = 0; i < m_chips.size(); ++i)
        if (!chosenId.isEmpty() && m_chips[i]->property("bankId").toString() == chosenId)
            chosen = i;
    markChosenChip(m_chips, chosen);
    m_chipsBody->setVisible(!m_chips.isEmpty());

    QString said;
    if (waiting)
        said = translate(QStringLiteral("Loading bank accounts..."));
    else if (failed)
        said = translate(QStringLiteral("Error loading banks: %1")).arg(translate(state.error.value_or(QString())));
    else if (none)
        said = translate(kNoBankAccount);
    m_state->setText(said);
    m_state->setVisible(!said.isEmpty());
    // The empty style sheet takes the error colour off again when the label goes back to an
    // ordinary message.
    m_state->setStyleSheet(none || failed ? QStringLiteral("QLabel { color: %1; }").arg(KitTheme::colors().error.name()) : QString());
    m_addBank->setVisible(none);
    // Alone, the word that an account is needed says it all.
    m_caption->setVisible(!none && !failed);
}

QCoro::Task<> NewBillBankPicker::addBank()
{
    // The picker can be destroyed while the dialog is open, so members are touched after the wait
    // only if it still exists. A cancelled dialog gives no account and leaves the draft as it was.
    QPointer self(this);
    QCoro::Task<std::optional<BankAccountModel>> asking = askNewBankAccount(this, QString());
    const std::optional<BankAccountModel> added = co_await std::move(asking);
    if (!self || !added)
        co_return;
    m_draft->setBank(*added);
}

} // namespace tv

#include "moc_new_bill_bank_picker.cpp"
