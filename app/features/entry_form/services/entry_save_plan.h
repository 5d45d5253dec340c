#pragma once
// What one SAVE of the entry form writes, worked out before anything is written: the ledger and
// cash-book calls in their order, the stock each item line moves and the stored attachment the
// entry no longer uses. Pure: the form's state, its opener and the loaded party lists go in; the
// saver only carries the plan out.
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/entry_form/models/entry_form_params.h"
#include "features/entry_form/models/entry_party_lists.h"
#include "features/entry_form/state/entry_form_state.h"
#include "features/ledger/services/party_ledger.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/products/models/stock_movement_request.h"

#include <QtCore/QSet>
#include <QtCore/QList>

#include <variant>

namespace tv {

struct ResolvedParty {
    std::optional<QString> id{};
    QString name{};
};

struct EntrySavePlan {
    using Call = std::variant<TransactionNotifier::NewEntry, TransactionNotifier::EntryEdit,
                              CashEntryNotifier::NewCashEntry, CashEntryNotifier::CashEdit>;

    // The writes in order. The first call's answer is the save's; the second runs only when the
    // first succeeded, and its answer changes nothing.
    QList<Call> calls{};
    // An edit of an entry without id: nothing can be written.
    bool missingId = false;
    // Booked after a successful write, one after the other.
    QList<StockMovementRequest> stockMoves{};
    // Products of stockMoves that an edit only gives back (their lines were taken out).
    QSet<QString> givenBackOnly{};
    // A stored attachment the saved entry no longer carries (removed or replaced).
    std::optional<QString> attachmentToDelete{};

    // What the plan was made of, for the refresh after the save and for tests.
    QString userNotes{};
    QDateTime date{};
    std::optional<QString> bankId{};
    QString bankName{};
    std::optional<ResolvedParty> customer{};
    std::optional<ResolvedParty> supplier{};
    QString partyNotes{};
    CashDirection direction = CashDirection::cashOut;

    static EntrySavePlan make(const EntryFormState& state, const EntryFormParams& params, const EntryPartyLists& lists,
                              Money amount, const QString& newId,
                              // The edited ledger entry's description as stored: an edit without
                              // item lines keeps it.
                              const std::optional<QString>& storedDescription = std::nullopt);

    // The user's words with the bill number behind them: "Rent (Bill No: 77)", or "Bill No: 77".
    static QString userNotesOf(const QString& note, const QString& billNo);
    // The entry type the party's ledger entry is written with: the form's own, except for a form
    // opened from a bank account, whose money in or out is booked by the party's column.
    static TransactionSubType partySubTypeOf(const EntryFormState& state, const EntryFormParams& params, PartyKind kind);
    // Goods follow the party: goods handed to a customer or sold for money leave the stock, goods
    // got from a supplier or bought for money come in, and a return goes the other way.
    static StockDirection stockDirectionOf(const EntryFormState& state, const EntryFormParams& params);
};

} // namespace tv
