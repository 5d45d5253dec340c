#pragma once
// The party on the other side of a ledger or cash-book entry: its party tag first, then its
// party columns, then the generated phrases of older entries, whose names are looked up among
// the business's customers, suppliers and banks. The party whose ledger is being viewed is never
// the answer. Pure: reads only what it is given, never throws.
#include "core/ledger/linked_party_info.h"
#include "features/ledger/models/transaction_model.h"

#include <QtCore/QList>
#include <QtCore/QPair>

#include <optional>

namespace tv {

// Id to display name, in the order of the loaded list.
using PartyNames = QList<QPair<QString, QString>>;

// The fields of a cash-book entry that name its party.
struct CashEntryLink {
    std::optional<QString> description{};
    std::optional<QString> partyType{};
    std::optional<QString> partyId{};
    std::optional<QString> category{};
};

// The party whose ledger is being viewed.
struct LedgerViewer {
    std::optional<QString> currentCustomerId{};
    std::optional<QString> currentSupplierId{};
};

// The bank account being viewed.
struct BankViewer {
    std::optional<QString> currentBankId{};
    std::optional<QString> currentBankName{};
};

class LinkedPartyResolver {
public:
    static std::optional<LinkedPartyInfo> forTransaction(const TransactionModel& entry, const PartyNames& banks,
                                                         const PartyNames& customers, const PartyNames& suppliers,
                                                         const LedgerViewer& viewer = {});

    static std::optional<LinkedPartyInfo> forCashEntry(const CashEntryLink& entry, const PartyNames& customers,
                                                       const PartyNames& suppliers, const PartyNames& banks,
                                                       const BankViewer& viewer = {});

    // Every name forTransaction may look up among the parties for the entry, and every party id it
    // may read a name of, each as PartyLedger::nameKey gives it (ids as "#" and the id): what a
    // party's change may change the answer for. More than it looks up, never less.
    static QStringList lookedUpBy(const TransactionModel& entry);

    // The id of the first party whose name equals the wanted one, ignoring letter case.
    static std::optional<QString> firstNamed(const PartyNames& names, const QString& wanted);
    // A list's names map; a repeated id keeps its first place and its last name.
    static PartyNames namesOf(const QList<QPair<QString, QString>>& records);
};

} // namespace tv
