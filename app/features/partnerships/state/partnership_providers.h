#pragma once
// What the partnership workspace reads of the book, one provider per value: the repository, the
// active business, its partnerships (newest first), the chosen partnership's id and the
// partnership worked on (the chosen one, else the newest), and six lists of that partnership.
// Each list follows the partnership worked on and reads the repository again when it changes or
// when a screen calls invalidate() after a write; invalidating the partnerships reads the choice
// and the six lists again. A business switch or a clear-all empties them all (the chosen id
// stays, and falls back to the newest partnership of the new business).
#include "core/providers/notifier.h"
#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "features/partnerships/data/partnership_repository.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tv {

class ProviderScope;

class ActiveBusinessIdNotifier : public QueryNotifier<QueryState<QString>> {
public:
    explicit ActiveBusinessIdNotifier(AppContext& context, QObject* parent = nullptr);
};

class PartnershipsListNotifier : public QueryNotifier<QueryState<QList<PartnershipModel>>> {
public:
    PartnershipsListNotifier(AppContext& context, PartnershipRepository& repository, QObject* parent = nullptr);
};

// The id the user picked (or a screen set after creating one); none at first. Kept for the
// app's life, also across a business switch.
class SelectedPartnershipIdNotifier : public StateNotifier<std::optional<QString>> {
public:
    using StateNotifier::StateNotifier;
    void select(std::optional<QString> id) { setState(std::move(id)); }
};

// The partnership worked on: the chosen one when the list holds it, else the list's first (the
// newest); none for a business without partnerships. Loading or failed while the list is.
class SelectedPartnershipNotifier : public StateNotifier<QueryState<std::optional<PartnershipModel>>> {
public:
    using State = QueryState<std::optional<PartnershipModel>>;
    SelectedPartnershipNotifier(PartnershipsListNotifier& list, SelectedPartnershipIdNotifier& chosen, QObject* parent = nullptr);
    // Reads the partnerships again, and through them the choice.
    void invalidate();

    static std::optional<PartnershipModel> choose(const QList<PartnershipModel>& partnerships, const std::optional<QString>& chosenId);

private:
    void recompute();
    void choiceChanged(bool waited = false);

    QPointer<PartnershipsListNotifier> m_list;
    QPointer<SelectedPartnershipIdNotifier> m_chosen;
};

// What a list of the partnership worked on does for the choice's state: fail with it, wait for
// it, show nothing (no partnership), or read the partnership's rows.
struct FollowedPartnership {
    enum class Step { failed, waiting, none, read };
    Step step = Step::waiting;
    std::optional<QString> error{};
    QString partnershipId{};

    static FollowedPartnership of(const SelectedPartnershipNotifier::State& selected);
};

// One list of the partnership worked on, read from the repository with its id; an empty list
// when there is none. An answer overtaken by a newer read is dropped.
template <typename T>
class PartnershipListNotifier : public StateNotifier<QueryState<QList<T>>> {
public:
    using State = QueryState<QList<T>>;
    using Read = std::function<QCoro::Task<QueryOutcome<QList<T>>>(QString partnershipId)>;

    PartnershipListNotifier(SelectedPartnershipNotifier& selected, Read read, QObject* parent = nullptr)
        : StateNotifier<State>({}, parent), m_selected(&selected), m_read(std::move(read))
    {
        QObject::connect(&selected, &Notifier::changed, this, [this] { follow(); });
        follow();
    }

    void invalidate() { follow(); }

private:
    void follow()
    {
        const int generation = ++m_generation;
        if (!m_selected)
            return;
        const FollowedPartnership followed = FollowedPartnership::of(m_selected->state());
        switch (followed.step) {
        case FollowedPartnership::Step::failed:
            publish(State::Status::error, followed.error);
            return;
        case FollowedPartnership::Step::waiting:
            publish(State::Status::loading, std::nullopt);
            return;
        case FollowedPartnership::Step::none:
            this->setState(State::data({}));
            return;
        case FollowedPartnership::Step::read:
            break;
        }
        publish(State::Status::loading, std::nullopt);
        startDetached(readFor(QPointer<PartnershipListNotifier>(this), generation, followed.partnershipId));
    }

    // The last answer stays beside a reading or failed state.
    void publish(typename State::Status status, std::optional<QString> error)
    {
        State next;
        next.status = status;
        next.value = this->state().value;
        next.error = std::move(error);
        this->setState(std::move(next));
    }

    static QCoro::Task<> readFor(QPointer<PartnershipListNotifier> self, int generation, QString partnershipId)
    {
        const Read read = self->m_read;
        QueryOutcome<QList<T>> answer;
        try {
            answer = co_await read(partnershipId);
        } catch (...) {
            answer.error = error_hooks::currentExceptionText();
        }
        if (!self || self->m_generation != generation)
            co_return;
        if (answer.ok()) {
            self->setState(State::data(std::move(*answer.value)));
            co_return;
        }
        self->publish(State::Status::error, answer.error);
    }

    QPointer<SelectedPartnershipNotifier> m_selected;
    Read m_read;
    int m_generation = 0;
};

