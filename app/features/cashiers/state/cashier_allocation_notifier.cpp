/*
 * Holds a business's cashiers as published state, stored in the preferences and shared as records
 * of a cloud mirror. A load reads the local list first, lays the mirror's records over it by id,
 * and leaves out ids and names remembered as deleted. A roster change resolves the business, loads
 * its roster if another is held, writes the preferences, publishes, and then tells the server and
 * the mirror. Calls about PINs and access that the server does not take are kept as owed and sent
 * again later. The work runs in coroutines, so two counters tell a resumed step whether the roster
 * or the business changed while it waited.
 */
#include "cashier_allocation_notifier.h"

#include "core/app_context.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_repository.h"
#include "core/providers/layered_load.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>

#include <algorithm>

namespace tv {

namespace {

// The business id a roster change works under when the business service fails or names none, so a
// roster can be kept before any business is active.
const QString kLocalBusiness = QStringLiteral("local");
const QString kMainCounter = QStringLiteral("Main Counter");

// Called from catch blocks, where there is a current exception to put into words.
QString rosterFailure()
{
    return error_hooks::currentExceptionText();
}

QDateTime rosterNow()
{
    return Clock::instance().now().toLocalTime();
}

// The form names are compared in, here and in the deleted-name sets: " Till One " and "till one"
// both give "till one". Both sides of a comparison have to be folded, or a removed name slips
// through.
QString folded(const QString& name)
{
    return name.trimmed().toLower();
}

// Start times are compared as text, which puts "09:00" before "16:00" because both have two-digit
// hours. The sort is stable, so entries with equal starts keep the order they came in.
void sortByStart(QList<CashierAllocationModel>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.startTime < b.startTime; });
}

QStringList storedList(const Preferences& prefs, const QString& key)
{
    return prefs.value(key).toStringList();
}

// The deleted names without a name in use again, compared folded; none when nothing changes.
std::optional<QStringList> namesWithout(QStringList names, const QString& lowerName, const QSet<QString>& published)
{
    // A name that is still in the published set but no longer in the stored list also gives a list
    // back, though nothing was taken out of it: storeAndPublish rebuilds the published set only
    // when it is handed a list.
    if (names.removeIf([&lowerName](const QString& n) { return folded(n) == lowerName; }) > 0 || published.contains(lowerName))
        return names;
    return std::nullopt;
}

// The deleted names with one more, unless it is there already in another spelling.
QStringList namesWith(QStringList names, const QString& lowerName)
{
    // The name goes in already folded, while an older entry in another spelling stays as it was
    // written; readers fold both before comparing.
    if (std::none_of(names.begin(), names.end(), [&lowerName](const QString& n) { return folded(n) == lowerName; }))
        names.append(lowerName);
    return names;
}

// Digits left in a stored record by older versions, whether the record is live or removed.
bool hasClearPin(const QJsonObject& record)
{
    const QJsonValue pin = record.value(QStringLiteral("pin_code"));
    // The value is read through a variant so that a number counts as well as text: 1234 and "1234"
    // are both digits, while an absent key, null and "  " are not.
    return !pin.isNull() && !pin.isUndefined() && !pin.toVariant().toString().trimmed().isEmpty();
}

// The one text form of the list under the preferences key, used by storeAndPublish and by the load
// that writes entries again without their PINs.
QString rosterText(const QList<CashierAllocationModel>& list)
{
    QJsonArray array;
    for (const CashierAllocationModel& entry : list)
        array.append(entry.toJson());
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// The roster as the two sources give it, the tombstones applied.
struct RosterRead {
    // These two sets come from keys without a business id, so they hold for the whole device. They
    // must be filled before the first record is taken, because take() checks every record against
    // them.
    QSet<QString> deletedIds;
    QSet<QString> deletedNames;
    // Read together with the flag below it: the flag tells a choice stored for this business from
    // no stored choice at all, and loadFor falls back on the published choice only in the second
    // case.
    std::optional<QString> activeId;
    bool activeKeyStored = false;
    // Keyed by id, so inserting a mirror record replaces the local one. The map also gives its
    // values in id order, which makes the order of entries with equal start times the same after
    // each load.
    QMap<QString, CashierAllocationModel> byId;
    // Records still carrying PIN digits: the local list is written again, the mirror list too.
    bool localClearPin = false;
    bool mirrorClearPin = false;

    // One record of a source; a later source replaces an earlier one's entry of the same id. A
    // record that cannot be read is skipped on its own, so the entries after it still show (and
    // the next write of the list keeps them).
    std::optional<CashierAllocationModel> take(const QJsonObject& record)
    {
        QString why;
        const std::optional<CashierAllocationModel> entry = CashierAllocationModel::fromJson(record, &why);
        if (!entry) {
            notice(QStringLiteral("CashierAllocation load note: "), QStringLiteral("an entry with an unreadable \"%1\" was skipped").arg(why));
            return std::nullopt;
        }
        // A deletion wins over both sources. The mirror can still list a removed cashier when
        // unshareEntries has not got through, and without this test that record would bring the
        // cashier back on the next load.
        if (entry->id.isEmpty() || deletedIds.contains(entry->id) || deletedNames.contains(folded(entry->cashierName)))
            return std::nullopt;
        byId.insert(entry->id, *entry);
        return entry;
    }

    // Has to run before readMirror: it fills the deletion sets that the mirror's records are
    // checked against, and it puts in the local entries those records may replace. A blank list is
    // an ordinary empty roster and gives no note, while text that is not a JSON list does.
    void readLocal(const Preferences& prefs, const QString& businessId)
    {
        for (const QString& id : storedList(prefs, CashierAllocationNotifier::kDeletedIdsKey))
            deletedIds.insert(id);
        for (const QString& name : storedList(prefs, CashierAllocationNotifier::kDeletedNamesKey))
            deletedNames.insert(folded(name));
        const QString activeKey = CashierAllocationNotifier::kActiveKeyPrefix + businessId;
        activeKeyStored = prefs.contains(activeKey);
        if (activeKeyStored)
            activeId = prefs.getString(activeKey);
        const QString text = prefs.getString(CashierAllocationNotifier::kListKeyPrefix + businessId).value_or(QString());
        if (text.trimmed().isEmpty())
            return;
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        if (!doc.isArray()) {
            notice(QStringLiteral("CashierAllocation load note: "), QStringLiteral("the stored list is not a JSON list"));
            return;
        }
        for (const QJsonValue& v : doc.array()) {
            if (!v.isObject())
                continue;
            // The PIN test comes before take() and does not depend on it, so digits in a record
            // that is skipped as deleted or unreadable still cause the list to be written again.
            localClearPin = hasClearPin(v.toObject()) || localClearPin;
            take(v.toObject());
        }
    }

    // Lays the mirror over what readLocal found: with A and B held locally and a newer B in the
    // mirror, the result is A and the newer B. An empty list, as after a failed mirror read,
    // leaves the local entries as they are.
    void readMirror(const QList<QJsonObject>& records)
    {
        for (const QJsonObject& record : records) {
            mirrorClearPin = hasClearPin(record) || mirrorClearPin;
            take(record);
        }
    }

    QList<CashierAllocationModel> roster() const
    {
        QList<CashierAllocationModel> list = byId.values();
        sortByStart(list);
        return list;
    }
};

// "Evening (16:00 - 23:00)" or "Evening (04:00 PM - 11:00 PM)": the hours of a slot label a
// cashier's device keeps, as "HH:mm".
std::optional<std::pair<QString, QString>> labelHours(const QString& label)
{
    // The pattern is tied to the end of the label, so earlier brackets do no harm: "Evening (late)
    // (16:00 - 23:00)" gives 16:00 and 23:00.
    static const QRegularExpression hours(QStringLiteral(R"(\(\s*(\d{1,2}:\d{2}(?:\s*[AaPp][Mm])?)\s*-\s*(\d{1,2}:\d{2}(?:\s*[AaPp][Mm])?)\s*\)\s*$)"));
    const QRegularExpressionMatch m = hours.match(label);
    if (!m.hasMatch())
        return std::nullopt;
    const auto clock = [](QString text) -> std::optional<QString> {
        text = text.simplified().toUpper();
        const bool twelve = text.endsWith(QLatin1String("AM")) || text.endsWith(QLatin1String("PM"));
        // "04:00 PM" loses its space, is read as "04:00PM" and comes out as "16:00"; text without
        // AM or PM is read on the 24-hour clock.
        QTime t = twelve ? QTime::fromString(text.remove(QLatin1Char(' ')), QStringLiteral("h:mmAP")) : QTime::fromString(text, QStringLiteral("H:mm"));
        if (!t.isValid())
            return std::nullopt;
        return t.toString(QStringLiteral("HH:mm"));
    };
    const auto start = clock(m.captured(1));
    const auto end = clock(m.captured(2));
    // The pattern lets a time such as "25:00" through, and QTime then refuses it. One bad end
    // drops both, so a caller never gets half a pair of hours.
    if (!start || !end)
        return std::nullopt;
    return std::pair(*start, *end);
}

// The default way to the server: it passes each call on to the device session service, which it
// looks up at the time of the call. It holds the context by reference, so the context has to
// outlive it. setPinService can put another implementation in its place.
class DevicePinService final : public CashierPinService {
public:
    explicit DevicePinService(AppContext& context) : m_context(context) {}
    QCoro::Task<std::optional<QString>> issue(QString cashierId, QString cashierName, QString cashierSlot) override
    {
        return m_context.service<DeviceSessionService>().issueCashierPin(std::move(cashierId), std::move(cashierName), std::move(cashierSlot));
    }
    QCoro::Task<bool> revoke(QString cashierId) override { return m_context.service<DeviceSessionService>().revokeCashierPins(std::move(cashierId)); }
    QCoro::Task<bool> setAccess(bool enabled, QString cashierId, QString cashierName, QString sessionId) override
    {
        return m_context.service<DeviceSessionService>().setCashierAccessById(enabled, std::move(cashierId), std::move(cashierName), std::move(sessionId));
    }
    QCoro::Task<bool> remove(QString cashierId, QString cashierName, QString sessionId) override
    {
        return m_context.service<DeviceSessionService>().removeCashierAccessById(std::move(cashierId), std::move(cashierName), std::move(sessionId));
    }

private:
    AppContext& m_context;
};

} // namespace

