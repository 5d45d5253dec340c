#pragma once
// The store of the active business's ledger entries. Only what the party stores call is here
// yet: loading, and adding an entry with its cash-book mirror.
#include "core/providers/notifier.h"
#include "features/ledger/models/transaction_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>

#include <optional>

namespace tv {

class ProviderScope;

struct TransactionState {
    QList<TransactionModel> entries{}; // newest first
    bool isLoading = true;
    std::optional<QString> error{};
};

class TransactionNotifier : public StateNotifier<TransactionState> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("transactions");
    static inline const QString kCashTable = QStringLiteral("cash_entries");
    static inline const QString kRefusal = QStringLiteral("Permission denied: Add not allowed.");

    explicit TransactionNotifier(QObject* parent = nullptr);

    QCoro::Task<> loadTransactions();

    struct NewEntry {
        Money amount{};
        std::optional<QString> customerId{};
        std::optional<QString> supplierId{};
        std::optional<QString> notes{};
        std::optional<QString> customId{};
        std::optional<TransactionType> type{};
        std::optional<TransactionSubType> subType{};
        std::optional<QString> description{};
        LedgerPaymentMethod paymentMethod = LedgerPaymentMethod::cash;
        std::optional<QDateTime> date{};
        std::optional<QString> attachmentUrl{};
        // Entries that moved no money, such as an opening balance, stay out of the cash book.
        bool skipCashMirror = false;
        // A party's opening balance, marked so that deleting it resets the party's cached balance.
        bool isOpeningBalance = false;
    };
    // true when the entry was recorded: locally with its queued change, then the cash-book
    // mirror of a cash entry under the same id.
    QCoro::Task<bool> addTransaction(NewEntry entry);

    // Whether the id was passed to a delete on this device since the application started; such
    // entries stay hidden from every load and view. False for an empty id.
    static bool isPendingDelete(const QString& id);

    // The last refusal or failure of an add, update or delete.
    const std::optional<QString>& lastError() const { return m_lastError; }

signals:
    // Announced before changed() for one added entry, so derived figures can update in place.
    void entryAdded(const tv::TransactionModel& entry);

private:
    std::optional<QString> m_lastError;
};

TransactionNotifier& transactionsProvider(ProviderScope& scope);
TransactionNotifier& transactionsProvider();

} // namespace tv