using PartnersListNotifier = PartnershipListNotifier<PartnerModel>;
using ProfitCalculationsNotifier = PartnershipListNotifier<ProfitCalculationModel>;
using PayoutsListNotifier = PartnershipListNotifier<PayoutModel>;
using AgreementsListNotifier = PartnershipListNotifier<AgreementDocumentModel>;
using AuditLogsNotifier = PartnershipListNotifier<PartnershipAuditModel>;
// Every distribution row of the partnership, newest first; read once per change, not per build.
using DistributionsListNotifier = PartnershipListNotifier<ProfitDistributionModel>;
// Each partner's profit account, in the partners' order.
using ProfitAccountsNotifier = PartnershipListNotifier<PartnerProfitAccountRow>;

// The capital ledger of the partnership worked on, newest first, read a page at a time: the
// newest page first, then each readMore() appends the next. An invalidate() after a write reads
// again from the newest as many rows as were shown (at least a page), so the list shown keeps its
// length; another partnership starts again at its newest page. The state holds the rows read so
// far, newest first.
class CapitalLedgerNotifier : public StateNotifier<QueryState<QList<CapitalTransactionModel>>> {
public:
    using State = QueryState<QList<CapitalTransactionModel>>;
    using Read = std::function<QCoro::Task<QueryOutcome<CapitalLedgerPage>>(QString partnershipId, int limit,
                                                                            std::optional<CapitalLedgerCursor> after)>;
    static constexpr int kPage = 200;

    CapitalLedgerNotifier(SelectedPartnershipNotifier& selected, Read read, QObject* parent = nullptr);

    void invalidate();
    // Whether rows older than those read are left.
    bool hasMore() const { return m_next.has_value(); }
    // Reads the next page and appends it; nothing while a read runs or when no page is left.
    void readMore();
    bool readingMore() const { return m_readingMore; }

private:
    void follow(int rows);
    void publish(State::Status status, std::optional<QString> error);
    static QCoro::Task<> readFirst(QPointer<CapitalLedgerNotifier> self, int generation, QString partnershipId, int rows);
    static QCoro::Task<> readNext(QPointer<CapitalLedgerNotifier> self, int generation, QString partnershipId, CapitalLedgerCursor after);

    QPointer<SelectedPartnershipNotifier> m_selected;
    Read m_read;
    int m_generation = 0;
    // The partnership the rows are of, and where its next page starts.
    QString m_partnershipId;
    std::optional<CapitalLedgerCursor> m_next;
    bool m_readingMore = false;
};

// The active business's live cash summary (today's and the month's money in and out, what the
// month's distributions settled). Read once per change of the books it counts, never per build:
// after a write of the cash book, the expense book or the voucher register (once the event loop
// turns, so a burst is read once), after their rows arrive from the backend, and when a screen
// calls invalidate() after a settlement, distribution or payout. While no screen follows it,
// changes are passed over; the next screen that follows it reads once if the file took a write
// meanwhile.
class LiveCashSummaryNotifier : public QueryNotifier<QueryState<LiveCashSummary>> {
public:
    explicit LiveCashSummaryNotifier(ProviderScope& scope, QObject* parent = nullptr);

    void readSoon();
    // A screen shows the summary, or no longer does.
    void follow();
    void unfollow();
    bool followed() const { return m_followers > 0; }

    // Runs before each read's queries (tests count the reads there).
    void setBeforeRead(std::function<void()> hook) { m_asked->beforeRead = std::move(hook); }

protected:
    bool readWanted() const override;
    void readPassedOver() override;

private:
    // What the reads share with the notifier: the base class reads from its constructor.
    struct Asked {
        // A change came that no read has covered yet.
        bool stale = false;
        // The file's write stamp as the last read began.
        std::pair<qint64, qint64> seen{-1, -1};
        std::function<void()> beforeRead;
    };
    LiveCashSummaryNotifier(ProviderScope& scope, std::shared_ptr<Asked> asked, QObject* parent);
    void watchStore(QObject* store);
    void storePublished();
    bool fileMoved() const;

    std::shared_ptr<Asked> m_asked;
    QTimer m_soon;
    int m_followers = 0;
    bool m_everFollowed = false;
};

PartnershipRepository& partnershipRepositoryProvider(ProviderScope& scope);
ActiveBusinessIdNotifier& activeBusinessIdProvider(ProviderScope& scope);
PartnershipsListNotifier& partnershipsListProvider(ProviderScope& scope);
SelectedPartnershipIdNotifier& selectedPartnershipIdProvider(ProviderScope& scope);
SelectedPartnershipNotifier& selectedPartnershipProvider(ProviderScope& scope);
PartnersListNotifier& partnersListProvider(ProviderScope& scope);
CapitalLedgerNotifier& capitalLedgerProvider(ProviderScope& scope);
ProfitCalculationsNotifier& profitCalculationsProvider(ProviderScope& scope);
PayoutsListNotifier& payoutsListProvider(ProviderScope& scope);
AgreementsListNotifier& agreementsListProvider(ProviderScope& scope);
AuditLogsNotifier& auditLogsProvider(ProviderScope& scope);
DistributionsListNotifier& distributionsListProvider(ProviderScope& scope);
ProfitAccountsNotifier& profitAccountsProvider(ProviderScope& scope);
LiveCashSummaryNotifier& liveCashSummaryProvider(ProviderScope& scope);

} // namespace tv
