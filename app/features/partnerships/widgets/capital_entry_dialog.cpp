/*
 * Records capital that a partner puts into a partnership or takes out of it. The partners are read
 * first, and the dialog is built only when there is at least one. withdrawable() works out the
 * limit of a withdrawal and serves two callers: showAvailable displays it as the choice changes,
 * and the save step enforces it on a fresh read. A stored entry invalidates the capital ledger,
 * the partners and the audit rows, and the page confirms it if it still exists.
 */
#include "capital_entry_dialog.h"

#include "core/utils/clock.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/services/partnership_ids.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_amounts.h"
#include "features/partnerships/widgets/partnership_dialog.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace tv {

namespace {

// What the partner may take out: the capital less the profit still payable to it, which goes
// out as a profit payout instead. Never below zero.
QCoro::Task<QueryOutcome<Money>> withdrawable(PartnershipRepository& repository, QString partnershipId, QString partnerId)
{
    // The reads run one after the other, and a failure of either returns its error without an
    // amount, so a failed read is not mistaken for a limit of zero.
    QCoro::Task<QueryOutcome<Money>> capitalRead = repository.getPartnerCapitalBalance(partnerId);
    const QueryOutcome<Money> capital = co_await std::move(capitalRead);
    if (!capital.ok())
        co_return QueryOutcome<Money>{std::nullopt, capital.error};
    QCoro::Task<QueryOutcome<PartnerProfitAccount>> accountRead = repository.getPartnerProfitAccountSummary(partnershipId, partnerId);
    const QueryOutcome<PartnerProfitAccount> account = co_await std::move(accountRead);
    if (!account.ok())
        co_return QueryOutcome<Money>{std::nullopt, account.error};
    // Capital of 1000 with 300 payable leaves 700 free. Capital of 200 with 300 payable would give
    // -100, which is returned as zero.
    const Money free = *capital.value - account.value->netProfitPayable;
    co_return QueryOutcome<Money>{free.isNegative() ? Money() : free};
}

QLabel* capitalCaption(QVBoxLayout* column, const QString& text, QWidget* parent)
{
    QLabel* caption = textLabel(text, "bodyMedium", parent);
    column->addWidget(caption);
    return caption;
}

} // namespace