CashierAllocationNotifier::OwedCall CashierAllocationNotifier::OwedCall::fromJson(const QJsonObject& o)
{
    // The values are given by position, so their order must follow the order of the struct's
    // fields. An absent key becomes an empty string, and owedCalls drops a call whose cashier id
    // is empty.
    return {o.value(QStringLiteral("call")).toString(), o.value(QStringLiteral("cashier_id")).toString(),
            o.value(QStringLiteral("cashier_name")).toString(), o.value(QStringLiteral("session_id")).toString(),
            o.value(QStringLiteral("business_id")).toString()};
}

QJsonObject CashierAllocationNotifier::OwedCall::toJson() const
{
    return {{QStringLiteral("call"), call},
            {QStringLiteral("cashier_id"), cashierId},
            {QStringLiteral("cashier_name"), cashierName},
            {QStringLiteral("session_id"), sessionId},
            {QStringLiteral("business_id"), businessId}};
}

// Tells whether a newer call makes an older one of the same cashier needless. A remove covers
// everything; "on" and "off" cover each other, as the last switch counts; a revoke covers just
// another revoke. So an owed remove is not cancelled by a later "on", and an owed revoke stays
// beside an "off".
bool CashierAllocationNotifier::OwedCall::covers(const OwedCall& older) const
{
    if (older.cashierId != cashierId)
        return false;
    if (call == QLatin1String("remove"))
        return true;
    const auto isSwitch = [](const QString& c) { return c == QLatin1String("on") || c == QLatin1String("off"); };
    return isSwitch(call) ? isSwitch(older.call) : older.call == call;
}

// One roster change, written in a single step by storeAndPublish. The roster replaces the stored
// list whole, so it has to start from all the entries held and not just the changed one. An unset
// deletion list is left as stored, while an empty one is written empty.
struct CashierAllocationNotifier::RosterWrite {
    QList<CashierAllocationModel> roster;
    // Replacements of the device-wide deletion lists, when the change touches them.
    std::optional<QStringList> deletedIds{};
    std::optional<QStringList> deletedNames{};
    bool clearActive = false;
};

CashierAllocationNotifier::CashierAllocationNotifier(AppContext& context, QObject* parent)
    : StateNotifier<CashierAllocationState>({}, parent), m_context(context), m_pins(std::make_unique<DevicePinService>(context))
{
    // The connection is kept so that dispose() can end it. The first callback empties the state
    // when the business changes, and the second loads the list again.
    m_mirrorChanges = layered_load::attach(this, {QStringLiteral("cashierAllocations"), kDomain, [this] { resetForBusinessSwitch(); },
                                                  [this](bool pullCloud) { return loadAllocations(pullCloud); }});
    // Back online: the calls the server could not take before go now.
    connect(&m_context.service<ConnectivityService>(), &ConnectivityService::reconnected, this, [this] { startDetached(retryOwedCalls()); });
}

CashierAllocationNotifier::~CashierAllocationNotifier() = default;

// Takes ownership, and the service held until now is destroyed here.
void CashierAllocationNotifier::setPinService(std::unique_ptr<CashierPinService> pins)
{
    m_pins = std::move(pins);
}

void CashierAllocationNotifier::dispose()
{
    disconnect(m_mirrorChanges);
}

// Empties what is published but leaves the preferences alone, so the business's roster comes back
// with its next load. m_generation also grows with each publish and sends a waiting load back to
// read again; m_resets grows just here and tells a waiting change that its business went away.
void CashierAllocationNotifier::resetForBusinessSwitch()
{
    ++m_generation;
    ++m_resets;
    m_businessId.clear();
    m_lastError.clear();
    m_notices.clear();
    setState({});
}

QCoro::Task<> CashierAllocationNotifier::loadAllocations(bool pullCloud)
{
    // The object can be destroyed while the coroutine waits. The QPointer turns null then, so it
    // is tested after a wait before any member is touched.
    QPointer self(this);
    QString businessId;
    try {
        QCoro::Task<QString> asking = m_context.service<BusinessService>().getActiveBusinessId();
        businessId = co_await asking;
    } catch (...) {
        notice(QStringLiteral("CashierAllocation load error: "), rosterFailure());
        co_return;
    }
    // Without an active business nothing is loaded. The fallback to the local business belongs to
    // rosterBusiness, which serves changes.
    if (!self || businessId.isEmpty())
        co_return;
    QCoro::Task<> loading = loadFor(businessId, pullCloud);
    co_await loading;
    if (!self)
        co_return;
    QCoro::Task<> retrying = retryOwedCalls();
    co_await retrying;
}

