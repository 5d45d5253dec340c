#include "recycle_bin_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/services/preferences.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv {

namespace {

const QString kLoadError = QStringLiteral("Error loading recycle bin items: ");
const QString kSaveError = QStringLiteral("Error saving recycle bin to storage: ");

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

} // namespace

RecycleBinNotifier::RecycleBinNotifier(Preferences& preferences, QObject* parent) : StateNotifier(RecycleBinState{}, parent), m_preferences(preferences)
{
    load();
}

QCoro::Task<> RecycleBinNotifier::loadAndPurgeExpiredItems()
{
    load();
    co_return;
}

void RecycleBinNotifier::load()
{
    m_preferences.remove(kOldStorageKey);
    const QString text = m_preferences.getString(kStorageKey).value_or(QString());
    const QDateTime now = Clock::instance().now();
    QList<RecycleBinItem> items;
    if (!text.isEmpty()) {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
        if (!doc.isArray()) {
            notice(kLoadError, doc.isNull() ? parseError.errorString() : QStringLiteral("the stored bin is not a list"));
            return;
        }
        for (const QJsonValue& v : doc.array()) {
            QString failedKey;
            const auto item = v.isObject() ? RecycleBinItem::fromJson(v.toObject(), now, &failedKey) : std::nullopt;
            if (!item) {
                notice(kLoadError, QStringLiteral("an item with a wrong value at ") + (failedKey.isEmpty() ? QStringLiteral("its root") : failedKey));
                return;
            }
            items.append(*item);
        }
    }
    QList<RecycleBinItem> kept;
    for (const RecycleBinItem& item : items)
        if (!isSample(item) && item.isKept(now))
            kept.append(item);
    saveToStorage(kept);
    setState({kept});
}

QCoro::Task<> RecycleBinNotifier::purgeExpiredItems()
{
    purge();
    co_return;
}

void RecycleBinNotifier::purge()
{
    const QDateTime now = Clock::instance().now();
    QList<RecycleBinItem> kept;
    for (const RecycleBinItem& item : state().items)
        if (item.isKept(now))
            kept.append(item);
    if (kept.size() == state().items.size())
        return;
    setState({kept});
    saveToStorage(kept);
}

QCoro::Task<> RecycleBinNotifier::addItem(NewItem in)
{
    purge();
    const QDateTime now = Clock::instance().now();
    RecycleBinItem item;
    item.id = RecycleBinItem::newId(now);
    item.entityType = std::move(in.entityType);
    item.moduleCategory = std::move(in.moduleCategory);
    item.title = std::move(in.title);
    item.amountOrDetails = std::move(in.amountOrDetails);
    item.deletedAt = now;
    item.originalData = std::move(in.originalData);
    QList<RecycleBinItem> items = state().items;
    items.prepend(std::move(item));
    setState({items});
    saveToStorage(items);
    co_return;
}

void RecycleBinNotifier::saveToStorage(const QList<RecycleBinItem>& items)
{
    QJsonArray array;
    for (const RecycleBinItem& item : items)
        array.append(item.toJson());
    const QString text = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    if (!m_preferences.setValue(kStorageKey, text))
        notice(kSaveError, QStringLiteral("the preference store refused the write"));
}

QCoro::Task<RecycleBinRestore> RecycleBinNotifier::restoreItem(QString id)
{
    Q_UNUSED(id);
    co_return RecycleBinRestore::failed(QStringLiteral("This kind of record cannot be restored."));
}

RecycleBinNotifier& recycleBinProvider(ProviderScope& scope)
{
    // The bin writes to the preferences of the context that owns the scope, whichever is current.
    auto* owner = qobject_cast<AppContext*>(scope.parent());
    return scope.get<RecycleBinNotifier>([owner] { return new RecycleBinNotifier((owner ? *owner : AppContext::current()).preferences()); },
                                         KeepAlive::yes);
}

RecycleBinNotifier& recycleBinProvider()
{
    return recycleBinProvider(AppContext::current().scope());
}

} // namespace tv
