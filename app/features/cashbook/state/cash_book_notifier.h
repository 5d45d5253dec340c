#pragma once
// The till of the active business as the cash book's screens show it, read by SQL on the database
// worker (till_rows), never the whole book in memory: the figures (cash in hand, today's money in
// and out) and the overview list (today's rows, else the newest ones). Until the first answer is
// in the state holds no value, so a screen shows that it is still reading, never a zero.
//
// Read again after a write to the cash book, the ledger, the customers, the suppliers or the bank
// accounts (any store of the scope that publishes after the file took a write), after their rows
// arrive from the backend, after a business switch (the state is emptied first), and at the local
// midnight that ends the day the figures count as today.
//
// changed() comes with every change of the state: as a read begins (still holding the last
// answer, isLoading()) and as its answer arrives. bookRead() comes once per fresh answer: the
// moment a screen that reads its own days or entries reads them again.
#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"
#include "features/cashbook/data/till_party_names.h"
#include "features/cashbook/data/till_rows.h"

#include <QCoro/QCoroTask>
#include <QtCore/QTimer>

#include <functional>
#include <memory>

namespace tv {

class ProviderScope;

struct CashBookView {
    // How many of the newest rows the overview shows on a day without rows.
    static constexpr int kNewest = 20;

    till_rows::Figures figures{};
    // Today's rows, else the kNewest newest; newest first.
    QList<CashEntryModel> overview{};
    // Whether the overview holds today's rows (else the newest ones).
    bool todayOnly = false;
    // The day the figures count as today.
    QDate today{};
    // The customers and suppliers the overview's rows are named by.
    till_party_names::Read names{};
    bool operator==(const CashBookView&) const = default;
};

using CashBookState = QueryState<CashBookView>;

class CashBookNotifier : public QueryNotifier<CashBookState> {
    Q_OBJECT
public:
    explicit CashBookNotifier(ProviderScope& scope);

    // Reads of the active business's till on the worker; each throws std::runtime_error with the
    // reason when the file cannot be read (an empty answer always means an empty till).
    // One row per day from `last` back to `first` (days without rows included).
    QCoro::Task<QList<till_rows::Day>> days(QDate first, QDate last, till_rows::Filter filter = {});
    // Both days included, newest first.
    QCoro::Task<QList<CashEntryModel>> entries(QDate first, QDate last, till_rows::Filter filter = {});
    // The categories the till's rows show, newest first.
    QCoro::Task<QStringList> categories();
    // The day of the oldest till row; none for an empty till.
    QCoro::Task<std::optional<QDate>> firstDay();
    // The customers and suppliers these rows are named by.
    QCoro::Task<till_party_names::Read> partyNames(QList<CashEntryModel> rows);

    // Reads again once the event loop turns: a burst of changes is read once.
    void readSoon();

    // Runs on the worker before each read of the state (tests hold the worker there).
    void setBeforeRead(std::function<void()> hook) { m_hooks->beforeRead = std::move(hook); }

signals:
    void bookRead();

private:
    struct Hooks {
        std::function<void()> beforeRead;
    };
    CashBookNotifier(ProviderScope& scope, std::shared_ptr<Hooks> hooks);
    void watchStore(QObject* store);
    // A store published: read again when the file took a write since the last read began.
    void storePublished();
    // "Today" ends at the next local midnight: the till is read again then for the new day.
    void watchMidnight(const QDate& today);
    // What the file has taken so far: other connections' commits and the window's own changes.
    std::pair<qint64, qint64> fileStamp() const;
    template <typename T>
    QCoro::Task<T> onWorker(QString what, std::function<T(SqliteConnection&, const QString&)> read);

    std::shared_ptr<Hooks> m_hooks;
    QTimer m_soon;
    std::pair<qint64, qint64> m_seen{-1, -1};
    // The day whose midnight is awaited, and which wait counts (an older one does nothing).
    QDate m_midnightOf{};
    quint64 m_midnightAsk = 0;
};

CashBookNotifier& cashBookProvider(ProviderScope& scope);

} // namespace tv
