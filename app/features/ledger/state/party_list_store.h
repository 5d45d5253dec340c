#pragma once
// What the customer and supplier stores share on the record store: the list of the active
// business's parties, their photos taken from the media map when a row lacks one, handed to the
// party roster on every change. A record type gives its table, its reading rule and its ledger view.
#include "core/providers/record_store.h"
#include "features/ledger/data/party_rows.h"
#include "features/ledger/state/party_roster.h"
#include "features/ledger/state/party_list_state.h"

#include <QtCore/QPointer>

namespace tv {

template <typename Record>
class PartyListStore : public RecordStore<Record> {
public:
    using State = PartyListState<Record>;

    PartyListStore(AppContext& context, RecordTable table, PartyKind kind, PartyRosterNotifier& roster, QObject* parent)
        : RecordStore<Record>(context, std::move(table), parent), m_kind(kind), m_roster(&roster)
    {
        this->mirrorPictures(Record::table().media, QStringLiteral("photo_url"));
        QObject::connect(this, &Notifier::changed, this, [this] {
            if (!m_roster)
                return;
            QList<LedgerParty> parties;
            for (const Record& r : this->state().listOrEmpty())
                parties.append(r.toLedgerParty());
            m_roster->setParties(m_kind, std::move(parties));
        });
        QObject::connect(&roster, &PartyRosterNotifier::openingBalanceCleared, this, [this](PartyKind k, const QString& id) {
            if (k == m_kind)
                zeroCachedBalance(id);
        });
    }

    // Never fails to its caller; always ends with a list, possibly empty.
    QCoro::Task<> loadList() { return this->load(); }

    // An empty list (a business switch, a sign-out) until the next load fills it.
    void resetState() override
    {
        RecordStore<Record>::resetState();
        this->publish({});
    }

    // Sets the cached opening balance of the records of this id to 0, in memory only.
    void zeroCachedBalance(const QString& id)
    {
        QList<Record> list = this->state().listOrEmpty();
        for (Record& r : list)
            if (r.id == id)
                r.cachedBalance = Money();
        this->publish(std::move(list));
    }

protected:
    // The photo address the list holds for this id; none when the id is not in the list.
    std::optional<QString> listedPhotoOf(const QString& id) const
    {
        const std::optional<Record> r = this->record(id);
        return r ? r->photoUrl : std::nullopt;
    }

    PartyKind kind() const { return m_kind; }

private:
    PartyKind m_kind;
    QPointer<PartyRosterNotifier> m_roster;
};

} // namespace tv
