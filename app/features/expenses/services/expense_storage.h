#pragma once
// The device's first-paint copy of the expense book, per business, in the preference store
// ("exp_accounts_<business>", "exp_entries_<business>", and the "_all" keys that bring every
// business's lists back at start): the accounts, and the newest entries. It is never a source:
// after each local read the stores replace it with exactly what the table holds, so a record the
// table no longer has (deleted on another counter) is dropped here too. Reads answer from memory;
// writes land in memory at once and reach the preference file shortly after, in one write, off
// the save path of the stores.
#include "features/expenses/models/expense_account_model.h"
#include "features/expenses/models/expense_entry_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimer>

namespace tv {

class AppContext;

class ExpenseStorage {
public:
    // How many of a business's newest entries the copy keeps.
    static constexpr qsizetype kCachedEntries = 200;

    static ExpenseStorage& instance();
    explicit ExpenseStorage(AppContext& context);
    ~ExpenseStorage();

    static QString accountsKey(const QString& businessId) { return QStringLiteral("exp_accounts_") + businessId; }
    static QString entriesKey(const QString& businessId) { return QStringLiteral("exp_entries_") + businessId; }
    static inline const QString kAllAccountsKey = QStringLiteral("exp_accounts_all");
    static inline const QString kAllEntriesKey = QStringLiteral("exp_entries_all");

    // Once per process: every business's lists from the "_all" keys into memory. A record that
    // cannot be read is skipped, counted and logged; the rest is kept.
    QCoro::Task<> init();
    bool initialized() const { return m_initialized; }

    // The business's list: from memory, else from its own key, else gathered from the lists
    // init() read. Unreadable records are skipped (counted and logged).
    QList<ExpenseAccountModel> loadAccounts(const QString& businessId);
    QList<ExpenseEntryModel> loadEntries(const QString& businessId);
    // The business's list as it is now (one record per id, the first place with the last
    // values; entries kept to the kCachedEntries newest).
    void saveAccounts(const QString& businessId, QList<ExpenseAccountModel> accounts);
    void saveEntries(const QString& businessId, QList<ExpenseEntryModel> entries);
    // The business's stored list without the record; a list not in memory is read first, and
    // one that cannot be read is left as stored, never replaced by an empty one.
    void removeAccount(const QString& businessId, const QString& accountId);
    void removeEntry(const QString& businessId, const QString& entryId);

    // Business switch, clearing of all data: memory only, the keys stay.
    void clearMemoryCaches();
    // Writes what waits for the preference file now (tests, and before the application ends).
    void flush();

private:
    template <typename Record>
    struct Lists {
        QHash<QString, QList<Record>> byBusiness;
        // Businesses in the order they first entered, for the "_all" key.
        QStringList order;
        // Those whose own key has been read (or written) since the last clear.
        QSet<QString> read;
        QSet<QString> dirty;
        bool allDirty = false;
    };
    template <typename Record>
    QList<Record> load(Lists<Record>& lists, const QString& businessId, const QString& key, const char* what);
    template <typename Record>
    void save(Lists<Record>& lists, const QString& businessId, QList<Record> records);
    template <typename Record>
    void remove(Lists<Record>& lists, const QString& businessId, const QString& key, const QString& id, const char* what);
    template <typename Record>
    void write(Lists<Record>& lists, QString (*key)(const QString&), const QString& allKey, QList<QPair<QString, QVariant>>& out);
    void writeSoon();

    AppContext& m_context;
    Lists<ExpenseAccountModel> m_accounts;
    Lists<ExpenseEntryModel> m_entries;
    bool m_initialized = false;
    QObject m_owner;
    QTimer m_writeTimer;
};

} // namespace tv