// The id alone is not enough: going from one business to another and back gives the same id, but
// the two resets take the counter from, say, 4 to 6, and the roster the change started from was
// emptied in between.
bool CashierAllocationNotifier::switchedSince(quint64 resets, const QString& businessId) const
{
    return resets != m_resets || businessId != m_businessId;
}

QList<CashierAllocationNotifier::OwedCall> CashierAllocationNotifier::owedCalls() const
{
    // A list held in memory is one the preferences refused to take, so it is newer than the stored
    // one and is used instead.
    if (m_owedHeld)
        return *m_owedHeld;
    QList<OwedCall> out;
    const QJsonDocument doc = QJsonDocument::fromJson(m_context.preferences().getString(kOwedCallsKey).value_or(QString()).toUtf8());
    // Text that cannot be parsed gives an empty array, so the loop does not run and nothing is
    // owed. A call without a cashier id names nobody and is dropped.
    for (const QJsonValue& v : doc.array())
        if (v.isObject())
            if (OwedCall call = OwedCall::fromJson(v.toObject()); !call.cashierId.isEmpty())
                out.append(std::move(call));
    return out;
}

void CashierAllocationNotifier::keepOwedCalls(const QList<OwedCall>& calls)
{
    Preferences& prefs = m_context.preferences();
    QJsonArray array;
    for (const OwedCall& c : calls)
        array.append(c.toJson());
    // With nothing owed the key is removed rather than written as an empty list. Once a write
    // succeeds the copy in memory is let go, since the preferences hold all of it again.
    const bool stored =
        calls.isEmpty() ? prefs.remove(kOwedCallsKey) : prefs.setValue(kOwedCallsKey, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
    if (stored) {
        m_owedHeld.reset();
        return;
    }
    // Held here instead, so they are still sent while the application runs.
    m_owedHeld = calls;
    notice(QStringLiteral("CashierAllocation owed calls note: "), QStringLiteral("the list of owed device calls could not be written"));
}

// Adds a call the server did not take, after dropping those it makes needless. With a revoke and
// an "off" owed for one cashier, owing "on" leaves the revoke followed by "on". The new call goes
// to the end, so a retry sends calls in the order the changes were made.
void CashierAllocationNotifier::owe(const OwedCall& call)
{
    QList<OwedCall> calls = owedCalls();
    calls.removeIf([&call](const OwedCall& older) { return call.covers(older); });
    calls.append(call);
    keepOwedCalls(calls);
}

// The server has taken this call, so owed ones it covers must not be sent any more: a late "off"
// would undo an "on" that already went through. The list is written only when something was taken
// out.
void CashierAllocationNotifier::settle(const QString& cashierId, const QString& call)
{
    QList<OwedCall> calls = owedCalls();
    const OwedCall taken{.call = call, .cashierId = cashierId};
    if (calls.removeIf([&taken](const OwedCall& older) { return taken.covers(older); }) > 0)
        keepOwedCalls(calls);
}

// Sends the owed calls of the business now loaded, on the owner's own device and while online.
// Loads, roster changes and the reconnect signal can all start it, so m_retrying lets one pass run
// at a time and the others return at once.
QCoro::Task<> CashierAllocationNotifier::retryOwedCalls()
{
    QPointer self(this);
    const QString businessId = m_businessId;
    const DeviceSessionService& device = m_context.service<DeviceSessionService>();
    if (m_retrying || businessId.isEmpty() || !device.isOwner() || device.isLinkedDevice() || device.isCashier()
        || !m_context.service<ConnectivityService>().isOnline())
        co_return;
    const QList<OwedCall> due = owedCalls();
    if (due.isEmpty())
        co_return;
    m_retrying = true;
    try {
        // The loop walks a copy, because owe() and settle() can change the list while a call is on
        // its way. Calls of another business are passed over and stay owed until that business is
        // the one loaded.
        for (const OwedCall& call : due) {
            if (call.businessId != businessId)
                continue;
            // Covered meanwhile by a newer call of the same cashier.
            if (!owedCalls().contains(call))
                continue;
            // Three calls can fill this one slot, and the await below serves them all. In the last
            // branch only "on" opens access; any other text is sent as off.
            std::optional<QCoro::Task<bool>> sending;
            if (call.call == QLatin1String("remove"))
                sending.emplace(m_pins->remove(call.cashierId, call.cashierName, call.sessionId));
            else if (call.call == QLatin1String("revoke"))
                sending.emplace(m_pins->revoke(call.cashierId));
            else
                sending.emplace(m_pins->setAccess(call.call == QLatin1String("on"), call.cashierId, call.cashierName, call.sessionId));
            const bool taken = co_await std::move(*sending);
            if (!self)
                co_return;
            // Still unreachable: the rest waits for the next chance.
            if (!taken || businessId != m_businessId)
                break;
            // The list is read again after the wait, as it may have changed. Just this exact call
            // is taken out, so a newer call added for the same cashier meanwhile stays owed.
            QList<OwedCall> calls = owedCalls();
            if (calls.removeOne(call))
                keepOwedCalls(calls);
        }
    } catch (...) {
        notice(QStringLiteral("CashierAllocation owed calls note: "), rosterFailure());
    }
    // Reached after a break and after an exception too, so a failed pass does not block the next
    // one.
    if (self)
        m_retrying = false;
}

// Takes back a PIN issued for an entry that will not be kept. When the server does not take the
// call it is owed, and false tells the caller that the PIN has not been withdrawn yet.
QCoro::Task<bool> CashierAllocationNotifier::withdrawPin(QString businessId, QString cashierId)
{
    QPointer self(this);
    QCoro::Task<bool> withdrawing = m_pins->revoke(cashierId);
    const bool taken = co_await withdrawing;
    if (!self)
        co_return taken;
    if (taken)
        settle(cashierId, QStringLiteral("revoke"));
    else
        owe({.call = QStringLiteral("revoke"), .cashierId = cashierId, .businessId = businessId});
    co_return taken;
}

// Builds the roster from the preferences and the mirror and publishes it. The merged list is not
// written back to the preferences at this point unless the local one held PIN digits; the next
// roster change stores it whole.
QCoro::Task<> CashierAllocationNotifier::loadFor(QString businessId, bool pullCloud)
{
    QPointer self(this);
    try {
        Preferences& prefs = m_context.preferences();
        RetailCloudMirror& mirror = m_context.service<RetailCloudMirror>();
        // A change published while the mirror is read was stored first: reading again takes it in.
        for (int round = 0;; ++round) {
            // Noted before the mirror is awaited. storeAndPublish, setActiveCashier and a business
            // reset all raise the counter, so a different value afterwards means that what was
            // read above may be out of date.
            const quint64 generation = m_generation;
            RosterRead read;
            read.readLocal(prefs, businessId);
            QList<QJsonObject> records;
            try {
                QCoro::Task<QList<QJsonObject>> listing = mirror.loadListRecords(businessId, kDomain, pullCloud);
                records = co_await listing;
            } catch (...) {
                // A failed mirror read does not end the load: the records stay empty and the local
                // list alone makes the roster.
                notice(QStringLiteral("CashierAllocation mirror note: "), rosterFailure());
            }
            if (!self)
                co_return;
            // Rounds 0 to 2 read again after a change and round 3 gives up, so there are at most
            // four reads. Giving up publishes nothing, which leaves the newer state in place.
            if (generation != m_generation) {
                if (round >= 3)
                    co_return;
                // The cloud is asked in the first round at most; the repeats are there to take in
                // a change made on this device.
                pullCloud = false;
                continue;
            }
            read.readMirror(records);
            CashierAllocationState next;
            next.allocations = read.roster();
            // A stored choice wins. Without one, the published choice is carried over only when it
            // belongs to this same business, so a cashier of another business is not taken along.
            next.activeAllocationId = read.activeKeyStored ? read.activeId : (m_businessId == businessId ? state().activeAllocationId : std::nullopt);
            next.deletedCashierNames = read.deletedNames;
            next.loaded = true;
            // The id and the counter are set before the state goes out, so code that runs because
            // of setState already finds them matching it.
            m_businessId = businessId;
            ++m_generation;
            setState(std::move(next));
            // Entries written before the digits left the roster: written again without them.
            if (read.localClearPin && !prefs.setValue(kListKeyPrefix + businessId, rosterText(state().allocations)))
                notice(QStringLiteral("CashierAllocation load note: "), QStringLiteral("the list could not be written without its PINs"));
            // Just the owner's own device writes the shared list again; other devices publish what
            // they read and leave the mirror as it is.
            if (read.mirrorClearPin && mayChangeRoster()) {
                QCoro::Task<> cleaning = cleanMirrorPins(businessId);
                co_await cleaning;
            }
            co_return;
        }
    } catch (...) {
        notice(QStringLiteral("CashierAllocation load error: "), rosterFailure());
    }
}

QCoro::Task<> CashierAllocationNotifier::cleanMirrorPins(QString businessId)
{
    // The list as the mirror holds it now, changed in place: a record removed since the load is
    // not written back, and a removed record keeps no digits either.
    RetailCloudMirror& mirror = m_context.service<RetailCloudMirror>();
    QCoro::Task<QList<QJsonObject>> listing = mirror.loadListRecords(businessId, kDomain, false);
    const QList<QJsonObject> records = co_await listing;
    QJsonArray cleaned;
    bool changed = false;
    for (QJsonObject record : records) {
        if (hasClearPin(record)) {
            // The key stays with a null value, which hasClearPin counts as no digits. The next
            // load therefore finds nothing to clean and does not save again.
            record.insert(QStringLiteral("pin_code"), QJsonValue(QJsonValue::Null));
            changed = true;
        }
        cleaned.append(record);
    }
    if (!changed)
        co_return;
    QCoro::Task<> saving = mirror.saveDomain(businessId, kDomain, cleaned);
    co_await saving;
}

// The first step of a roster change: it finds the business, makes sure its roster is the one held,
// and sends what is still owed. The load matters because a change writes the whole list from the
// state; starting from an empty or foreign state would overwrite the stored entries.
QCoro::Task<QString> CashierAllocationNotifier::rosterBusiness()
{
    QPointer self(this);
    QString businessId;
    try {
        QCoro::Task<QString> asking = m_context.service<BusinessService>().getActiveBusinessId();
        businessId = co_await asking;
    } catch (...) {
        notice(QStringLiteral("CashierAllocation business note: "), rosterFailure());
    }
    // Covers both a failed question and an answer that there is no active business.
    if (businessId.isEmpty())
        businessId = kLocalBusiness;
    if (self && (businessId != m_businessId || !state().loaded)) {
        QCoro::Task<> loading = loadFor(businessId, false);
        co_await loading;
    }
    // What the server still owes from earlier changes goes first, so a newer change lands last.
    if (self) {
        QCoro::Task<> retrying = retryOwedCalls();
        co_await retrying;
    }
    co_return businessId;
}

// A refusal leaves its reason in m_lastError, so callers that change the roster can simply return.
bool CashierAllocationNotifier::mayChangeRoster()
{
    // The same rule as the device service's administration: the owner, on the owner's own device.
    const DeviceSessionService& device = m_context.service<DeviceSessionService>();
    if (device.isOwner() && !device.isLinkedDevice() && !device.isCashier())
        return true;
    m_lastError = kOwnerOnly;
    return false;
}

// Notices go with a change that went through but left something undone, such as devices not told
// or records not shared, while m_lastError explains one that did not. A text already there is not
// added twice.
void CashierAllocationNotifier::addNotice(const QString& text)
{
    if (!m_notices.contains(text))
        m_notices.append(text);
}

// Writes the preferences first and publishes after, so a failed write leaves the state untouched
// and returns false with m_lastError set. It does not wait anywhere, so no other coroutine on this
// thread can come between the write and the publish.
bool CashierAllocationNotifier::storeAndPublish(const QString& businessId, RosterWrite write)
{
    Preferences& prefs = m_context.preferences();
    const QString listKey = kListKeyPrefix + businessId;
    const QString activeKey = kActiveKeyPrefix + businessId;
    QList<QPair<QString, QVariant>> values{{listKey, rosterText(write.roster)}};
    if (write.deletedIds)
        values.append({kDeletedIdsKey, *write.deletedIds});
    if (write.deletedNames)
        values.append({kDeletedNamesKey, *write.deletedNames});
    const QStringList removed = write.clearActive ? QStringList{activeKey} : QStringList{};

    // What the file held, to be held again when the write fails.
    QList<QPair<QString, QVariant>> before;
    // Putting things back takes two lists: keys that had a value get it again, and keys that did
    // not exist are removed. For a first cashier the list key was absent, so a failed write takes
    // it away again rather than leaving the new entry.
    QStringList absentBefore;
    for (const auto& [key, value] : values)
        prefs.contains(key) ? before.append({key, prefs.value(key)}) : absentBefore.append(key);
    for (const QString& key : removed)
        if (prefs.contains(key))
            before.append({key, prefs.value(key)});

    if (!prefs.setValues(values, removed)) {
        prefs.setValues(before, absentBefore);
        m_lastError = kNotStored;
        notice(QStringLiteral("CashierAllocation store error: "), QStringLiteral("the list could not be written to the preferences"));
        return false;
    }
    CashierAllocationState next = state();
    next.allocations = std::move(write.roster);
    // The stored text keeps the order the caller gave. That does no harm, since a load sorts too.
    sortByStart(next.allocations);
    if (write.clearActive)
        next.activeAllocationId.reset();
    // Rebuilt from the list just written, folded as in a load. Without a new list the published
    // names stay as they are.
    if (write.deletedNames) {
        next.deletedCashierNames.clear();
        for (const QString& name : *write.deletedNames)
            next.deletedCashierNames.insert(folded(name));
    }
    next.loaded = true;
    m_businessId = businessId;
    // A load waiting for the mirror sees the new number and reads again, instead of publishing the
    // older roster over this change.
    ++m_generation;
    setState(std::move(next));
    return true;
}

// Sharing can end without an exception and still leave records unsent, so the mirror itself is
// asked.
void CashierAllocationNotifier::noteUnshared(const QString& businessId)
{
    if (m_context.service<RetailCloudMirror>().hasUnsent(businessId, kDomain))
        addNotice(kNotShared);
}

// Runs after the change is stored here, so a failure to share becomes a notice and does not undo
// or fail the change.
QCoro::Task<> CashierAllocationNotifier::shareEntry(QString businessId, CashierAllocationModel entry)
{
    QPointer self(this);
    try {
        QCoro::Task<> sharing = m_context.service<RetailCloudMirror>().upsertListRecord(businessId, kDomain, entry.id, entry.toJson());
        co_await sharing;
    } catch (...) {
        notice(QStringLiteral("CashierAllocation mirror note: "), rosterFailure());
        if (self)
            addNotice(kNotShared);
        co_return;
    }
    if (self)
        noteUnshared(businessId);
}

// Takes removed entries out of the shared list, by id and also by name, so a namesake that only
// the mirror holds goes as well. Like shareEntry, it turns a failure into a notice.
QCoro::Task<> CashierAllocationNotifier::unshareEntries(QString businessId, QSet<QString> ids, QString lowerName)
{
    QPointer self(this);
    try {
        RetailCloudMirror& mirror = m_context.service<RetailCloudMirror>();
        QCoro::Task<QList<QJsonObject>> listing = mirror.loadListRecords(businessId, kDomain, false);
        const QList<QJsonObject> records = co_await listing;
        QJsonArray kept;
        for (const QJsonObject& record : records) {
            // The id is read through a variant, so a numeric 17 matches "17". The test for an
            // empty name matters: without it, removing an entry that has no name would take out
            // every record without one.
            const bool gone = ids.contains(record.value(QStringLiteral("id")).toVariant().toString())
                              || (!lowerName.isEmpty() && folded(record.value(QStringLiteral("cashier_name")).toString()) == lowerName);
            if (!gone)
                kept.append(record);
        }
        // Records are only ever left out, never added, so equal sizes mean there is nothing to
        // save.
        if (kept.size() != records.size()) {
            QCoro::Task<> saving = mirror.saveDomain(businessId, kDomain, kept);
            co_await saving;
        }
    } catch (...) {
        notice(QStringLiteral("CashierAllocation mirror note: "), rosterFailure());
        if (self)
            addNotice(kNotShared);
        co_return;
    }
    if (self)
        noteUnshared(businessId);
}

// Asks for the PIN first and stores the entry after, because the entry records when its PIN was
// issued. A failure after that point has to withdraw the PIN. A result without a PIN is still a
// kept cashier, with a notice saying so; nothing at all is returned when the entry was not kept.
QCoro::Task<std::optional<IssuedCashierPin>> CashierAllocationNotifier::addAllocation(QString cashierName, QString counterName, QString endTime,
                                                                                      std::optional<QString> phone, QString slotName,
                                                                                      QString startTime)
{
    QPointer self(this);
    m_lastError.clear();
    m_notices.clear();
    const QString name = cashierName.trimmed();
    if (name.isEmpty()) {
        m_lastError = kNameNeeded;
        co_return std::nullopt;
    }
    if (!mayChangeRoster())
        co_return std::nullopt;
    try {
        QCoro::Task<QString> resolving = rosterBusiness();
        const QString businessId = co_await resolving;
        if (!self)
            co_return std::nullopt;
        CashierAllocationModel entry;
        // The id is made here, before the entry is stored anywhere, because the PIN is issued for
        // it and can later be withdrawn by it.
        entry.id = newUuid();
        entry.businessId = businessId;
        entry.cashierName = name;
        entry.counterName = counterName.trimmed().isEmpty() ? kMainCounter : counterName.trimmed();
        entry.slotName = slotName.trimmed().isEmpty() ? QStringLiteral("Custom Shift") : slotName.trimmed();
        entry.phone = trimmedOrNone(phone);
        entry.startTime = startTime;
        entry.endTime = endTime;
        entry.isActive = true;
        entry.createdAt = rosterNow();

        const quint64 resets = m_resets;
        QCoro::Task<std::optional<QString>> issuing = m_pins->issue(entry.id, entry.cashierName, entry.slotDisplay());
        std::optional<QString> pin = co_await issuing;
        if (!self)
            co_return std::nullopt;
        // Anything that is not four characters long after trimming counts as not issued: "12345"
        // gives an entry without a PIN.
        if (pin && pin->trimmed().size() != 4)
            pin.reset();
        // The roster held now is another business's: the entry is not kept, nor its PIN.
        if (switchedSince(resets, businessId)) {
            m_lastError = kBusinessChanged;
            if (pin) {
                QCoro::Task<bool> withdrawing = withdrawPin(businessId, entry.id);
                co_await withdrawing;
            }
            co_return std::nullopt;
        }
        // Only when the PIN was issued; the digits themselves are shown once and kept nowhere.
        if (pin)
            entry.pinGeneratedAt = rosterNow();

        // Taken from the state after the wait, so an entry added or changed while the PIN was
        // being issued is not lost. The name also leaves the deleted names, or the next load would
        // skip the new entry.
        RosterWrite write{.roster = state().allocations};
        write.roster.append(entry);
        write.deletedNames = namesWithout(storedList(m_context.preferences(), kDeletedNamesKey), folded(name), state().deletedCashierNames);
        if (!storeAndPublish(businessId, std::move(write))) {
            // An entry that is not kept must not leave a PIN that signs a counter in.
            if (pin) {
                // storeAndPublish has already set its own error. When the PIN cannot be withdrawn
                // either, that is the more pressing message and replaces it.
                QCoro::Task<bool> withdrawing = withdrawPin(businessId, entry.id);
                if (!co_await withdrawing && self)
                    m_lastError = kPinNotWithdrawn;
            }
            co_return std::nullopt;
        }
        if (!pin)
            addNotice(kNoPinIssued);
        QCoro::Task<> sharing = shareEntry(businessId, entry);
        co_await sharing;
        co_return IssuedCashierPin{entry, pin};
    } catch (...) {
        notice(QStringLiteral("addAllocation error: "), rosterFailure());
    }
    if (self)
        m_lastError = kNotStored;
    co_return std::nullopt;
}

QCoro::Task<bool> CashierAllocationNotifier::updateAllocation(CashierAllocationModel entry)
{
    // Exactly what the owner saw and saved: an emptied phone is cleared, not kept.
    QCoro::Task<bool> changing = changeEntry(entry.id, [entry](CashierAllocationModel& held) { held = entry; });
    co_return co_await changing;
}

QCoro::Task<bool> CashierAllocationNotifier::editAllocation(QString id, CashierEntryEdit edit)
{
    // Sets just these six fields on the entry as it is held now. Its access flag, session and PIN
    // time stay, so switching a cashier off while the edit form is open is not undone by saving
    // it. updateAllocation replaces the whole entry instead.
    QCoro::Task<bool> changing = changeEntry(id, [edit](CashierAllocationModel& held) {
        held.cashierName = edit.cashierName;
        held.phone = edit.phone;
        held.counterName = edit.counterName;
        held.slotName = edit.slotName;
        held.startTime = edit.startTime;
        held.endTime = edit.endTime;
    });
    co_return co_await changing;
}

// The frame of a roster change once its own checks passed: refused off the owner's own device,
// the roster's business resolved, and a failure logged under `what` and said as not stored.
QCoro::Task<bool> CashierAllocationNotifier::inChangeFrame(QString what, std::function<QCoro::Task<bool>(QString businessId)> change)
{
    QPointer self(this);
    if (!mayChangeRoster())
        co_return false;
    try {
        QCoro::Task<QString> resolving = rosterBusiness();
        const QString businessId = co_await resolving;
        if (!self)
            co_return false;
        // The change is often a lambda that is itself a coroutine, and it reads its captures from
        // the function object. That object is a parameter of this coroutine, so it lives until the
        // wait below ends. The await stays inside the try so that a failure in the change is
        // caught here.
        QCoro::Task<bool> changing = change(businessId);
        co_return co_await changing;
    } catch (...) {
        notice(what, rosterFailure());
    }
    if (self)
        m_lastError = kNotStored;
    co_return false;
}

// Applies the change to a copy of the roster, so the published entries stay as they were if the id
// is unknown or the write fails. Sharing comes last and does not affect the result.
QCoro::Task<bool> CashierAllocationNotifier::changeEntry(QString id, std::function<void(CashierAllocationModel&)> change)
{
    m_lastError.clear();
    m_notices.clear();
    QCoro::Task<bool> changing = inChangeFrame(QStringLiteral("updateAllocation error: "), [this, id, change](QString businessId) -> QCoro::Task<bool> {
        RosterWrite write{.roster = state().allocations};
        std::optional<CashierAllocationModel> changed;
        for (CashierAllocationModel& held : write.roster) {
            if (held.id != id)
                continue;
            change(held);
            changed = held;
        }
        if (!changed) {
            m_lastError = kNotInRoster;
            co_return false;
        }
        // A name given again is no longer a removed one, or the next load would drop the entry.
        write.deletedNames = namesWithout(storedList(m_context.preferences(), kDeletedNamesKey), folded(changed->cashierName), state().deletedCashierNames);
        if (!storeAndPublish(businessId, std::move(write)))
            co_return false;
        QCoro::Task<> sharing = shareEntry(businessId, *changed);
        co_await sharing;
        co_return true;
    });
    co_return co_await changing;
}

// Copies the entries to the recycle bin, stores the removal, tells the devices, then clears the
// mirror. An id that is not in the roster is not refused: nothing goes to the bin, but the id is
// still remembered as deleted and its record is taken from the mirror.
QCoro::Task<bool> CashierAllocationNotifier::deleteAllocation(QString id)
{
    m_lastError.clear();
    m_notices.clear();
    QCoro::Task<bool> changing = inChangeFrame(QStringLiteral("deleteAllocation error: "), [this, id](QString businessId) -> QCoro::Task<bool> {
        QPointer self(this);
        // A copy of the list, because the published one can be replaced during the waits below.
        const QList<CashierAllocationModel> held = state().allocations;
        const auto it = std::find_if(held.begin(), held.end(), [&id](const auto& e) { return e.id == id; });
        const std::optional<CashierAllocationModel> entry = it == held.end() ? std::nullopt : std::optional(*it);
        const QString lowerName = entry ? folded(entry->cashierName) : QString();
        // Namesakes go together, since the deleted name would hide them from the next load anyway:
        // removing "Till One" in the morning also removes " till one " in the evening. An entry
        // with a blank name is matched by id alone.
        const auto removes = [&id, &lowerName](const CashierAllocationModel& e) {
            return e.id == id || (!lowerName.isEmpty() && folded(e.cashierName) == lowerName);
        };
        QList<CashierAllocationModel> removed;
        for (const CashierAllocationModel& e : held)
            if (removes(e))
                removed.append(e);

        // The copies go to the bin first: a removed cashier can always be put back.
        const quint64 resets = m_resets;
        QStringList binIds;
        if (!removed.isEmpty()) {
            LocalUnitOfWork copies;
            RecycleBinNotifier& bin = recycleBinProvider(m_context.scope());
            for (const CashierAllocationModel& e : removed) {
                QString binId;
                copies.append(bin.itemWrites({.entityType = kBinKind,
                                              .moduleCategory = QStringLiteral("staff"),
                                              .title = QStringLiteral("Cashier: ") + e.cashierName,
                                              .amountOrDetails = e.counterName + QStringLiteral(" • ") + e.slotDisplay(),
                                              .originalData = e.toJson()},
                                             businessId, &binId));
                binIds.append(binId);
            }
            QCoro::Task<bool> binning = m_context.service<OfflineRepository>().store(std::move(copies));
            if (!co_await binning) {
                if (self)
                    m_lastError = kNotStored;
                notice(QStringLiteral("deleteAllocation error: "), QStringLiteral("the recycle bin copy could not be stored"));
                co_return false;
            }
            if (!self)
                co_return false;
        }
        // A removal that does not happen leaves no copy in the bin to be put back over the entry.
        const auto takeBackCopies = [this, binIds]() -> QCoro::Task<> {
            // There are no copies when the roster held no matching entry. The ids are captured by
            // value, so this function has to be made after the loop above has filled the list.
            if (binIds.isEmpty())
                co_return;
            LocalUnitOfWork withdrawn;
            RecycleBinNotifier& bin = recycleBinProvider(m_context.scope());
            for (const QString& binId : binIds)
                withdrawn.append(bin.itemRemovalWrites(binId));
            QCoro::Task<bool> removing = m_context.service<OfflineRepository>().store(std::move(withdrawn));
            if (!co_await removing)
                notice(QStringLiteral("deleteAllocation error: "), QStringLiteral("the recycle bin copies of a removal not stored stay in the bin"));
        };
        // The state now belongs to another business, or was emptied, so writing from it would put
        // the wrong list under this business's key.
        if (switchedSince(resets, businessId)) {
            m_lastError = kBusinessChanged;
            QCoro::Task<> takingBack = takeBackCopies();
            co_await takingBack;
            co_return false;
        }

        // The state as it is now: another change may have landed while the bin was written.
        const std::optional<CashierAllocationModel> active = activeAllocation();
        RosterWrite write;
        // Starts with the requested id, so that one is remembered as deleted even when no entry
        // carries it.
        QSet<QString> goneIds{id};
        for (const CashierAllocationModel& e : state().allocations) {
            if (removes(e))
                goneIds.insert(e.id);
            else
                write.roster.append(e);
        }
        // The chosen cashier is cleared when it is this entry or a namesake going with it.
        // Otherwise the stored choice would point at an id no longer in the roster.
        write.clearActive = state().activeAllocationId == id || (entry && active && folded(active->cashierName) == lowerName);
        // Every removed id is kept, so putting one entry back does not bring its namesakes back.
        QStringList ids = storedList(m_context.preferences(), kDeletedIdsKey);
        for (const QString& gone : goneIds)
            if (!ids.contains(gone))
                ids.append(gone);
        write.deletedIds = ids;
        if (!lowerName.isEmpty())
            write.deletedNames = namesWith(storedList(m_context.preferences(), kDeletedNamesKey), lowerName);
        if (!storeAndPublish(businessId, std::move(write))) {
            QCoro::Task<> takingBack = takeBackCopies();
            co_await takingBack;
            co_return false;
        }

        // The removal is stored by now, so from here on the answer is true even when a device call
        // is not taken or this object goes away. A single call not taken is enough for the notice.
        bool told = true;
        for (const CashierAllocationModel& e : removed) {
            const OwedCall call{.call = QStringLiteral("remove"),
                                .cashierId = e.id,
                                .cashierName = e.cashierName,
                                .sessionId = e.deviceSessionId.value_or(QString()),
                                .businessId = businessId};
            QCoro::Task<bool> removing = m_pins->remove(call.cashierId, call.cashierName, call.sessionId);
            const bool taken = co_await removing;
            if (!self)
                co_return true;
            // Owed, and sent again until the server takes it: the PIN must stop working.
            taken ? settle(call.cashierId, call.call) : owe(call);
            told = taken && told;
        }
        if (!told)
            addNotice(kDevicesNotTold);
        QCoro::Task<> unsharing = unshareEntries(businessId, goneIds, lowerName);
        co_await unsharing;
        co_return true;
    });
    co_return co_await changing;
}

// Takes a name rather than an id, for callers that know a cashier only from bills. A name in the
// roster is handed to deleteAllocation with the first matching id, and that runs the role check
// and finds the business once more.
QCoro::Task<bool> CashierAllocationNotifier::deleteCashierByName(QString name)
{
    m_lastError.clear();
    m_notices.clear();
    const QString lowerName = folded(name);
    if (lowerName.isEmpty()) {
        m_lastError = kNameNeeded;
        co_return false;
    }
    QCoro::Task<bool> changing = inChangeFrame(QStringLiteral("deleteCashierByName error: "), [this, lowerName](QString businessId) -> QCoro::Task<bool> {
        const QList<CashierAllocationModel>& held = state().allocations;
        const auto it = std::find_if(held.begin(), held.end(), [&lowerName](const auto& e) { return folded(e.cashierName) == lowerName; });
        if (it != held.end()) {
            // One removal takes every entry of the name.
            QCoro::Task<bool> deleting = deleteAllocation(it->id);
            co_return co_await deleting;
        }
        // A cashier only old bills name: remembered as removed, so the hub hides the name.
        RosterWrite write{.roster = held};
        // The roster is written as it stands and just the deleted names grow. There is no entry,
        // so no device call is made and nothing is shared.
        write.deletedNames = namesWith(storedList(m_context.preferences(), kDeletedNamesKey), lowerName);
        co_return storeAndPublish(businessId, std::move(write));
    });
    co_return co_await changing;
}

// Stores the flag first, then tells the server, then shares the entry. A call the server does not
// take is owed and gives a notice; the change itself still counts as done.
QCoro::Task<bool> CashierAllocationNotifier::toggleCashierAccess(QString id, bool active)
{
    m_lastError.clear();
    m_notices.clear();
    QCoro::Task<bool> changing = inChangeFrame(QStringLiteral("toggleCashierAccess error: "), [this, id, active](QString businessId) -> QCoro::Task<bool> {
        QPointer self(this);
        RosterWrite write{.roster = state().allocations};
        const auto it = std::find_if(write.roster.begin(), write.roster.end(), [&id](const auto& e) { return e.id == id; });
        if (it == write.roster.end()) {
            m_lastError = kNotInRoster;
            co_return false;
        }
        it->isActive = active;
        const CashierAllocationModel changed = *it;
        // Switching off the chosen cashier also clears the choice. Switching on never does.
        write.clearActive = !active && state().activeAllocationId == id;
        if (!storeAndPublish(businessId, std::move(write)))
            co_return false;
        // The stored flag already stops the sign-in; the devices and PINs follow.
        const OwedCall call{.call = active ? QStringLiteral("on") : QStringLiteral("off"),
                            .cashierId = changed.id,
                            .cashierName = changed.cashierName,
                            .sessionId = changed.deviceSessionId.value_or(QString()),
                            .businessId = businessId};
        QCoro::Task<bool> telling = m_pins->setAccess(active, call.cashierId, call.cashierName, call.sessionId);
        const bool told = co_await telling;
        if (!self)
            co_return true;
        // Settling matters as much as owing: if an "off" is still owed when this "on" is taken, it
        // is dropped here and cannot shut the cashier out later.
        told ? settle(call.cashierId, call.call) : owe(call);
        if (!told)
            addNotice(kDevicesNotTold);
        QCoro::Task<> sharing = shareEntry(businessId, changed);
        co_await sharing;
        co_return true;
    });
    co_return co_await changing;
}

QCoro::Task<std::optional<QString>> CashierAllocationNotifier::regeneratePin(QString id)
{
    QPointer self(this);
    m_lastError.clear();
    m_notices.clear();
    if (!mayChangeRoster())
        co_return std::nullopt;
    // A second request for the same cashier while the first is waiting could withdraw the PIN the
    // owner is about to be shown, so it is refused. Other cashiers can be renewed at the same
    // time.
    if (m_renewingPins.contains(id)) {
        m_lastError = kPinBeingRenewed;
        co_return std::nullopt;
    }
    m_renewingPins.insert(id);
    // Frees the id on every way out, exceptions included. It goes through the QPointer because the
    // coroutine can end after the object is gone.
    const auto renewed = qScopeGuard([self, id] {
        if (self)
            self->m_renewingPins.remove(id);
    });
    try {
        QCoro::Task<QString> resolving = rosterBusiness();
        const QString businessId = co_await resolving;
        if (!self)
            co_return std::nullopt;
        const QList<CashierAllocationModel>& held = state().allocations;
        const auto it = std::find_if(held.begin(), held.end(), [&id](const auto& e) { return e.id == id; });
        if (it == held.end()) {
            m_lastError = kNotInRoster;
            co_return std::nullopt;
        }
        // Copied before the wait, because the reference and the iterator point into a state that
        // can be replaced meanwhile.
        const CashierAllocationModel entry = *it;
        const quint64 resets = m_resets;
        QCoro::Task<std::optional<QString>> issuing = m_pins->issue(entry.id, entry.cashierName, entry.slotDisplay());
        std::optional<QString> pin = co_await issuing;
        if (!self)
            co_return std::nullopt;
        if (!pin || pin->trimmed().size() != 4) {
            m_lastError = kNoPinIssued;
            co_return std::nullopt;
        }
        const bool switched = switchedSince(resets, businessId);
        const bool stillListed = std::any_of(state().allocations.begin(), state().allocations.end(), [&id](const auto& e) { return e.id == id; });
        // Issued for a roster no longer shown, or for an entry removed meanwhile: a PIN for nobody.
        if (switched || !stillListed) {
            m_lastError = switched ? kBusinessChanged : kNotInRoster;
            QCoro::Task<bool> withdrawing = withdrawPin(businessId, entry.id);
            co_await withdrawing;
            co_return std::nullopt;
        }
        // Taken from the state after the wait, so changes made to other entries, or to this one,
        // while the PIN was being issued are kept.
        RosterWrite write{.roster = state().allocations};
        std::optional<CashierAllocationModel> changed;
        for (CashierAllocationModel& e : write.roster) {
            if (e.id != id)
                continue;
            e.pinGeneratedAt = rosterNow();
            changed = e;
        }
        // The PIN is issued and the old one withdrawn whatever this PC stores: the owner must see it.
        if (!changed || !storeAndPublish(businessId, std::move(write))) {
            // storeAndPublish has set an error, but the new PIN is valid. The error becomes a
            // notice, so the caller does not take the returned PIN for a failure.
            m_lastError.clear();
            addNotice(kPinTimeNotStored);
            co_return pin;
        }
        QCoro::Task<> sharing = shareEntry(businessId, *changed);
        co_await sharing;
        co_return pin;
    } catch (...) {
        notice(QStringLiteral("regeneratePin error: "), rosterFailure());
    }
    if (self)
        m_lastError = kNoPinIssued;
    co_return std::nullopt;
}

// Puts an entry back from its stored copy. The copy is parsed before anything is loaded, so one
// that cannot be read, or has no id, changes nothing.
QCoro::Task<bool> CashierAllocationNotifier::restoreAllocation(QJsonObject data)
{
    QPointer self(this);
    m_lastError.clear();
    m_notices.clear();
    if (!mayChangeRoster())
        co_return false;
    std::optional<CashierAllocationModel> entry = CashierAllocationModel::fromJson(data);
    if (!entry || entry->id.isEmpty()) {
        m_lastError = kUnreadableCopy;
        co_return false;
    }
    try {
        QCoro::Task<QString> resolving = rosterBusiness();
        const QString businessId = co_await resolving;
        if (!self)
            co_return false;
        // Its PINs and devices went with the removal: it comes back without any, and none is issued.
        entry->pinCode.reset();
        entry->pinGeneratedAt.reset();
        entry->deviceSessionId.reset();
        if (entry->businessId.isEmpty())
            entry->businessId = businessId;
        // A copy of an entry that is live again (its removal did not happen, or it came back)
        // would put older details and no PIN over it: refused, the live entry is kept.
        const QList<CashierAllocationModel>& held = state().allocations;
        if (std::any_of(held.begin(), held.end(), [&entry](const CashierAllocationModel& e) { return e.id == entry->id; })) {
            m_lastError = kAlreadyInRoster;
            co_return false;
        }
        const QString lowerName = folded(entry->cashierName);
        RosterWrite write{.roster = held};
        write.roster.append(*entry);
        // The id and the name both have to leave the deletion lists, because a load skips a record
        // that matches either one. Ids of namesakes removed along with it stay listed, so they do
        // not return.
        QStringList ids = storedList(m_context.preferences(), kDeletedIdsKey);
        ids.removeAll(entry->id);
        write.deletedIds = ids;
        QStringList names = storedList(m_context.preferences(), kDeletedNamesKey);
        names.removeIf([&lowerName](const QString& n) { return folded(n) == lowerName; });
        write.deletedNames = names;
        if (!storeAndPublish(businessId, std::move(write)))
            co_return false;
        QCoro::Task<> sharing = shareEntry(businessId, *entry);
        co_await sharing;
        co_return true;
    } catch (...) {
        notice(QStringLiteral("restoreAllocation error: "), rosterFailure());
    }
    if (self)
        m_lastError = kNotStored;
    co_return false;
}

// Remembers which cashier this device works as; none or an empty id clears the choice. If the
// preferences refuse the write, the published choice stays as it was.
void CashierAllocationNotifier::setActiveCashier(std::optional<QString> id)
{
    m_lastError.clear();
    if (id && id->isEmpty())
        id.reset();
    // Before a business is loaded there is no key to write under, so the choice is held in the
    // state alone.
    if (!m_businessId.isEmpty()) {
        Preferences& prefs = m_context.preferences();
        const QString key = kActiveKeyPrefix + m_businessId;
        if (!(id ? prefs.setValue(key, *id) : prefs.remove(key))) {
            m_lastError = kNotStored;
            notice(QStringLiteral("setActiveCashier error: "), QStringLiteral("the choice could not be written to the preferences"));
            return;
        }
    }
    CashierAllocationState next = state();
    next.activeAllocationId = id;
    // A load that is waiting for the mirror will read again and find the choice just stored,
    // instead of publishing the former one.
    ++m_generation;
    setState(std::move(next));
}

// On a cashier's device the entry follows from the device: first the entry bound to its session,
// then one with its name, then one made up from its label. On other devices it is the cashier
// chosen with setActiveCashier.
std::optional<CashierAllocationModel> CashierAllocationNotifier::activeAllocation() const
{
    const QList<CashierAllocationModel>& roster = state().allocations;
    const DeviceSessionService& device = m_context.service<DeviceSessionService>();
    // Takes the first match in the published order, which is by start time, and passes over
    // entries that are switched off. A chosen cashier who is switched off therefore gives none on
    // the owner's device.
    const auto first = [&roster](const auto& matches) -> std::optional<CashierAllocationModel> {
        const auto it = std::find_if(roster.begin(), roster.end(), [&matches](const CashierAllocationModel& e) { return e.isActive && matches(e); });
        return it == roster.end() ? std::nullopt : std::optional(*it);
    };
    if (!device.isCashier()) {
        const std::optional<QString>& chosen = state().activeAllocationId;
        if (!chosen || chosen->isEmpty())
            return std::nullopt;
        return first([&chosen](const CashierAllocationModel& e) { return e.id == *chosen; });
    }
    // The session is tried before the name because it belongs to one device, while two entries can
    // carry the same name for different shifts.
    if (const QString session = device.currentSessionId(); !session.isEmpty())
        if (auto bound = first([&session](const CashierAllocationModel& e) { return e.deviceSessionId == session; }))
            return bound;
    const QString name = device.activeDeviceDisplayName().trimmed();
    if (!name.isEmpty())
        if (auto named = first([&name](const CashierAllocationModel& e) { return e.cashierName.trimmed().compare(name, Qt::CaseInsensitive) == 0; }))
            return named;
    // These are labels and not a person's name, in any letter case, so no entry is made up for
    // them.
    if (name.isEmpty() || name.compare(QLatin1String("pos cashier"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("follower device"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // A named cashier device without a roster entry: an entry of its own session, not kept.
    CashierAllocationModel session;
    // A fixed id rather than a new one, so each call gives the same id although the entry is built
    // afresh and never joins the roster.
    session.id = QStringLiteral("session_cashier");
    session.cashierName = name;
    session.counterName = kMainCounter;
    const QString label = device.cachedCashierSlot().trimmed();
    // Cuts at the first " (": "Evening (16:00 - 23:00)" gives "Evening". An empty label gives an
    // empty slot and so the general name below.
    const QString slot = label.section(QStringLiteral(" ("), 0, 0).trimmed();
    session.slotName = slot.isEmpty() ? QStringLiteral("Assigned Shift") : slot;
    // The hours the device was paired with, when its label carries them: a bill never prints
    // hours the cashier was not given.
    if (const auto hours = labelHours(label)) {
        session.startTime = hours->first;
        session.endTime = hours->second;
    }
    session.isActive = true;
    session.createdAt = rosterNow();
    return session;
}

CashierAllocationNotifier& cashierAllocationProvider(ProviderScope& scope)
{
    // The notifier is made with the context of the scope it is asked for, and KeepAlive::yes asks
    // that scope to hold on to it.
    return scope.get<CashierAllocationNotifier>([&scope] { return new CashierAllocationNotifier(scope.context()); }, KeepAlive::yes);
}

CashierAllocationNotifier& cashierAllocationProvider()
{
    // For callers without a scope at hand: uses the one of the current application context.
    return cashierAllocationProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_cashier_allocation_notifier.cpp"
