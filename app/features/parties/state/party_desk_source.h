#pragma once
// The customer or supplier store as the desktop view reads it: the parties of one kind with their
// balances, the ledger of one of them, the totals, and the writes the view asks for.
#include "core/providers/list_state.h"
#include "features/parties/services/party_desk.h"
#include "features/parties/models/party_name_maps.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>

namespace tv {

class Notifier;
class ProviderScope;
struct CashEntryModel;

class PartyDeskSource {
public:
    PartyDeskSource(PartyKind kind, ProviderScope& scope) : m_kind(kind), m_scope(&scope) {}

    PartyKind kind() const { return m_kind; }
    // The parties in the store's order with their balances; loading or failed as the store is.
    ListState<PartyBookRow> parties() const;
    // The party of this id among all loaded parties (archived ones too).
    std::optional<PartyBookRow> party(const QString& id) const;
    // None until the books' balances are read.
    std::optional<Money> balance(const QString& id) const;
    std::optional<NetLedgerBalance> totals() const;
    // The names the party on the other side of an entry is found among.
    PartyNameMaps names() const;
    std::optional<CashEntryModel> cashMirror(const QString& entryId) const;

    // What the view watches: the party store and the books' balances.
    QList<Notifier*> watched() const;

    // Starts the party store and the cash book loading again, without waiting.
    void reload() const;
    // The party's other fields stay as they are.
    QCoro::Task<bool> savePhoto(PartyBookRow party, QByteArray bytes) const;

private:
    PartyKind m_kind;
    ProviderScope* m_scope;
};

} // namespace tv
