/*
 * Shows the desktop entry-detail dialog and translates its typed answer into the QVariant that the
 * party desk hook returns.
 */
#include "desk_entry_opener.h"

#include "features/ledger/widgets/desktop_transaction_detail_dialog.h"

namespace tv {

decltype(PartyDeskHooks::openEntry) deskEntryDetailOpener()
{
    return [](QWidget* context, std::optional<LinkedPartyInfo> linked, QString partyName, TransactionModel entry,
              Money runningBalance) -> QCoro::Task<QVariant> {
        auto task = DesktopTransactionDetailDialog::show(context, std::move(linked), std::move(partyName), std::move(entry),
                                                         runningBalance);
        const TransactionDetailAnswer answer = co_await std::move(task);
        switch (answer) {
        case TransactionDetailAnswer::edit: co_return QVariant(QStringLiteral("edit"));
        case TransactionDetailAnswer::changed: co_return QVariant(true);
        case TransactionDetailAnswer::closed: co_return QVariant(false);
        case TransactionDetailAnswer::dismissed: break;
        }
        // An invalid QVariant gives false from toBool(), just as the closed answer does; only
        // isValid() tells the two apart.
        co_return QVariant();
    };
}

} // namespace tv
