#pragma once
// What the customer and supplier stores share: the list of the active business's records,
// loaded local-first with the backend's rows merged in, and handed to the ledger engine on every
// change. A record type gives its table, its reading rule and its ledger view.
#include "core/providers/notifier.h"
#include "core/services/business_service.h"
#include "core/offline/connectivity_service.h"
#include "core/backend/backend_client.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "features/ledger/data/party_rows.h"
#include "features/ledger/state/party_ledger_notifier.h"
#include "features/ledger/state/party_list_state.h"

#include <QtCore/QPointer>

namespace tv {

template <typename Record>
class PartyListStore : public StateNotifier<PartyListState<Record>> {
public:
    using State = PartyListState<Record>;

    PartyListStore(PartyKind kind, PartyLedgerNotifier& ledger, QObject* parent)
        : StateNotifier<State>(State{}, parent), m_kind(kind), m_ledger(&ledger)
    {
        QObject::connect(this, &Notifier::changed, this, [this] {
            if (!m_ledger)
                return;
            QList<LedgerParty> parties;
            for (const Record& r : this->state().listOrEmpty())
                parties.append(r.toLedgerParty());
            m_ledger->setParties(m_kind, std::move(parties));
        });
        QObject::connect(&ledger, &PartyLedgerNotifier::openingBalanceCleared, this, [this](PartyKind k, const QString& id) {
            if (k == m_kind)
                zeroCachedBalance(id);
        });
    }

    // Never fails to its caller; always ends with a list, possibly empty.
    QCoro::Task<> loadList()
    {
        QPointer<QObject> self(this);
        const PartyRows::Table table = Record::table();
        try {
            const QString business = co_await BusinessService::instance().getActiveBusinessId();
            const QList<QJsonObject> local = co_await PartyRows::local(table, business);
            if (!self)
                co_return;
            setRecords(local);
            if (ConnectivityService::instance().isOnline() && BackendClient::instance().isConfigured()) {
                const PartyRows::Remote remote = co_await PartyRows::remote(table, business);
                if (!self)
                    co_return;
                if (remote.remote)
                    setRecords(*remote.remote);
                if (remote.merged)
                    setRecords(*remote.merged);
            }
        } catch (...) {
            if (self && !this->state().list)
                this->setState(State{State::Status::error, std::nullopt, error_hooks::currentExceptionText()});
        }
        if (self && this->state().status != State::Status::data)
            this->setState(State::data(this->state().listOrEmpty()));
    }

    void resetState() { this->setState(State::data({})); }

    // Sets the cached opening balance of the records of this id to 0, in memory only.
    void zeroCachedBalance(const QString& id)
    {
        QList<Record> list = this->state().listOrEmpty();
        for (Record& r : list)
            if (r.id == id)
                r.cachedBalance = Money();
        this->setState(State::data(std::move(list)));
    }

protected:
    // The photo address the list holds for this id; none when the id is not in the list.
    std::optional<QString> listedPhotoOf(const QString& id) const
    {
        for (const Record& r : this->state().dataList().value_or(QList<Record>()))
            if (r.id == id)
                return r.photoUrl;
        return std::nullopt;
    }

    void prepend(const Record& record)
    {
        QList<Record> list = this->state().dataList().value_or(QList<Record>());
        list.prepend(record);
        this->setState(State::data(std::move(list)));
    }

    template <typename Change>
    void replaceWhere(const QString& id, Change change)
    {
        QList<Record> list = this->state().dataList().value_or(QList<Record>());
        for (Record& r : list)
            if (r.id == id)
                change(r);
        this->setState(State::data(std::move(list)));
    }

    PartyKind kind() const { return m_kind; }

private:
    // Rows that cannot be read are left out and named in the log; the rest still shows.
    void setRecords(const QList<QJsonObject>& rows)
    {
        QList<Record> list;
        list.reserve(rows.size());
        for (const QJsonObject& row : rows) {
            QString error;
            if (auto r = Record::fromJson(row, &error))
                list.append(std::move(*r));
            else
                notice(QStringLiteral("Skipped unreadable ") + Record::table().singular.toLower() + QStringLiteral(" row: "), error);
        }
        this->setState(State::data(std::move(list)));
    }

    PartyKind m_kind;
    QPointer<PartyLedgerNotifier> m_ledger;
};

} // namespace tv
