/*
 * Keeps the active business's attributes as this notifier's state and writes changes to the local
 * table first and to the cloud mirror after it. A load gathers its sources by id in a Collected,
 * adds starter attributes when no unit was found, and publishes the sorted result in one step. A
 * generation number, raised by a business switch, keeps a load begun before the switch from
 * publishing. The coroutines hold a QPointer to the notifier, because it can be destroyed while
 * they wait, and test it before they touch the state again.
 */
#include "item_attributes_notifier.h"

#include "features/products/data/item_attribute_rows.h"
#include "features/products/models/starter_attributes.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/providers/layered_load.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QPointer>
#include <QtCore/QUuid>

#include <algorithm>

namespace tv {

namespace {

QString attributeFailure()
{
    // Called from catch blocks, where the exception being handled is still the current one.
    return error_hooks::currentExceptionText();
}

std::optional<QString> trimmedIfAny(const std::optional<QString>& text)
{
    return text ? std::optional<QString>(text->trimmed()) : std::nullopt;
}

QVariantMap rowOf(const ItemAttributeModel& a)
{
    return a.toJson().toVariantMap();
}

QDateTime nowLocal()
{
    return Clock::instance().now().toLocalTime();
}

// Attributes by id in the order first seen; a later source replaces an earlier one in place.
class Collected {
public:
    // With ids A, B and then A again, the list stays A, B and A carries the later values. Nothing
    // is ever removed from m_list, so the positions kept in m_index stay right.
    void put(const ItemAttributeModel& a)
    {
        if (const auto it = m_index.constFind(a.id); it != m_index.constEnd()) {
            m_list[*it] = a;
            return;
        }
        // The size is read before the append, so it is the position the new attribute gets.
        m_index.insert(a.id, int(m_list.size()));
        m_list.append(a);
    }
    bool hasUnit() const
    {
        // Decides whether a load writes the starter set.
        return std::any_of(m_list.begin(), m_list.end(), [](const ItemAttributeModel& a) { return a.attrType == AttributeType::unit; });
    }
    bool contains(const QString& id) const { return m_index.contains(id); }
    const QList<ItemAttributeModel>& list() const { return m_list; }

private:
    QList<ItemAttributeModel> m_list;
    QHash<QString, int> m_index;
};

void putRead(Collected& into, const QJsonObject& json)
{
    // A record that cannot be decoded is passed over. So is one without an id, since all such
    // records would share one key and replace each other.
    if (auto a = ItemAttributeModel::fromJson(json); a && !a->id.isEmpty())
        into.put(*a);
}

} // namespace

ItemAttributesNotifier::ItemAttributesNotifier(QObject* parent) : StateNotifier({}, parent)
{
    // The layered load gets both the reset for a business switch and the load itself, and hands
    // back the connection that dispose cuts.
    m_mirrorChanges = layered_load::attach(this, {QStringLiteral("itemAttributes"), kDomain, [this] { resetForBusinessSwitch(); },
                                                  [this](bool pullCloud) { return loadAttributes(pullCloud); }});
}

ItemAttributesNotifier::~ItemAttributesNotifier() = default;

void ItemAttributesNotifier::dispose()
{
    // Cuts the announcements only; a load already under way runs on to its own checks.
    disconnect(m_mirrorChanges);
}

void ItemAttributesNotifier::resetForBusinessSwitch()
{
    // A load under way holds the old number and compares it before publishing, so the former
    // business's list cannot come back over the emptied one.
    ++m_generation;
    setState({});
}

QList<ItemAttributeModel> ItemAttributesNotifier::sortedByName(QList<ItemAttributeModel> list)
{
    // Names that differ only in case count as equal, and the stable sort leaves them in the order
    // they came: "Box" before "box" stays so.
    std::stable_sort(list.begin(), list.end(),
                     [](const ItemAttributeModel& a, const ItemAttributeModel& b) { return a.name.toLower() < b.name.toLower(); });
    return list;
}

QList<ItemAttributeModel> ItemAttributesNotifier::ofType(AttributeType type) const
{
    QList<ItemAttributeModel> out;
    // Keeps the order of the published list, so after a rename the attribute stays at its old
    // place here too until the next load.
    for (const ItemAttributeModel& a : state())
        if (a.attrType == type)
            out.append(a);
    return out;
}

QCoro::Task<> ItemAttributesNotifier::loadAttributes(bool pullCloud)
{
    QPointer self(this);
    // Taken before the first wait, so a switch during any of the waits below is noticed.
    const quint64 generation = m_generation;
    try {
        const QString businessId = co_await BusinessService::instance().getActiveBusinessId();
        // Without a business nothing is read and the published list stays as it is.
        if (!self || businessId.isEmpty())
            co_return;
        Collected collected;
        LayeredLoad load{.businessId = businessId, .domain = kDomain, .pullCloud = pullCloud,
                         .localNote = QStringLiteral("ItemAttributes local read note: "),
                         .backend = BackendClient::instance()
                                        .from(kTable)
                                        .select()
                                        .eq(QStringLiteral("business_id"), businessId)
                                        .order(QStringLiteral("name"), true),
                         .backendLimit = kBackendReadLimit};
        // The business id is copied into the closure because load is moved into the run and the
        // closure goes with it.
        load.local = [businessId](const LayeredLoad::Merge& merge) -> QCoro::Task<> {
            for (const QJsonObject& row : item_attribute_rows::readLocal(OfflineDatabase::instance().connection(), businessId))
                merge(row);
            co_return;
        };
        // The callback may hold collected by reference: this coroutine waits for the run to end,
        // and its frame lives that long.
        const bool localRead =
            co_await layered_load::run(std::move(load), [&collected](const QJsonObject& record) { putRead(collected, record); });
        // Only a table read to the end is known to hold no unit: after a failed read the starters
        // would be written over the rows it could not see.
        if (localRead && !collected.hasUnit()) {
            // The same ids every time, so seeding twice (or on two devices) stays one set; a
            // starter still held (renamed, say) is the user's and stays as it is.
            for (const ItemAttributeModel& starter : buildStarterAttributes(businessId, nowLocal())) {
                if (collected.contains(starter.id))
                    continue;
                // Collected as well as inserted, so the starters are part of the list published
                // below without a second read.
                collected.put(starter);
                co_await OfflineRepository::instance().insertLocal(kTable, starter.id, rowOf(starter));
            }
        }
        // Tested after the seeding too, since each insert is another wait. Starters already
        // written stay: they carry the business id they were built for.
        if (!self || generation != m_generation)
            co_return;
        setState(sortedByName(collected.list()));
    } catch (...) {
        notice(QStringLiteral("loadAttributes error: "), attributeFailure());
    }
}

QCoro::Task<bool> ItemAttributesNotifier::addAttribute(AttributeType type, QString name, std::optional<QString> parentName,
                                                       std::optional<QString> shortName, double conversionRatio)
{
    if (!DeviceSessionService::instance().canAdd())
        co_return false;
    QPointer self(this);
    try {
        // A name of nothing but spaces is refused here, before a business is looked up or the list
        // is touched.
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty())
            co_return false;
        const QString businessId = co_await BusinessService::instance().getActiveBusinessId();
        if (!self || businessId.isEmpty())
            co_return false;
        ItemAttributeModel a;
        // Made on this device, so the list, the local row and the mirror's record share one id
        // from the start.
        a.id = newUuid();
        a.businessId = businessId;
        a.attrType = type;
        a.name = trimmed;
        a.shortName = trimmedIfAny(shortName);
        a.parentName = trimmedIfAny(parentName);
        a.conversionRatio = conversionRatio;
        a.createdAt = a.updatedAt = nowLocal();
        const QList<ItemAttributeModel> before = state();
        // The list shows the new attribute before the insert is awaited; the copy taken above is
        // what a refused insert puts back.
        setState(sortedByName(before + QList<ItemAttributeModel>{a}));
        if (!co_await OfflineRepository::instance().insertLocal(kTable, a.id, rowOf(a))) {
            notice(QStringLiteral("addAttribute error: "), QStringLiteral("not stored on this device"));
            if (self)
                setState(before);
            co_return false;
        }
        // Comes after the local insert, so a record this device refused to store is not sent to
        // the mirror.
        co_await RetailCloudMirror::instance().upsertListRecord(businessId, kDomain, a.id, a.toJson());
        co_return true;
    } catch (...) {
        notice(QStringLiteral("addAttribute error: "), attributeFailure());
    }
    co_return false;
}

