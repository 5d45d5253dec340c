#pragma once
// The recycle bin of the active business: a copy of every record a feature deletes, newest first,
// kept 30 days in a synced table, so every counter of the business lists the same items and any
// of them can put a record back. An item leaves when its record is back or its 30 days are over,
// on every counter. Its writes ask no right of their own: they follow from the delete, or from
// the restore that the owning feature's add path allowed.
#include "core/providers/record_store.h"
#include "features/recycle_bin/models/recycle_bin_item.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QSet>

namespace tv {

class ProviderScope;

struct RecycleBinState {
    QList<RecycleBinItem> items{}; // newest first
    bool isLoaded = false;

    static RecycleBinState data(QList<RecycleBinItem> items) { return {std::move(items), true}; }
    QList<RecycleBinItem> listOrEmpty() const { return items; }
    bool loaded() const { return isLoaded; }
};

// How a restore ended: the record is back (and the item gone from the bin), or why not (the item
// stays in the bin).
struct RecycleBinRestore {
    bool restored = false;
    QString reason{};
    static RecycleBinRestore done() { return {true, {}}; }
    static RecycleBinRestore failed(QString why) { return {false, std::move(why)}; }
};

class RecycleBinNotifier : public RecordStore<RecycleBinItem, RecycleBinState> {
    Q_OBJECT
public:
    // Where this device kept its bin before the bin was shared by the business's counters; each
    // business takes its own items from it on its first load.
    static inline const QString kStorageKey = QStringLiteral("talvoro_recycle_bin_items_v3");
    // An older form that is no longer read; each load removes it.
    static inline const QString kOldStorageKey = QStringLiteral("talvoro_recycle_bin_items_v2");

    static inline const QString kNotInBin = QStringLiteral("This item is no longer in the recycle bin.");
    static inline const QString kBeingRestored = QStringLiteral("This item is already being restored.");
    static inline const QString kCannotRestore = QStringLiteral("This kind of record cannot be put back.");
    static inline const QString kNotRestored = QStringLiteral("The record could not be put back. Please try again.");

    // Starts a load without waiting for it.
    explicit RecycleBinNotifier(AppContext& context, QObject* parent = nullptr);

    struct NewItem {
        QString entityType{};
        QString moduleCategory{};
        QString title{};
        QString amountOrDetails{};
        QJsonObject originalData{};
    };
    // Purges expired items and stores the copy on its own. Never fails to its caller: a failed
    // write is logged. A delete writes its copy through itemWrites instead.
    QCoro::Task<> addItem(NewItem item);
    // The copy as the deleting store's action writes it, in that action's one transaction, so a
    // record is never gone without its copy; the expired items are purged once it is stored.
    // `id`, when given, receives the copy's id.
    LocalUnitOfWork itemWrites(NewItem item, const QString& business, QString* id = nullptr);
    // Takes a copy back out, as the action whose delete did not happen after all writes it.
    LocalUnitOfWork itemRemovalWrites(const QString& id) { return removeWritesOf(id); }
    // Where a deleting store made apart from the bin hands its copies: itemWrites of the scope's bin.
    using CopyWrites = std::function<LocalUnitOfWork(NewItem item, const QString& business)>;
    static CopyWrites copyWritesOf(ProviderScope& scope);
    // Removes the items whose 30 days are over, here and (through the queue) on the backend.
    QCoro::Task<> purgeExpiredItems();
    QCoro::Task<> loadAndPurgeExpiredItems() { return load(); }
    // Takes over this device's older stored items, loads the business's items and purges.
    QCoro::Task<> load() override;
    // Puts the record back through the feature that owns it; the item leaves the bin only when it
    // is back. A second restore of an item already being restored is refused.
    QCoro::Task<RecycleBinRestore> restoreItem(QString id);
    bool isRestoring(const QString& id) const { return m_restoring.contains(id); }

private:
    QCoro::Task<> takeOverStoredItems();

    QSet<QString> m_restoring;
};

RecycleBinNotifier& recycleBinProvider(ProviderScope& scope);
RecycleBinNotifier& recycleBinProvider();

} // namespace tv
