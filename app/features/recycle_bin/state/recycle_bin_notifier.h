#pragma once
// The recycle bin of this device: a copy of every record a feature deletes, newest first, kept
// 30 days in the preference store as one JSON text. It spans every business and user of the
// device and is never synchronised.
#include "core/providers/notifier.h"
#include "features/recycle_bin/models/recycle_bin_item.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QSet>

namespace tv {

class Preferences;
class ProviderScope;

struct RecycleBinState {
    QList<RecycleBinItem> items{}; // newest first
};

// How a restore ended: the record is back (and the item gone from the bin), or why not (the item
// stays in the bin).
struct RecycleBinRestore {
    bool restored = false;
    QString reason{};
    static RecycleBinRestore done() { return {true, {}}; }
    static RecycleBinRestore failed(QString why) { return {false, std::move(why)}; }
};

class RecycleBinNotifier : public StateNotifier<RecycleBinState> {
    Q_OBJECT
public:
    static inline const QString kStorageKey = QStringLiteral("talvoro_recycle_bin_items_v3");
    // An older form of the bin that is no longer read; each load removes it.
    static inline const QString kOldStorageKey = QStringLiteral("talvoro_recycle_bin_items_v2");

    // Reads the stored items before anything else can reach the bin, so the first delete of a
    // run always extends the stored list rather than an empty one.
    explicit RecycleBinNotifier(Preferences& preferences, QObject* parent = nullptr);

    struct NewItem {
        QString entityType{};
        QString moduleCategory{};
        QString title{};
        QString amountOrDetails{};
        QJsonObject originalData{};
    };
    // Purges expired items, puts the copy in front and stores the list. Never fails to its
    // caller: a failed write is logged and the item stays in the bin for this run.
    QCoro::Task<> addItem(NewItem item);
    QCoro::Task<> purgeExpiredItems();
    QCoro::Task<> loadAndPurgeExpiredItems();
    // Puts the record back through the feature that owns it; the item leaves the bin only when it
    // is back. A second restore of an item already being restored is refused.
    QCoro::Task<RecycleBinRestore> restoreItem(QString id);
    bool isRestoring(const QString& id) const { return m_restoring.contains(id); }

private:
    void load();
    void purge();
    void saveToStorage(const QList<RecycleBinItem>& items);

    Preferences& m_preferences;
    QSet<QString> m_restoring;
};

RecycleBinNotifier& recycleBinProvider(ProviderScope& scope);
RecycleBinNotifier& recycleBinProvider();

} // namespace tv