QCoro::Task<bool> ItemAttributesNotifier::updateAttribute(ItemAttributeModel attribute)
{
    if (!DeviceSessionService::instance().canEdit())
        co_return false;
    QPointer self(this);
    try {
        // The caller's attribute is copied so that trimming and the new time reach the row, the
        // list and the mirror alike.
        ItemAttributeModel stored = attribute;
        stored.name = attribute.name.trimmed();
        stored.shortName = trimmedIfAny(attribute.shortName);
        stored.parentName = trimmedIfAny(attribute.parentName);
        stored.updatedAt = nowLocal();
        // Stored before the list is touched, the other way round from adding and deleting, so a
        // refused write has nothing to put back.
        if (!co_await OfflineRepository::instance().upsertLocal(kTable, stored.id, rowOf(stored))) {
            notice(QStringLiteral("updateAttribute error: "), QStringLiteral("not stored on this device"));
            co_return false;
        }
        if (self) {
            // In place: the list is sorted again by the next load.
            QList<ItemAttributeModel> list = state();
            // An id the list does not hold changes nothing here, though its row has been stored.
            for (ItemAttributeModel& a : list)
                if (a.id == stored.id)
                    a = stored;
            setState(list);
        }
        // Goes to the business the attribute itself names; the active business is not asked for.
        co_await RetailCloudMirror::instance().upsertListRecord(stored.businessId, kDomain, stored.id, stored.toJson());
        co_return true;
    } catch (...) {
        notice(QStringLiteral("updateAttribute error: "), attributeFailure());
    }
    co_return false;
}