QCoro::Task<> openRecordCapitalDialog(PartnershipWorkspace& workspace, PartnershipModel partnership)
{
    // All that is needed from the workspace is taken before the first await, and the page is held
    // by a guarded pointer because it may be closed during one.
    QPointer<QWidget> page(workspace.page());
    ProviderScope* scope = &workspace.scope();
    PartnershipRepository* repository = &partnershipRepositoryProvider(*scope);

    QCoro::Task<QueryOutcome<QList<PartnerModel>>> reading = repository->getPartners(partnership.id);
    const QueryOutcome<QList<PartnerModel>> read = co_await std::move(reading);
    if (!page)
        co_return;
    if (!read.ok()) {
        SnackBar::show(page, translate(QStringLiteral("Error: %1")).arg(read.error), SnackKind::error);
        co_return;
    }
    if (read.value->isEmpty()) {
        SnackBar::show(page, translate(QStringLiteral("Please add a partner first.")), SnackKind::info, std::chrono::seconds(4));
        co_return;
    }
    // Shared by the closures below, so the display and the save look up the same snapshot of
    // partners even though this coroutine is suspended meanwhile.
    const auto partners = std::make_shared<QList<PartnerModel>>(*read.value);
    const QString code = partnership_amounts::currencyCode(partnership.currency);

    auto* dialog = new PartnershipDialog(translate(QStringLiteral("Record Capital Transaction")), page);
    dialog->setObjectName("capitalEntryDialog");
    // The page lays out as the language reads; the dialog is a layer of its window, so it says so itself.
    dialog->setLayoutDirection(page->layoutDirection());
    dialog->setScrollable(true);
    QVBoxLayout* column = dialog->contentLayout();

    capitalCaption(column, translate(QStringLiteral("Select Partner")), dialog);
    auto* partnerPicker = new QComboBox(dialog);
    partnerPicker->setObjectName("capitalPartnerPicker");
    // The items carry no id: the picker's index is the index into partners. Sorting or filtering
    // the picker alone would book the entry to the wrong partner.
    for (const PartnerModel& p : *partners)
        partnerPicker->addItem(p.fullName);
    column->addWidget(partnerPicker);

    capitalCaption(column, translate(QStringLiteral("Transaction Type")), dialog);
    auto* typePicker = new QComboBox(dialog);
    typePicker->setObjectName("capitalTypePicker");
    // The label is translated, while the item's data holds the fixed type that is compared below
    // and stored with the entry.
    typePicker->addItem(translate(QStringLiteral("Additional Capital Investment")), QStringLiteral("additional_investment"));
    typePicker->addItem(translate(QStringLiteral("Capital Withdrawal")), QStringLiteral("withdrawal"));
    column->addWidget(typePicker);

    auto* amount = new LabeledField(LabeledField::Params{.label = translate(QStringLiteral("Amount (%1) *")).arg(code)}, dialog);
    amount->setObjectName("capitalAmountField");
    column->addWidget(amount);
    QLabel* available = textLabel(QString(), "bodySmall", dialog);
    available->setObjectName("capitalAvailable");
    available->hide();
    column->addWidget(available);
    auto* narration = new LabeledField(LabeledField::Params{.label = translate(QStringLiteral("Narration / Remarks"))}, dialog);
    narration->setObjectName("capitalNarrationField");
    column->addWidget(narration);

    // The amount free to withdraw of the chosen partner, read again at each choice; a read that
    // a newer choice overtook is dropped.
    struct Free {
        int generation = 0;
        std::optional<Money> amount;
    };
    const auto free = std::make_shared<Free>();
    const QString partnershipId = partnership.id;
    const QString businessId = partnership.businessId;
    const QString currency = partnership.currency;
    const auto showAvailable = [=] {
        const bool withdrawal = typePicker->currentData().toString() == QLatin1String("withdrawal");
        available->setVisible(withdrawal);
        // Raised even when no withdrawal is chosen, so that an earlier read still under way loses
        // its claim on the label. If partner A's read starts as 1 and partner B's as 2, A's late
        // answer still carries 1 and is dropped.
        const int generation = ++free->generation;
        free->amount.reset();
        available->clear();
        if (!withdrawal)
            return;
        const int at = partnerPicker->currentIndex();
        if (at < 0 || at >= partners->size())
            return;
        QPointer<QLabel> label(available);
        // The lambda captures nothing and takes everything as parameters, because a coroutine
        // keeps copies of its parameters but not of its closure, which is destroyed at the end of
        // this statement while the read may still be running.
        startDetached([](PartnershipRepository* repository, QString partnershipId, QString partnerId, QString currency,
                         std::shared_ptr<Free> free, int generation, QPointer<QLabel> label) -> QCoro::Task<> {
            QCoro::Task<QueryOutcome<Money>> asking = withdrawable(*repository, partnershipId, partnerId);
            const QueryOutcome<Money> answer = co_await std::move(asking);
            // The label goes with the dialog, so it is tested after the await and before any use;
            // the shared Free stays alive through this coroutine's own copy.
            if (!label || free->generation != generation)
                co_return;
            if (!answer.ok()) {
                label->setText(translate(QStringLiteral("Error: %1")).arg(answer.error));
                co_return;
            }
            free->amount = *answer.value;
            label->setText(translate(QStringLiteral("Available to withdraw: %1")).arg(partnership_amounts::money(currency, *answer.value)));
        }(repository, partnershipId, partners->at(at).id, currency, free, generation, label));
    };
    // Connected after both pickers are filled, so filling them starts no read. The dialog opens on
    // the investment type with the label hidden, which is the state showAvailable would set.
    QObject::connect(partnerPicker, &QComboBox::currentIndexChanged, dialog, showAvailable);
    QObject::connect(typePicker, &QComboBox::currentIndexChanged, dialog, showAvailable);
    // A refusal belongs to the amount it was given for, so editing the text clears it.
    QObject::connect(amount, &LabeledField::textChanged, amount, [amount] { amount->setError(QString()); });

    dialog->addCancel(translate(QStringLiteral("Cancel")));
    dialog->addSave(translate(QStringLiteral("Save Entry")), [=]() -> QCoro::Task<QString> {
        // Zero and negative amounts stop here for both types. A withdrawal is therefore stored as
        // a positive amount too, and the transaction type alone tells its direction.
        const Money value = partnership_amounts::amountInput(amount->text());
        if (!value.isPositive()) {
            const QString refusal = translate(QStringLiteral("Enter an amount above zero."));
            amount->setError(refusal);
            co_return refusal;
        }
        const int at = partnerPicker->currentIndex();
        if (at < 0 || at >= partners->size())
            co_return translate(QStringLiteral("Please add a partner first."));
        // Copied out of the list, so the limit check and the entry use the partner chosen when the
        // save began.
        const PartnerModel partner = partners->at(at);
        const QString type = typePicker->currentData().toString();
        // Left blank it is an empty narration, not none: a null text binds as NULL.
        QString narrationText = narration->text().trimmed();
        if (narrationText.isNull())
            narrationText = QStringLiteral("");
        QPointer<LabeledField> amountField(amount);
        // Only a withdrawal has an upper limit; an investment goes straight to the write. A limit
        // that cannot be read refuses the withdrawal.
        if (type == QLatin1String("withdrawal")) {
            // Read now: a payout or a distribution since the dialog opened moves the limit.
            QCoro::Task<QueryOutcome<Money>> asking = withdrawable(*repository, partnershipId, partner.id);
            const QueryOutcome<Money> limit = co_await std::move(asking);
            if (!limit.ok())
                co_return limit.error;
            // The limit itself is allowed: with 700 free, 700 passes and 701 is refused. The
            // refusal is shown at the field and also returned, since a text that is not empty
            // marks the save as failed.
            if (value > *limit.value) {
                const QString refusal =
                    translate(QStringLiteral("A withdrawal can be at most %1.")).arg(partnership_amounts::money(currency, *limit.value));
                if (amountField)
                    amountField->setError(refusal);
                co_return refusal;
            }
        }
        // One reading of the clock gives the entry the same transaction and creation time.
        const QDateTime now = Clock::instance().now();
        CapitalTransactionModel movement;
        movement.id = partnership_ids::newId(QStringLiteral("CAP_"));
        movement.partnershipId = partnershipId;
        movement.businessId = businessId;
        movement.partnerId = partner.id;
        movement.partnerName = partner.fullName;
        movement.transactionType = type;
        movement.amount = value;
        movement.balanceAfter = Money();
        movement.paymentMethod = QStringLiteral("cash");
        movement.narration = narrationText;
        movement.transactionDate = now;
        movement.createdAt = now;
        QCoro::Task<PartnershipWrite> writing = repository->recordCapitalTransaction(movement);
        const PartnershipWrite written = co_await std::move(writing);
        // A failed write returns before the lists are invalidated, so they are read again only
        // after an entry was stored.
        if (!written.ok())
            co_return written.error;
        capitalLedgerProvider(*scope).invalidate();
        partnersListProvider(*scope).invalidate();
        auditLogsProvider(*scope).invalidate();
        co_return QString();
    });

    QCoro::Task<bool> waiting = openAndAwaitAccepted(QPointer<AppDialog>(dialog));
    const bool saved = co_await std::move(waiting);
    // A cancelled dialog gives false and shows no message. The page is tested again because it may
    // have gone while the dialog was awaited.
    if (saved && page)
        SnackBar::show(page, translate(QStringLiteral("Capital entry saved.")), SnackKind::success);
}

} // namespace tv
