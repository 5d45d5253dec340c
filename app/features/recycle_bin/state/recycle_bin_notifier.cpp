#include "recycle_bin_notifier.h"

#include "core/offline/offline_repository.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "features/recycle_bin/data/recycle_bin_tables.h"
#include "features/recycle_bin/services/recycle_bin_restorers.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv {

namespace {

const QString kLoadError = QStringLiteral("Error loading recycle bin items: ");
const QString kRestoreError = QStringLiteral("Error restoring item to original provider: ");

// Items of the demonstration data shipped with early builds; they never were real deletions.
const QStringList kSampleIds{QStringLiteral("del_101"), QStringLiteral("del_102"), QStringLiteral("del_103")};
const QStringList kSampleTitles{QStringLiteral("Ahmed Raza"), QStringLiteral("Bilal Traders"), QStringLiteral("Sample Biscuit Pack")};

bool isSample(const RecycleBinItem& item)
{
    if (kSampleIds.contains(item.id))
        return true;
    for (const QString& text : kSampleTitles)
        if (item.title.contains(text))
            return true;
    return false;
}

// The items of a stored list; none when the text cannot be read (the reason logged).
std::optional<QList<RecycleBinItem>> storedItems(const QString& text, const QDateTime& now)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (!doc.isArray()) {
        notice(kLoadError, doc.isNull() ? parseError.errorString() : QStringLiteral("the stored bin is not a list"));
        return std::nullopt;
    }
    QList<RecycleBinItem> items;
    for (const QJsonValue& v : doc.array()) {
        QString failedKey;
        const auto item = v.isObject() ? RecycleBinItem::fromJson(v.toObject(), now, &failedKey) : std::nullopt;
        if (!item) {
            notice(kLoadError, QStringLiteral("an item with a wrong value at ") + (failedKey.isEmpty() ? QStringLiteral("its root") : failedKey));
            return std::nullopt;
        }
        items.append(*item);
    }
    return items;
}

} // namespace

RecycleBinNotifier::RecycleBinNotifier(AppContext& context, QObject* parent) : RecordStore(context, recycleBinTable(), parent)
{
    startDetached(load());
}

QCoro::Task<> RecycleBinNotifier::load()
{
    QPointer<RecycleBinNotifier> self(this);
    QCoro::Task<> takingOver = takeOverStoredItems();
    co_await takingOver;
    if (!self)
        co_return;
    QCoro::Task<> loading = RecordStore::load();
    co_await loading;
    if (!self)
        co_return;
    QCoro::Task<> purging = purgeExpiredItems();
    co_await purging;
}

QCoro::Task<> RecycleBinNotifier::takeOverStoredItems()
{
    Preferences& preferences = context().preferences();
    preferences.remove(kOldStorageKey);
    const QString text = preferences.getString(kStorageKey).value_or(QString());
    if (text.isEmpty())
        co_return;
    QCoro::Task<QString> asking = record_store_steps::business(context());
    const QString business = co_await asking;
    if (business.isEmpty())
        co_return;
    const QDateTime now = Clock::instance().now();
    const std::optional<QList<RecycleBinItem>> items = storedItems(text, now);
    if (!items)
        co_return;
    // The device's list spanned every business: each item goes to the business it was deleted
    // in, and one that names none to the business that reads the list first.
    LocalUnitOfWork unit;
    QJsonArray others;
    for (const RecycleBinItem& item : *items) {
        if (isSample(item) || !item.isKept(now))
            continue;
        const QString owner = item.originalData.value(QStringLiteral("business_id")).toString();
        if (!owner.isEmpty() && owner != business)
            others.append(item.toJson());
        else
            unit.upsert(table().name, item.id, item.toRow(business));
    }
    if (!unit.steps().isEmpty()) {
        QCoro::Task<bool> storing = context().service<OfflineRepository>().store(std::move(unit));
        if (!co_await storing) {
            record_store_steps::log(table(), QStringLiteral("taking over"), QStringLiteral("the local table refused the stored items"));
            co_return;
        }
    }
    if (others.isEmpty())
        preferences.remove(kStorageKey);
    else
        preferences.setValue(kStorageKey, QString::fromUtf8(QJsonDocument(others).toJson(QJsonDocument::Compact)));
}

