/*
 * Keeps the owner's businesses and the active one in a published state, put together from a
 * secure-store copy per user, the backend and the logo storage. A load shows the cached copy
 * first, asks the backend, merges the two with their logos, writes the result back and then
 * settles the active business. An add or an edit is kept on the device and then pushed, while a
 * delete needs the backend's agreement first. Add, edit and delete raise m_listChanges; a load
 * that finds the number moved drops its own result, so a slow load cannot overwrite a newer
 * change.
 */
#include "business_notifier.h"
#include "business_keys.h"
#include "business_reset_hooks.h"
#include "features/business/data/business_repository.h"
#include "core/utils/text_values.h"

#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sync_engine.h"
#include "core/providers/provider_scope.h"
#include "core/providers/signed_in_user_notifier.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/entity_media_service.h"
#include "core/services/preferences.h"
#include "core/services/secure_store.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "features/business/services/business_logo_storage.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
#include <QtCore/QUuid>

#include <stdexcept>

namespace tv {

using namespace std::chrono_literals;

namespace {

// The time given to a single secure-store call. Calls made one after another add up: finding the
// user id may read two entries, so it can take up to 1600 ms.
constexpr auto kSecureLimit = 800ms;
const QString kTable = BusinessRepository::kTable;

using business_keys::forUser;

// Writes the shape that readCache reads back. An empty list becomes an empty array, which reads
// back as no businesses and not as an error.
QJsonArray toArray(const QList<Business>& list)
{
    QJsonArray out;
    for (const Business& b : list)
        out.append(b.toJson());
    return out;
}

// An empty string stands for no business at all; the loop in loadBusinesses that settles the
// active one ends on it.
QString firstId(const QList<Business>& list)
{
    return list.isEmpty() ? QString() : list.first().id;
}

// A yes only means that asking makes sense. The call itself can still fail, so callers handle its
// error as well.
bool remoteUsable()
{
    auto& client = BackendClient::instance();
    return client.isConfigured() && ConnectivityService::instance().isOnline();
}

// The address with the phone added as its own line, unless it already names one.
QString addressWithPhone(const QString& address, const std::optional<QString>& phone)
{
    const QString number = trimmedOr(phone);
    // Only the label is looked for, not the number: "12 Main St" with 555 becomes "12 Main St" and
    // a second line "Phone: 555", and a further pass with any other number leaves that as it is.
    if (number.isEmpty() || address.contains(QStringLiteral("Phone:")))
        return address;
    if (address.isEmpty())
        return QStringLiteral("Phone: ") + number;
    return address + QStringLiteral("\nPhone: ") + number;
}

// The backend's answer on the business's waiting change, for callers that must know it; without
// a reachable backend the change simply waits in the queue and arrives later.
QCoro::Task<SyncEngine::Outcome> pushIfReachable(QString id)
{
    // Not ok but unreachable, which refusedByBackend does not count as a refusal, so the caller
    // keeps the local change.
    if (!remoteUsable())
        co_return SyncEngine::Outcome{false, true, QStringLiteral("the server is not reachable")};
    co_return co_await BusinessRepository::push(id, BusinessNotifier::kBackendLimit);
}

// Tells a firm no from silence. Not ok and reachable is a refusal, on which an add is undone and
// an edit reported as failed; not ok and unreachable counts as success for both.
bool refusedByBackend(const SyncEngine::Outcome& out)
{
    return !out.ok && !out.unreachable;
}

} // namespace

// The first load starts with the object and nobody waits for it, so readers must expect an empty
// list that is still loading.
BusinessNotifier::BusinessNotifier(QObject* parent) : StateNotifier(BusinessState{}, parent)
{
    startDetached(loadBusinesses());
}

// Takes the open session's user, else the id in the stored session, else the one in the stored
// profile. The profile is read only when the session entry is absent. Nothing is returned in place
// of an empty id, so callers need only test for presence.
QCoro::Task<std::optional<QString>> BusinessNotifier::getEffectiveUserId()
{
    if (const auto user = BusinessService::instance().currentUser(); user && !user->id.isEmpty())
        co_return user->id;
    try {
        auto stored = co_await SecureStore::instance().readWithin(business_keys::kUserSession, kSecureLimit);
        if (!stored.value)
            stored = co_await SecureStore::instance().readWithin(business_keys::kUserProfile, kSecureLimit);
        // Broken text or JSON that is not an object turns into an empty object here, so the id
        // comes out empty and the answer is nothing.
        const QJsonObject json = QJsonDocument::fromJson(stored.text().toUtf8()).object();
        const QString id = json.value(QStringLiteral("id")).toString();
        if (!id.isEmpty())
            co_return id;
    } catch (...) {
    }
    co_return std::nullopt;
}

// A failure of any kind is noted and gives an empty list, so callers treat an unreadable cache
// just like a missing one.
QCoro::Task<QList<Business>> BusinessNotifier::readCache(QString userId)
{
    QList<Business> out;
    try {
        // Only the user's own copy: a list without an owner's name could be anyone's.
        const auto stored = co_await SecureStore::instance().readWithin(forUser(business_keys::kCachedBusinesses, userId), kSecureLimit);
        const QString text = stored.text();
        if (!text.isEmpty()) {
            const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
            // Broken JSON fails this test too, as it gives a null document, and ends in the
            // handler below.
            if (!doc.isArray())
                throw std::runtime_error("the cache is not a list");
            out = BusinessRepository::readAll(doc.array());
            // A business deleted on this device stays gone, whatever an older cache says.
            auto& scope = BusinessService::instance();
            out.erase(std::remove_if(out.begin(), out.end(), [&](const Business& b) { return scope.isForgotten(b.id); }), out.end());
        }
    } catch (...) {
        notice(QStringLiteral("Error reading local business cache: "), error_hooks::currentExceptionText());
        out.clear();
    }
    co_return out;
}

// Replaces the user's whole copy, so callers must pass the complete list. The answer matters to
// addBusiness, which needs the cache or the local row to have taken the business; a load ignores
// it, as the next load writes the list again.
QCoro::Task<bool> BusinessNotifier::writeCache(QString userId, QList<Business> businesses)
{
    const QString json = QString::fromUtf8(QJsonDocument(toArray(businesses)).toJson(QJsonDocument::Compact));
    co_return co_await SecureStore::instance().writeWithin(forUser(business_keys::kCachedBusinesses, userId), json, kSecureLimit);
}

// The local database row with its queued change, so the backend receives it on the next push
// even when this device is offline now.
QCoro::Task<bool> BusinessNotifier::storeLocally(Business business)
{
    co_return co_await BusinessRepository::save(std::move(business));
}

// Keeps the source's order and appends the businesses only the device knows: source A, B with
// local B, C gives A, B, C. For a business in both, the id, owner and creation time come from the
// source, while filled-in local details win.
QCoro::Task<QList<Business>> BusinessNotifier::merge(QList<Business> source, QList<Business> local)
{
    auto& logos = BusinessLogoStorage::instance();
    auto& media = EntityMediaService::instance();
    const std::optional<SignedInUser> owner = signedInUserProvider().state();

    // The owner's own picture stands in for the first business's missing logo.
    std::optional<QString> ownerPicture;
    try {
        if (owner) {
            const QString pic = trimmedOr(owner->profilePicPath);
            if (!pic.isEmpty())
                ownerPicture = pic;
            else if (const QString uid = owner->id.trimmed(); !uid.isEmpty())
                ownerPicture = co_await media.getSavedEntityUrl(MediaKind::avatar, uid);
        }
    } catch (...) {
        ownerPicture.reset();
    }
    // Passed on even when there is none, so that a picture set by an earlier load does not linger.
    logos.setOwnerFallbackUrl(ownerPicture);

    QList<Business> merged;
    QSet<QString> ids;
    for (int i = 0; i < source.size(); ++i) {
        const Business& r = source[i];
        // Must come before the cleared check and getLogo, which answer from what this call loads
        // and syncs.
        co_await logos.init(r.id);
        const bool cleared = co_await logos.isCleared(r.id);
        // Starting from the source's own entry means that, without a local copy, the choices below
        // simply yield the source's values.
        Business l = r;
        for (const Business& candidate : local)
            if (candidate.id == r.id)
                l = candidate;

        std::optional<QString> logo;
        // For a cleared business no place is asked at all, so an address still standing in the row
        // or the cache does not bring the logo back.
        if (!cleared) {
            // The first address that is not blank wins: the source's, the cached one, the logo
            // storage's, the saved media address, its mirrored copy. With a blank source and "u1"
            // in the cache, "u1" is taken and the rest are not asked.
            if (const QString own = trimmedOr(r.logoUrl); !own.isEmpty())
                logo = own;
            else if (const QString cached = trimmedOr(l.logoUrl); !cached.isEmpty())
                logo = cached;
            else
                logo = logos.getLogo(r.id);
            if (trimmedOr(logo).isEmpty()) {
                logo = co_await media.getSavedEntityUrl(MediaKind::businessLogo, r.id);
                if (!logo)
                    logo = media.getMirroredUrl(r.id, MediaKind::businessLogo, r.id);
            }
            // Only the first business may borrow the owner's picture; otherwise every business
            // without a logo would show the same one.
            if (trimmedOr(logo).isEmpty() && i == 0)
                logo = ownerPicture;
            // Recorded on this device without publishing, since an address merely found during a
            // load is not a new logo.
            if (!trimmedOr(logo).isEmpty())
                co_await logos.cacheLogoLocally(r.id, *logo);
        }

        Business m;
        m.id = r.id;
        m.ownerId = r.ownerId;
        // The device's text goes first, so an edit still waiting to be sent is not undone on
        // screen by the older row: "Shop 2" here beats "Shop" from the backend. A blank name, type
        // or address gives way to the source.
        m.name = l.name.isEmpty() ? r.name : l.name;
        m.businessType = l.businessType.isEmpty() ? r.businessType : l.businessType;
        // Chosen by presence and not by content: a phone emptied by an edit is still present, so
        // it stays empty instead of falling back to the source's number.
        m.phone = l.phone ? l.phone : r.phone;
        m.address = l.address.isEmpty() ? r.address : l.address;
        m.createdAt = r.createdAt;
        m.logoUrl = logo;
        // Blank text is turned into no logo, so that a present address in the merged entry is one
        // with content.
        if (trimmedOr(logo).isEmpty())
            m.logoUrl.reset();
        merged.append(m);
        ids.insert(m.id);
    }
    // Businesses the source lacks, such as one added offline. Marking each id as seen also drops a
    // second copy of it within the local list.
    for (Business l : local) {
        if (ids.contains(l.id))
            continue;
        co_await logos.init(l.id);
        const bool cleared = co_await logos.isCleared(l.id);
        if (!cleared && trimmedOr(l.logoUrl).isEmpty()) {
            if (auto stored = logos.getLogo(l.id))
                l.logoUrl = stored;
        }
        ids.insert(l.id);
        merged.append(l);
    }
    co_return merged;
}

// Called only after the backend answered, as absence from a failed read would say nothing. With A,
// B and C merged and only A listed, B is ensured if it has a local row and C without one is left
// alone; what is finally removed is decided by isForgotten.
QCoro::Task<QList<Business>> BusinessNotifier::withoutRetired(QList<Business> merged, QList<Business> remote, QString userId)
{
    QSet<QString> listed;
    for (const Business& b : remote)
        listed.insert(b.id);
    auto& scope = BusinessService::instance();
    for (const Business& b : merged) {
        if (listed.contains(b.id))
            continue;
        // Only a business this PC holds is sent again; a copy in the cache alone is not made up.
        if ((co_await OfflineRepository::instance().getById(kTable, b.id)).has_value())
            co_await scope.ensureBusinessExists(b.id, userId);
    }
    // Filtered after the loop, so that whatever the calls above found to be deleted is already
    // taken into account.
    merged.removeIf([&](const Business& b) { return scope.isForgotten(b.id); });
    co_return merged;
}

// Besides answering, it ends the loading flag when the list has changed, so a load that gets true
// has only to return.
bool BusinessNotifier::changedSince(quint64 changes)
{
    if (m_listChanges == changes)
        return false;
    // The change set the list itself; the next load brings what the backend adds to it.
    setState(state().copyWith({.isLoading = false}));
    return true;
}

// Errors end in the state or the notice log and are not thrown to the caller. Loads do not raise
// m_listChanges themselves, so two overlapping loads do not cancel each other. Each wait may
// outlive the notifier, which is why self is tested before the state is touched again.
QCoro::Task<> BusinessNotifier::loadBusinesses()
{
    QPointer self(this);
    // Taken before the first wait. If it is 4 here and an add makes it 5 while the backend is
    // being asked, this load's result is dropped.
    const quint64 changesAtStart = m_listChanges;
    setState(state().copyWith({.isLoading = true}));
    try {
        const auto userId = co_await getEffectiveUserId();
        if (!self)
            co_return;
        if (!userId) {
            setState(state().copyWith({.isLoading = false}));
            co_return;
        }
        const QList<Business> local = co_await readCache(*userId);
        if (!self)
            co_return;
        // Only fills an empty screen; on a reload the list already shown stays until the merged
        // one is ready. Loading stays on, as the backend has yet to be asked.
        if (!local.isEmpty() && state().businesses.isEmpty())
            setState(state().copyWith({.businesses = local, .isLoading = true}));

        QList<Business> remote;
        std::optional<QString> remoteProblem;
        // Keeps three cases apart: answered, perhaps with an empty list; failed, with
        // remoteProblem set; and not asked at all, with neither set.
        bool remoteAnswered = false;
        if (remoteUsable()) {
            try {
                remote = co_await BusinessRepository::ownedBy(*userId, kBackendLimit);
                remoteAnswered = true;
            } catch (...) {
                // Kept instead of passed on, because a cached list can still be shown. The text
                // reaches the screen only when there is nothing else to show.
                remoteProblem = error_hooks::currentExceptionText();
                notice(QStringLiteral("Business list backend notice: "), *remoteProblem);
                remote.clear();
            }
        }
        if (!self)
            co_return;

        QList<Business> source = remote;
        // An empty answer also falls back to the cache and then to the list on screen, so a
        // business not yet sent does not vanish. After a real answer, withoutRetired sorts out
        // which of them stay.
        if (source.isEmpty())
            source = local;
        if (source.isEmpty())
            source = state().businesses;
        // Nothing known here and no word from the backend on the owner's businesses: a stand-in
        // now would be queued and stay beside the real ones, so none is made and the next load
        // asks again.
        auto unknown = [this](const QString& why) {
            setState(state().copyWith({.isLoading = false, .errorMessage = QStringLiteral("Failed to load businesses: ") + why}));
        };
        if (source.isEmpty() && remoteProblem) {
            unknown(*remoteProblem);
            co_return;
        }
        if (source.isEmpty()) {
            auto& scope = BusinessService::instance();
            Business fallback;
            fallback.id = co_await scope.getActiveBusinessId(*userId);
            if (!self)
                co_return;
            // A provisional id ends the load before ensureBusinessExists is reached, so no
            // business is made under it.
            if (scope.isProvisional(fallback.id)) {
                unknown(QStringLiteral("the backend did not answer"));
                co_return;
            }
            co_await scope.ensureBusinessExists(fallback.id, *userId);
            const std::optional<SignedInUser> owner = signedInUserProvider().state();
            QString fullName;
            if (owner)
                fullName = owner->fullName.trimmed();
            if (!fullName.isEmpty())
                fallback.name = fullName + QStringLiteral("'s Business");
            fallback.ownerId = *userId;
            QString logo;
            if (owner)
                logo = trimmedOr(owner->profilePicPath);
            auto& logos = BusinessLogoStorage::instance();
            if (logo.isEmpty())
                logos.setOwnerFallbackUrl(std::nullopt);
            else
                logos.setOwnerFallbackUrl(logo);
            // The owner's picture counts as a logo here, so a removed logo must be respected
            // before it is used.
            if (!logo.isEmpty() && !co_await logos.isCleared(fallback.id)) {
                co_await logos.cacheLogoLocally(fallback.id, logo);
                fallback.logoUrl = logo;
            }
            source.append(fallback);
        }

        QList<Business> merged = co_await merge(source, local);
        if (!self)
            co_return;
        if (remoteAnswered) {
            merged = co_await withoutRetired(merged, remote, *userId);
            if (!self)
                co_return;
        }
        // An add read as a stand-in would hand the next add the id of a real business.
        if (changedSince(changesAtStart))
            co_return;
        co_await writeCache(*userId, merged);

        // The remembered active id, if it still names one of these businesses.
        auto active = co_await SecureStore::instance().readWithin(forUser(business_keys::kActiveBusiness, *userId), kSecureLimit);
        // The user's own entry goes first, then the shared one, then the same two in the
        // preferences. A shared entry may name another account's business, which the membership
        // test below catches.
        if (active.text().isEmpty())
            active = co_await SecureStore::instance().readWithin(business_keys::kActiveBusiness, kSecureLimit);
        QString activeId = active.text();
        if (activeId.isEmpty()) {
            const Preferences& prefs = AppContext::current().preferences();
            activeId = prefs.getString(forUser(business_keys::kActiveBusinessPreference, *userId))
                           .value_or(prefs.getString(business_keys::kActiveBusinessPreference).value_or(QString()));
        }
        // A remembered id outside the list gives way to the first business: "b9" with b1 and b2
        // listed becomes b1. An empty id takes the same path.
        const bool known = std::any_of(merged.begin(), merged.end(), [&](const Business& b) { return b.id == activeId; });
        if (!known)
            activeId = firstId(merged);
        if (!self)
            co_return;
        // An add made meanwhile chose its own active business.
        if (changedSince(changesAtStart))
            co_return;
        // Made sure of as it becomes active: one the server refuses as deleted goes from the
        // list, and the next one is chosen.
        auto& scope = BusinessService::instance();
        // Each refused id leaves the list by the same isForgotten test, so the list shrinks and
        // the loop ends. With A and B listed and A refused, B is tried next; if none is left the
        // id is empty.
        while (!activeId.isEmpty()) {
            co_await scope.setActiveBusinessId(activeId, *userId);
            if (!self)
                co_return;
            if (!scope.isForgotten(activeId))
                break;
            merged.removeIf([&](const Business& b) { return scope.isForgotten(b.id); });
            co_await writeCache(*userId, merged);
            if (!self)
                co_return;
            activeId = firstId(merged);
        }
        // Asked once more because setting the active business waits, and a change may have come in
        // during that time.
        if (changedSince(changesAtStart))
            co_return;
        BusinessState next = state().copyWith({.businesses = merged, .isLoading = false});
        // Reset first, so an empty list leaves no active business instead of the previous one or
        // an empty id.
        next.activeBusinessId.reset();
        if (!activeId.isEmpty())
            next.activeBusinessId = activeId;
        setState(next);
    } catch (...) {
        notice(QStringLiteral("Business load notice: "), error_hooks::currentExceptionText());
        if (self)
            setState(state().copyWith({.isLoading = false}));
    }
}

// True means the business is kept on this device, in the cache or as a row, and was not refused by
// the backend; being offline is no failure. On false the reason is in the state's error message.
QCoro::Task<bool> BusinessNotifier::addBusiness(NewBusiness input)
{
    QPointer self(this);
    if (!DeviceSessionService::instance().canAdd()) {
        setState(state().copyWith({.isLoading = false, .errorMessage = QStringLiteral("Permission denied: Add not allowed.")}));
        co_return false;
    }
    setState(state().copyWith({.isLoading = true}));
    try {
        QString ownerId = (co_await getEffectiveUserId()).value_or(QString());
        if (ownerId.isEmpty())
            ownerId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        Business b;
        b.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // An owner's first real business takes the place of the stand-in a first load made, so
        // the owner does not end up with two, the made-up one active on every other PC.
        QString ownerName;
        if (const auto& user = signedInUserProvider().state())
            ownerName = user->fullName;
        const QList<Business> current = state().businesses;
        if (current.size() == 1 && isStandInName(current.first().name, ownerName) && current.first().ownerId == ownerId)
            b.id = current.first().id;
        b.ownerId = ownerId;
        b.name = input.name.trimmed();
        b.businessType = input.businessType;
        b.address = addressWithPhone(input.address.trimmed(), input.phone);
        b.phone = input.phone;
        // Uploaded before the list is published, so the business appears with its logo at once. If
        // no address comes back, it is added without one.
        if (input.logoBytes && !input.logoBytes->isEmpty()) {
            const auto url = co_await BusinessLogoStorage::instance().saveLogoBytes(b.id, *input.logoBytes);
            if (url && !url->isEmpty())
                b.logoUrl = url;
        }
        if (!self)
            co_return false;

        // Read again after the upload, since a load may have changed the list during that wait. It
        // is also what a refusal restores.
        const QList<Business> before = state().businesses;
        const std::optional<QString> activeBefore = state().activeBusinessId;
        QList<Business> list;
        for (const Business& existing : before)
            if (existing.id != b.id)
                list.append(existing);
        list.append(b);

        co_await BusinessService::instance().setActiveBusinessId(b.id, ownerId);
        if (!self)
            co_return false;
        BusinessState next = state().copyWith({.businesses = list, .isLoading = false});
        next.activeBusinessId = b.id;
        setState(next);
        // Raised with no wait after the state is set, so a resuming load cannot see the new list
        // with the old number.
        ++m_listChanges;

        const bool cached = co_await writeCache(ownerId, list);
        const bool local = co_await storeLocally(b);
        if (!cached && !local)
            throw std::runtime_error("it could not be stored on this device or the server");
        // Without a row there is no queued change to push; the cached copy alone makes this a
        // success.
        if (!local)
            co_return true;
        const SyncEngine::Outcome pushed = co_await pushIfReachable(b.id);
        if (!refusedByBackend(pushed))
            co_return true;
        // The backend will never take it (another owner's id, say): it is taken back here too, so
        // a false answer always means the business is stored nowhere.
        notice(QStringLiteral("addBusiness refused: "), pushed.error);
        co_await OfflineRepository::instance().deleteLocal(kTable, b.id);
        co_await writeCache(ownerId, before);
        if (activeBefore && *activeBefore != b.id)
            co_await BusinessService::instance().setActiveBusinessId(*activeBefore, ownerId);
        if (!self)
            co_return false;
        BusinessState back = state().copyWith({.businesses = before});
        back.activeBusinessId = activeBefore;
        setState(back);
        // A second raise, so that a load begun between the add and its undoing does not bring the
        // refused business back.
        ++m_listChanges;
        // Caught just below, where the backend's reason becomes the error message and the answer
        // false.
        throw std::runtime_error(pushed.error.toStdString());
    } catch (...) {
        if (self)
            setState(state().copyWith({.isLoading = false,
                                       .errorMessage = QStringLiteral("Failed to add business: ") + error_hooks::currentExceptionText()}));
        co_return false;
    }
}

bool BusinessNotifier::mayEditBusiness()
{
    // The backend keeps every business row the owner's own: a linked counter, cashier or
    // manager, changes none, so it is refused here before anything is uploaded or written.
    const DeviceSessionService& devices = DeviceSessionService::instance();
    return devices.isOwner() && devices.canEdit();
}

// Fields left out of the edit keep their values. The change is made on a copy and published only
// once the local row is written, so a failed save leaves the list on screen as it was.
QCoro::Task<bool> BusinessNotifier::updateBusiness(QString id, std::optional<QString> logoUrl, Edit edit)
{
    QPointer self(this);
    if (!mayEditBusiness()) {
        setState(state().copyWith({.isLoading = false, .errorMessage = kEditRefused}));
        co_return false;
    }
    setState(state().copyWith({.isLoading = true}));
    try {
        const auto userId = co_await getEffectiveUserId();
        if (!self)
            co_return false;

        QList<Business> list = state().businesses;
        auto it = std::find_if(list.begin(), list.end(), [&](const Business& b) { return b.id == id; });
        if (it == list.end())
            throw std::runtime_error("no business with this id is loaded");
        Business& b = *it;
        // A name or type of only spaces counts as not given, while an address or phone of only
        // spaces empties the field: name "  " keeps "Shop", address "  " becomes blank.
        if (const QString name = trimmedOr(edit.name); !name.isEmpty())
            b.name = name;
        if (const QString type = trimmedOr(edit.businessType); !type.isEmpty())
            b.businessType = type;
        if (edit.address)
            b.address = edit.address->trimmed();
        if (edit.phone)
            b.phone = edit.phone->trimmed();
        // Clearing wins over a logo address given in the same call, here and again when the logo
        // storage is told.
        if (edit.clearLogo)
            b.logoUrl.reset();
        else if (logoUrl)
            b.logoUrl = logoUrl;
        const Business updated = b;

        // The row with its queued change first: an edit that is in neither is no edit, whatever
        // the keyring's copy of the list says, and the screen must not call it saved.
        // The creation time is the backend's: an edit never sends it.
        Business edited = updated;
        edited.createdAt.reset();
        if (!co_await storeLocally(edited))
            throw std::runtime_error("it could not be stored on this device");
        if (!self)
            co_return false;
        // The logo places are touched only after the row is stored, so a failed save does not
        // change the logo other devices see.
        if (edit.clearLogo)
            co_await BusinessLogoStorage::instance().clearLogo(id);
        else if (!trimmedOr(logoUrl).isEmpty())
            co_await BusinessLogoStorage::instance().saveLogo(id, *logoUrl);
        if (!self)
            co_return false;
        // Published from the list as it is now: a load may have answered while the row was written.
        QList<Business> now = state().businesses;
        // Replaced by id in the current list. If a load has dropped the business meanwhile,
        // nothing matches and it is not put back.
        for (Business& listed : now)
            if (listed.id == id)
                listed = updated;
        setState(state().copyWith({.businesses = now, .isLoading = false}));
        ++m_listChanges;

        // Only noted, because the row written above already holds the edit together with its
        // queued change.
        if (userId && !co_await writeCache(*userId, now))
            notice(QStringLiteral("Error writing local business cache: "), QStringLiteral("the secure store did not take it"));
        const SyncEngine::Outcome pushed = co_await pushIfReachable(id);
        if (refusedByBackend(pushed))
            throw std::runtime_error(pushed.error.toStdString());
        if (pushed.ok)
            notice(QStringLiteral("Business updated: "), updated.name);
        co_return true;
    } catch (...) {
        if (self)
            setState(state().copyWith({.isLoading = false,
                                       .errorMessage = QStringLiteral("Failed to update: ") + error_hooks::currentExceptionText()}));
        co_return false;
    }
}

// The order matters: the backend removes it, the id is forgotten, cache and state lose it, another
// business becomes active if needed, and only then is the list read again.
QCoro::Task<bool> BusinessNotifier::deleteBusiness(QString businessId)
{
    QPointer self(this);
    const QList<Business> before = state().businesses;
    // The last business cannot be deleted; remaining.first() below relies on one being left.
    if (before.size() <= 1)
        co_return false;
    // Points into the local copy of the list, so it stays valid through the waits below even when
    // the state changes.
    const auto target = std::find_if(before.begin(), before.end(), [&](const Business& b) { return b.id == businessId; });
    // The delete right of a linked device covers records, not the owner's businesses.
    const auto& session = BackendClient::instance().auth().session();
    // Needs an open session whose user owns the business; a user id merely stored on the device is
    // not enough. An unknown business id is refused with the same message.
    const bool ownersSession = DeviceSessionService::instance().isOwner() && session && target != before.end()
        && target->ownerId == session->user.id;
    if (!DeviceSessionService::instance().canDelete() || !ownersSession) {
        setState(state().copyWith({.isLoading = false, .errorMessage = QStringLiteral("Permission denied: Delete not allowed.")}));
        co_return false;
    }
    setState(state().copyWith({.isLoading = true}));
    try {
        // Every counter must lose the business together, so the delete needs the server's word.
        if (!remoteUsable())
            throw std::runtime_error("the server is not reachable");
        const SyncEngine::Outcome removed = co_await BusinessRepository::remove(businessId, kBackendLimit);
        // Unlike an add or an edit, an unreachable server counts as failure too, and nothing has
        // been changed here yet.
        if (!removed.ok)
            throw std::runtime_error(removed.error.toStdString());

        // Done before any reload: readCache and withoutRetired both drop forgotten ids, so an
        // older copy cannot list the business again.
        BusinessService::instance().forgetBusiness(businessId);
        QList<Business> remaining;
        for (const Business& b : before)
            if (b.id != businessId)
                remaining.append(b);
        const QString owner = target->ownerId;
        co_await writeCache(owner, remaining);
        if (!self)
            co_return false;
        // Loading stays on because loadBusinesses below ends it. That load starts after the raise,
        // so it takes the new number and is not dropped by it.
        setState(state().copyWith({.businesses = remaining, .isLoading = true}));
        ++m_listChanges;
        if (state().activeBusinessId == businessId)
            co_await switchBusiness(remaining.first().id);
        if (!self)
            co_return false;
        co_await loadBusinesses();
        co_return true;
    } catch (...) {
        if (self)
            setState(state().copyWith({.isLoading = false,
                                       .errorMessage = QStringLiteral("Failed to delete: ") + error_hooks::currentExceptionText()}));
        co_return false;
    }
}

// The service is told first, and the state names the business only if it was not refused as
// deleted. A caller cannot count on the requested business being active afterwards.
QCoro::Task<> BusinessNotifier::switchBusiness(QString businessId)
{
    QPointer self(this);
    co_await BusinessService::instance().setActiveBusinessId(businessId);
    if (!self)
        co_return;
    // The server refused it as deleted: the list is read again and names another.
    if (BusinessService::instance().isForgotten(businessId)) {
        // This load leaves forgotten businesses out and settles on another one, so it must finish
        // before the app's data is reloaded for it.
        co_await loadBusinesses();
        if (self)
            co_await AppResetService::instance().reloadAllAppData();
        co_return;
    }
    BusinessState next = state().copyWith({});
    next.activeBusinessId = businessId;
    setState(next);
    // The reload resets the business's stores first, once.
    co_await AppResetService::instance().reloadAllAppData();
}

// Must run while the session or the stored account can still be read, since the user's id is part
// of the cache key. Without an id only the shared entries are removed.
QCoro::Task<> BusinessNotifier::clearBusinesses()
{
    QPointer self(this);
    const auto userId = co_await getEffectiveUserId();
    if (userId)
        co_await SecureStore::instance().removeWithin(forUser(business_keys::kCachedBusinesses, *userId), kSecureLimit);
    co_await SecureStore::instance().removeWithin(business_keys::kCachedBusinesses, kSecureLimit);
    co_await SecureStore::instance().removeWithin(business_keys::kActiveBusiness, kSecureLimit);
    BusinessLogoStorage::instance().clearMemoryCaches();
    co_await BusinessService::instance().clearCache();
    if (self)
        setState(BusinessState{});
}

bool BusinessNotifier::isStandInName(const QString& name, const QString& ownerFullName)
{
    const QString n = name.trimmed();
    if (n.isEmpty() || n == QLatin1String("My Business"))
        return true;
    const QString owner = ownerFullName.trimmed();
    // Without the check for an empty owner, the bare text "'s Business" would count as a match.
    return !owner.isEmpty() && n == owner + QStringLiteral("'s Business");
}

// False also covers not knowing: no user, no usable backend or a failed read. Only true is a firm
// answer.
QCoro::Task<bool> BusinessNotifier::ownerHasOwnBusiness()
{
    QPointer self(this);
    QString owner;
    if (const auto& user = signedInUserProvider().state())
        owner = user->fullName;
    co_await loadBusinesses();
    if (!self)
        co_return false;
    for (const Business& b : state().businesses)
        if (!isStandInName(b.name, owner))
            co_return true;
    const auto userId = co_await getEffectiveUserId();
    if (!userId || !remoteUsable())
        co_return false;
    try {
        const QList<Business> remote = co_await BusinessRepository::ownedBy(*userId, kBackendLimit);
        for (const Business& b : remote)
            if (!isStandInName(b.name, owner))
                co_return true;
    } catch (...) {
        notice(QStringLiteral("ownerHasOwnBusiness notice: "), error_hooks::currentExceptionText());
    }
    co_return false;
}

// Created on first use, which also starts the first load, and then kept for the scope. Joining the
// app reset belongs to the creation, so it happens once per notifier.
BusinessNotifier& businessProvider(ProviderScope& scope)
{
    return scope.get<BusinessNotifier>([] {
        auto* store = new BusinessNotifier;
        joinAppReset(*store);
        return store;
    }, KeepAlive::yes);
}

// Uses the current context's scope; code that works for another scope must pass it to the overload
// above.
BusinessNotifier& businessProvider()
{
    return businessProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_business_notifier.cpp"
