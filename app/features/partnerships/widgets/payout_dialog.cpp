#include "payout_dialog.h"

#include "core/utils/clock.h"
#include "core/widgets/snack_bar.h"
#include "features/partnerships/data/partnership_refusals.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/services/partnership_ids.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/payout_dialog_form.h"
#include "l10n/translate.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>

#include <chrono>

namespace tv {

namespace {

// The provider's state once its read is done: a write just before invalidated it, and the
// dialog must not offer figures from before that write.
template <typename N>
QCoro::Task<typename N::State> settledState(QPointer<N> notifier)
{
    while (notifier && notifier->state().isLoading()) {
        auto changed = qCoro(notifier.data(), &Notifier::changed, std::chrono::seconds(5));
        co_await std::move(changed);
    }
    if (!notifier) {
        typename N::State gone;
        gone.status = N::State::Status::error;
        co_return gone;
    }
    co_return notifier->state();
}

} // namespace

QCoro::Task<> openRecordPayoutDialog(PartnershipWorkspace& workspace, PartnershipModel partnership)
{
    QPointer<QWidget> page(workspace.page());
    ProviderScope* scope = &workspace.scope();
    QPointer<PartnersListNotifier> partnersSource(&partnersListProvider(*scope));
    // Asked for now, so both reads go on together.
    QPointer<ProfitAccountsNotifier> accountsSource(&profitAccountsProvider(*scope));

    auto partnersRead = settledState(partnersSource);
    const PartnersListNotifier::State partners = co_await std::move(partnersRead);
    if (!page)
        co_return;
    if (partners.status == PartnersListNotifier::State::Status::error) {
        SnackBar::show(page, translate(QStringLiteral("Error: ")) + partners.error.value_or(QString()), SnackKind::error);
        co_return;
    }
    if (!partners.value || partners.value->isEmpty()) {
        SnackBar::show(page, translate(QStringLiteral("Please add a partner first.")), SnackKind::warning);
        co_return;
    }

    auto accountsRead = settledState(accountsSource);
    const ProfitAccountsNotifier::State accounts = co_await std::move(accountsRead);
    if (!page)
        co_return;
    // A failed read counts as nothing payable: the dialog still opens, and the book itself
    // refuses what goes beyond a partner's limits.
    QHash<QString, Money> payable;
    if (accounts.loaded() && accounts.value)
        for (const PartnerProfitAccountRow& row : *accounts.value)
            payable.insert(row.partnerId, row.account.netProfitPayable);

    PartnershipRepository* repository = &partnershipRepositoryProvider(*scope);
    auto* dialog = new PayoutDialog(partnership, *partners.value, std::move(payable), page);
    QPointer<PayoutDialog> form(dialog);
    dialog->setDisburseAction([form, repository, page, scope, partnershipId = partnership.id]() -> QCoro::Task<QString> {
        // The dialog cannot close while this runs, and runs one press at a time.
        PayoutModel payout = form->draft();
        auto numbering = repository->generatePayoutVoucherNo(partnershipId);
        const QueryOutcome<QString> voucher = co_await std::move(numbering);
        // No number, no payout: said as a failure even when the reading gave no reason.
        if (!voucher.ok()) {
            const QString reason = voucher.error.isEmpty() ? translate(partnership_refusals::kNotSaved).arg(QString()) : voucher.error;
            co_return reason;
        }
        payout.id = partnership_ids::newId(QStringLiteral("PAY_"));
        payout.voucherNo = *voucher.value;
        payout.payoutDate = Clock::instance().now();
        payout.createdAt = payout.payoutDate;
        auto recording = repository->recordPayout(payout);
        const PartnershipWrite written = co_await std::move(recording);
        if (!written.ok())
            co_return written.error;
        if (page) {
            // A payout is a capital movement with its audit row, and it changes what the partner
            // may still be paid.
            payoutsListProvider(*scope).invalidate();
            partnersListProvider(*scope).invalidate();
            capitalLedgerProvider(*scope).invalidate();
            profitAccountsProvider(*scope).invalidate();
            auditLogsProvider(*scope).invalidate();
        }
        co_return QString();
    });
    auto shown = openAndAwaitAccepted(QPointer<AppDialog>(dialog));
    co_await std::move(shown);
}

} // namespace tv