QCoro::Task<bool> ItemAttributesNotifier::deleteAttribute(QString id)
{
    if (!DeviceSessionService::instance().canDelete())
        co_return false;
    QPointer self(this);
    try {
        const QList<ItemAttributeModel> before = state();
        const auto found = std::find_if(before.begin(), before.end(), [&](const ItemAttributeModel& a) { return a.id == id; });
        // Copied out before the removal, because the mirror needs the attribute's business id
        // after the list has let it go. It is empty when the id was not listed; the local delete
        // is tried even then, but the mirror is not told.
        const std::optional<ItemAttributeModel> removed = found == before.end() ? std::nullopt : std::optional(*found);
        QList<ItemAttributeModel> after = before;
        after.removeIf([&](const ItemAttributeModel& a) { return a.id == id; });
        setState(after);
        if (!co_await OfflineRepository::instance().deleteLocal(kTable, id)) {
            notice(QStringLiteral("deleteAttribute error: "), QStringLiteral("not stored on this device"));
            if (self)
                setState(before);
            co_return false;
        }
        if (removed)
            co_await RetailCloudMirror::instance().deleteListRecord(removed->businessId, kDomain, id);
        co_return true;
    } catch (...) {
        notice(QStringLiteral("deleteAttribute error: "), attributeFailure());
    }
    co_return false;
}

ItemAttributesNotifier& itemAttributesProvider(ProviderScope& scope)
{
    return scope.get<ItemAttributesNotifier>([] { return new ItemAttributesNotifier; }, KeepAlive::yes);
}

ItemAttributesNotifier& itemAttributesProvider()
{
    return itemAttributesProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_item_attributes_notifier.cpp"