QCoro::Task<> RecycleBinNotifier::purgeExpiredItems()
{
    const QDateTime now = Clock::instance().now();
    QList<RecycleBinItem> expired;
    for (const RecycleBinItem& item : state().items)
        if (!item.isKept(now) && !m_restoring.contains(item.id))
            expired << item;
    QPointer<RecycleBinNotifier> self(this);
    AppContext& c = context();
    const ContextAlive alive = ContextAlive::of(c);
    for (const RecycleBinItem& item : std::as_const(expired)) {
        QCoro::Task<bool> removing = removeRecord(item.id);
        const bool removed = co_await removing;
        if (!self || alive.gone())
            co_return;
        // Gone for good: what only its record used goes with it, not waited for (it may reach the
        // backend's storage). Only the counter that purged it does this; an item that left
        // because its record came back keeps everything.
        const std::optional<RecycleBinPurger> purger = removed ? RecycleBinPurgers::find(item.entityType) : std::nullopt;
        if (!purger)
            continue;
        try {
            startDetached((*purger)(c, item));
        } catch (...) {
            notice(QStringLiteral("Error purging recycle bin item: "), error_hooks::currentExceptionText());
        }
    }
}

namespace {

RecycleBinItem binItemOf(RecycleBinNotifier::NewItem in)
{
    RecycleBinItem item;
    const QDateTime now = Clock::instance().now();
    item.id = RecycleBinItem::newId(now);
    item.entityType = std::move(in.entityType);
    item.moduleCategory = std::move(in.moduleCategory);
    item.title = std::move(in.title);
    item.amountOrDetails = std::move(in.amountOrDetails);
    item.deletedAt = now;
    item.originalData = std::move(in.originalData);
    return item;
}

} // namespace

LocalUnitOfWork RecycleBinNotifier::itemWrites(NewItem in, const QString& business, QString* id)
{
    const RecycleBinItem item = binItemOf(std::move(in));
    if (id)
        *id = item.id;
    LocalUnitOfWork unit = addWritesOf(item.id, item.toRow(business));
    unit.onStored([self = QPointer<RecycleBinNotifier>(this)] {
        if (self)
            startDetached(self->purgeExpiredItems());
    });
    return unit;
}

RecycleBinNotifier::CopyWrites RecycleBinNotifier::copyWritesOf(ProviderScope& scope)
{
    return [&scope](NewItem item, const QString& business) { return recycleBinProvider(scope).itemWrites(std::move(item), business); };
}

QCoro::Task<> RecycleBinNotifier::addItem(NewItem in)
{
    QPointer<RecycleBinNotifier> self(this);
    QCoro::Task<> purging = purgeExpiredItems();
    co_await purging;
    if (!self)
        co_return;
    const RecycleBinItem item = binItemOf(std::move(in));
    MakeRow make = [item](QString business) -> QCoro::Task<NewRow> { co_return NewRow{item.id, item.toRow(business)}; };
    QCoro::Task<bool> adding = addRecord(std::move(make));
    co_await adding;
}

QCoro::Task<RecycleBinRestore> RecycleBinNotifier::restoreItem(QString id)
{
    const std::optional<RecycleBinItem> item = record(id);
    if (!item)
        co_return RecycleBinRestore::failed(kNotInBin);
    if (m_restoring.contains(id))
        co_return RecycleBinRestore::failed(kBeingRestored);
    const std::optional<RecycleBinRestorer> restorer = RecycleBinRestorers::find(item->entityType);
    if (!restorer)
        co_return RecycleBinRestore::failed(kCannotRestore);
    m_restoring.insert(id);
    QPointer<RecycleBinNotifier> self(this);
    RecycleBinRestore outcome;
    try {
        QCoro::Task<RecycleBinRestore> restoring = (*restorer)(context(), *item);
        outcome = co_await restoring;
    } catch (...) {
        notice(kRestoreError, error_hooks::currentExceptionText());
        outcome = RecycleBinRestore::failed(kNotRestored);
    }
    if (!self)
        co_return outcome;
    m_restoring.remove(id);
    if (!outcome.restored) {
        if (outcome.reason.isEmpty())
            outcome.reason = kNotRestored;
        co_return outcome;
    }
    // The record is back: its item leaves the bin here and, through the queue, on every counter.
    QCoro::Task<bool> removing = removeRecord(id);
    if (!co_await removing)
        record_store_steps::log(table(), QStringLiteral("removing restored"), id);
    co_return outcome;
}

RecycleBinNotifier& recycleBinProvider(ProviderScope& scope)
{
    return keptRecordStore<RecycleBinNotifier>(scope);
}

RecycleBinNotifier& recycleBinProvider()
{
    return recycleBinProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_recycle_bin_notifier.cpp"
