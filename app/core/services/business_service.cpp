#include "business_service.h"

#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/push_within.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_queue.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "core/services/secure_store.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>

namespace tv {

// The one lookup of the active id under way and, once settled, its answer for every waiting caller.
struct BusinessService::Lookup : detail::Settled {
    std::optional<QString> id;
    std::exception_ptr error;
};

namespace {

struct OwnerNames {
    QString owner = QStringLiteral("Active User");
    QString mobile;
    QString business = QStringLiteral("My Business");
};

const QString kGeneralStore = QStringLiteral("General Store");
const QString kTimedOut = QStringLiteral("no answer in time");

bool usable(const std::optional<QString>& id)
{
    return id && BusinessService::isValidUuid(*id);
}


bool isOnline()
{
    return ConnectivityService::instance().isOnline();
}

// The stored value; nothing when it is absent, the store fails, or it does not answer in time
// (a locked keyring must not hold up the start).
QCoro::Task<std::optional<QString>> readSecure(QString key)
{
    const auto answer = co_await withTimeout(AppContext::current().secureStore().read(key), BusinessService::kSecureStoreLimit);
    if (!answer || !answer->ok())
        co_return std::nullopt;
    co_return answer->value;
}

QCoro::Task<> removeSecure(QString key)
{
    co_await withTimeout(AppContext::current().secureStore().remove(key), BusinessService::kSecureStoreLimit);
}

// What went wrong with a bounded backend call, empty when nothing did. (Kept out of the coroutines:
// g++ 12 mishandles the temporaries of a conditional expression inside a coroutine body.)
template <typename T>
QString problemOf(const std::optional<BackendResult<T>>& answer)
{
    if (!answer)
        return kTimedOut;
    return answer->errorText();
}

QJsonObject jsonObject(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The first of the keys that holds a non-empty text.
QString firstText(const QJsonObject& o, std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        if (const QString v = o.value(QLatin1String(k)).toString(); !v.isEmpty())
            return v;
    return {};
}

// Names from the stored profile (camelCase or snake_case keys); the defaults without one.
OwnerNames ownerNames(const std::optional<QString>& storedProfile)
{
    OwnerNames names;
    if (!storedProfile)
        return names;
    const QJsonObject profile = jsonObject(*storedProfile);
    const QString fullName = firstText(profile, {"fullName", "full_name"});
    if (!fullName.isEmpty())
        names.owner = fullName;
    names.mobile = firstText(profile, {"mobileNumber", "mobile_number", "phoneNumber"});
    if (!fullName.trimmed().isEmpty())
        names.business = fullName.trimmed() + QStringLiteral("'s Business");
    return names;
}

QVariantMap localBusinessRow(const QString& ownerId, const QString& name)
{
    return {{QStringLiteral("owner_id"), ownerId},
            {QStringLiteral("name"), name},
            {QStringLiteral("business_type"), kGeneralStore},
            {QStringLiteral("created_at"), Clock::instance().now().toLocalTime().toString(Qt::ISODateWithMs)}};
}

QVariantMap profileRow(const QString& userId, const QString& ownerName, const QString& mobile)
{
    const bool noNumber = mobile.isEmpty() || mobile == BusinessService::kPlaceholderMobileNumber;
    return {{QStringLiteral("id"), userId}, {QStringLiteral("full_name"), ownerName},
            {QStringLiteral("mobile_number"), noNumber ? QVariant() : QVariant(mobile)}};
}

// The oldest local business of the owner that is not waiting for deletion. The businesses table
// has no business scope of its own, so this fixed statement reads it; the owner is a bound value.
QCoro::Task<std::optional<QString>> localBusinessOf(QString ownerId)
{
    try {
        SqliteConnection* db = co_await OfflineDatabase::instance().database();
        const auto rows = db->query("SELECT id FROM businesses WHERE owner_id = ? "
                                    "AND (_sync_status IS NULL OR _sync_status != 'pending_delete') ORDER BY rowid LIMIT 1",
                                    {ownerId});
        if (!rows.isEmpty())
            co_return rows.first().value(QStringLiteral("id")).toString();
    } catch (const std::exception& e) {
        notice(QStringLiteral("Active business local lookup notice: "), QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

// The backend's word on the owner's oldest business: its id, or none when the backend has none.
// Without an answer (time-out, network, a refusal) there is no word at all.
struct OwnerBusinessAnswer {
    bool answered = false;
    std::optional<QString> id;
};

QCoro::Task<OwnerBusinessAnswer> backendBusinessOf(QString ownerId)
{
    const auto answer = co_await withTimeout(BackendClient::instance()
                                                 .from(QStringLiteral("businesses"))
                                                 .select(QStringLiteral("id"))
                                                 .eq(QStringLiteral("owner_id"), ownerId)
                                                 .order(QStringLiteral("created_at"))
                                                 .limit(1)
                                                 .timeout(BusinessService::kBackendLimit)
                                                 .execute(),
                                             BusinessService::kBackendLimit);
    const QString problem = problemOf(answer);
    if (!problem.isEmpty()) {
        notice(QStringLiteral("Active business backend lookup notice: "), problem);
        co_return OwnerBusinessAnswer{};
    }
    if (!answer->value || answer->value->isEmpty())
        co_return OwnerBusinessAnswer{true, std::nullopt};
    co_return OwnerBusinessAnswer{true, answer->value->first().toObject().value(QStringLiteral("id")).toString()};
}

// A backend read of at most one row by id: the row's presence, or nothing when the call failed.
QCoro::Task<std::optional<bool>> backendHasRow(QString table, QString columns, QString id, QString noticePrefix)
{
    const auto answer = co_await withTimeout(
        BackendClient::instance().from(table).select(columns).eq(QStringLiteral("id"), id).limit(1).timeout(BusinessService::kBackendLimit).execute(),
        BusinessService::kBackendLimit);
    const QString problem = problemOf(answer);
    if (!problem.isEmpty()) {
        notice(noticePrefix, problem);
        co_return std::nullopt;
    }
    co_return !answer->value->isEmpty();
}

// Sends the record's queued change now and answers what the backend said; the change stays
// queued when it did not take it.
QCoro::Task<SyncEngine::Outcome> pushedNow(QString table, QString id, QString noticePrefix)
{
    const SyncEngine::Outcome out = co_await pushWithin(table, id, BusinessService::kBackendLimit);
    if (!out.ok)
        notice(noticePrefix, out.error);
    co_return out;
}

QString userSuffixed(const QString& key, const QString& userId)
{
    return key + QLatin1Char('_') + userId;
}

} // namespace

BusinessService& BusinessService::instance()
{
    return AppContext::current().service<BusinessService>();
}

BusinessService::BusinessService(AppContext& context) : m_alive(ContextAlive::of(context)) {}

bool BusinessService::isValidUuid(const QString& text)
{
    // Anchored to the very end: "$" alone would also accept a trailing line break.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}")));
    return !text.isEmpty() && pattern.match(text).hasMatch();
}

std::optional<BackendUser> BusinessService::currentUser() const
{
    const auto& session = BackendClient::instance().auth().session();
    if (!session)
        return std::nullopt;
    return session->user;
}

bool BusinessService::signedInAs(const QString& userId) const
{
    const auto user = currentUser();
    return user && userId != kNilUserId && user->id == userId;
}

QCoro::Task<QString> BusinessService::getActiveBusinessId()
{
    return getActiveBusinessId(QString());
}

QCoro::Task<QString> BusinessService::getActiveBusinessId(QString userId)
{
    // A caller that arrives while a lookup runs gets that lookup's answer, whatever user it asked
    // for: two lookups at start-up would make up two businesses.
    std::shared_ptr<Lookup> lookup = m_pendingLookup;
    if (!lookup) {
        lookup = std::make_shared<Lookup>();
        m_pendingLookup = lookup;
        startDetached(runLookup(lookup, userId));
    }
    if (!lookup->done)
        co_await qCoro(lookup.get(), &detail::Settled::settled);
    if (lookup->error)
        std::rethrow_exception(lookup->error);
    // Copies: QCoro moves out of a non-const lvalue handed to co_return, and the shared answer
    // and the caches must survive their readers.
    co_return QString(*lookup->id);
}

QCoro::Task<> BusinessService::runLookup(std::shared_ptr<Lookup> lookup, QString userId)
{
    const ContextAlive alive = m_alive;
    try {
        lookup->id = co_await lookupActiveId(userId);
        alive.check();
    } catch (...) {
        lookup->error = std::current_exception();
    }
    // Its waiters hear either way; the service's own books only while it exists.
    if (!alive.gone() && m_pendingLookup == lookup)
        m_pendingLookup.reset();
    lookup->settle();
}

QCoro::Task<QString> BusinessService::lookupActiveId(QString userId)
{
    const ContextAlive alive = m_alive;
    QString chosen;
    // One the server refuses as deleted is forgotten while it is made sure of: the next round
    // picks another. Bounded, so a server that refuses everything cannot keep the start busy.
    for (int round = 0; round < kLookupRounds; ++round) {
        chosen = co_await chooseActiveId(userId);
        alive.check();
        if (!isForgotten(chosen))
            break;
    }
    co_return chosen;
}

QCoro::Task<QString> BusinessService::chooseActiveId(QString userId)
{
    QString user = userId;
    if (user.isEmpty())
        user = co_await getEffectiveUserId();
    // A deleted business never comes back as the active one.
    auto usable = [this](const std::optional<QString>& id) { return tv::usable(id) && !isForgotten(*id); };
    if (m_cachedUserId == user && usable(m_cachedBusinessId))
        co_return QString(*m_cachedBusinessId);

    std::optional<QString> id = co_await readSecure(userSuffixed(kSecureKey, user));
    if (!id || id->isEmpty())
        id = co_await readSecure(kSecureKey);

    if (!usable(id)) {
        Preferences& prefs = AppContext::current().preferences();
        id = prefs.getString(userSuffixed(kPreferenceKey, user));
        if (!id)
            id = prefs.getString(kPreferenceKey);
    }
    if (!usable(id))
        id = (co_await withTimeout(localBusinessOf(user), kLocalReadLimit)).value_or(std::nullopt);
    // Without a session the backend shows nobody's businesses; asking would only cost time.
    bool unanswered = false;
    if (!usable(id) && isOnline() && signedInAs(user)) {
        const OwnerBusinessAnswer answer = co_await backendBusinessOf(user);
        id = answer.id;
        unanswered = !answer.answered;
    }

    if (!usable(id) && unanswered) {
        // Whether the owner has a business is not known: one made up now would be queued and
        // stay beside the real one on every device. A stand-in id serves until the backend
        // answers; it is neither remembered nor made, and the next call asks again.
        if (!m_provisional || m_provisional->first != user)
            m_provisional = std::make_pair(user, newUuid());
        co_return QString(m_provisional->second);
    }
    QString chosen;
    if (usable(id))
        chosen = *id;
    else if (m_provisional && m_provisional->first == user)
        chosen = m_provisional->second; // what was written under the stand-in stays with it
    else
        chosen = newUuid();
    m_provisional.reset();
    co_await setActiveBusinessId(chosen, user);
    co_return chosen;
}

bool BusinessService::isProvisional(const QString& businessId) const
{
    return m_provisional && m_provisional->second == businessId;
}

QCoro::Task<> BusinessService::setActiveBusinessId(QString businessId, QString userId)
{
    QString user = userId;
    if (user.isEmpty())
        user = co_await getEffectiveUserId();
    m_cachedUserId = user;
    m_cachedBusinessId = businessId;

    // The keys without a user name the business of whoever was last active, and the next user
    // to sign in may adopt it. A business chosen while nobody is known stays under the nil
    // user's keys, so it never becomes a real owner's phantom business.
    const bool forLastUser = user != kNilUserId;
    SecureStore::Entries secrets{{userSuffixed(kSecureKey, user), businessId}};
    QList<QPair<QString, QVariant>> preferences{{userSuffixed(kPreferenceKey, user), businessId}};
    if (forLastUser) {
        secrets.append({kSecureKey, businessId});
        preferences.append({kPreferenceKey, businessId});
    }
    co_await withTimeout(AppContext::current().secureStore().writeAll(secrets), kSecureStoreLimit);
    AppContext::current().preferences().setValues(preferences);

    co_await ensureBusinessExists(businessId, user);
}

QCoro::Task<> BusinessService::ensureBusinessExists(QString businessId, QString userId)
{
    try {
        QString user = userId;
        if (user.isEmpty())
            user = co_await getEffectiveUserId();
        if (!isValidUuid(user))
            user = kNilUserId;
        // A business of nobody would be queued for the backend and stay there with no owner.
        if (user == kNilUserId)
            co_return;
        // A made-up id in place of a bad one would only leave an orphan business behind.
        if (!isValidUuid(businessId)) {
            notice(QStringLiteral("ensureBusinessExists skipped: "), QStringLiteral("not a business id: ") + businessId);
            co_return;
        }
        if (m_ensuredBusinessIds.contains(businessId) && m_ensuredProfileIds.contains(user))
            co_return;
        if (isProvisional(businessId)) {
            notice(QStringLiteral("ensureBusinessExists skipped: "),
                   QStringLiteral("the owner's businesses could not be read, so none is made for ") + businessId);
            co_return;
        }
        // The owner deleted it: making it again would bring it back on every device.
        if (isForgotten(businessId))
            co_return;
        // A linked counter works in the owner's business with a credential of its own: the
        // owner's profile and business rows are the owner's to write, never the counter's (the
        // server refuses them, and a queued one would wait there for good).
        if (DeviceSessionService::instance().isLinkedDevice())
            co_return;

        const OwnerNames names = ownerNames(co_await readSecure(QStringLiteral("user_profile")));

        const bool remote = isOnline() && signedInAs(user);
        if (remote && !m_ensuredProfileIds.contains(user))
            co_await ensureProfile(user, names.owner, names.mobile);

        if (!m_ensuredBusinessIds.contains(businessId)) {
            auto& repository = OfflineRepository::instance();
            const bool haveLocal = (co_await repository.getById(QStringLiteral("businesses"), businessId)).has_value();
            if (remote) {
                // The backend's own row comes first: a made-up local one would be pushed over it.
                co_await ensureRemoteBusiness(businessId, user, names.business, haveLocal);
            } else if (!haveLocal) {
                // Offline the local check repeats on every call: only the backend confirms for good.
                co_await repository.insertLocal(QStringLiteral("businesses"), businessId, localBusinessRow(user, names.business));
            }
        }
    } catch (const std::exception& e) {
        notice(QStringLiteral("ensureBusinessExists error: "), QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> BusinessService::ensureProfile(QString userId, QString ownerName, QString mobile)
{
    const QString prefix = QStringLiteral("Profile check/upsert notice: ");
    const auto exists = co_await backendHasRow(QStringLiteral("profiles"), QStringLiteral("id,mobile_number"), userId, prefix);
    if (!exists)
        co_return;
    if (!*exists) {
        // The backend keeps the profiles alone: the new one is queued and sent at once.
        const QString table = QStringLiteral("profiles");
        const QVariantMap row = profileRow(userId, ownerName, mobile);
        if (!co_await OfflineRepository::instance().queueRemoteOnly(table, userId, SyncOperation::insert, row))
            co_return;
        if (!(co_await pushedNow(table, userId, prefix)).ok)
            co_return;
    }
    m_ensuredProfileIds.insert(userId);
}

QCoro::Task<> BusinessService::ensureRemoteBusiness(QString businessId, QString userId, QString name, bool haveLocal)
{
    const QString prefix = QStringLiteral("Business check/upsert notice: ");
    const auto answer = co_await withTimeout(BackendClient::instance()
                                                 .from(QStringLiteral("businesses"))
                                                 .select(QStringLiteral("*"))
                                                 .eq(QStringLiteral("id"), businessId)
                                                 .limit(1)
                                                 .timeout(BusinessService::kBackendLimit)
                                                 .execute(),
                                             BusinessService::kBackendLimit);
    const QString problem = problemOf(answer);
    if (!problem.isEmpty()) {
        // Unknown whether the backend has it: nothing is made up now; the next call asks again.
        notice(prefix, problem);
        co_return;
    }
    auto& repository = OfflineRepository::instance();
    if (!answer->value->isEmpty()) {
        if (!haveLocal) {
            QList<QVariantMap> rows;
            rows.append(answer->value->first().toObject().toVariantMap());
            const QString table = QStringLiteral("businesses");
            co_await repository.bulkUpsertFromRemote(table, rows);
        }
    } else {
        const QString table = QStringLiteral("businesses");
        if (!haveLocal) {
            const QVariantMap row = localBusinessRow(userId, name);
            if (!co_await repository.insertLocal(table, businessId, row))
                co_return;
        } else if (!SyncQueue::instance().hasChanges(table, businessId)) {
            // The local row counts as sent, yet the backend lacks it: it is queued again whole.
            auto stored = co_await repository.getById(table, businessId);
            if (!stored)
                co_return;
            stored->remove(QStringLiteral("_sync_status"));
            stored->remove(QStringLiteral("_local_updated_at"));
            if (!co_await repository.upsertLocal(table, businessId, *stored))
                co_return;
        }
        const SyncEngine::Outcome pushed = co_await pushedNow(table, businessId, prefix);
        // The owner's own session may not make it: its id was retired when the owner deleted the
        // business on another device (or it is not this owner's). It is gone here too.
        if (pushed.forbidden())
            co_await retire(businessId);
        if (!pushed.ok)
            co_return;
    }
    m_ensuredBusinessIds.insert(businessId);
}

QCoro::Task<> BusinessService::retire(QString businessId)
{
    notice(QStringLiteral("Business retired by the server: "), businessId);
    forgetBusiness(businessId);
    // Its waiting change would only be refused again; the delete that replaces it finds nothing.
    co_await OfflineRepository::instance().deleteLocal(QStringLiteral("businesses"), businessId);
}

QCoro::Task<QString> BusinessService::getEffectiveUserId()
{
    if (usable(m_cachedUserId) && *m_cachedUserId != kNilUserId)
        co_return QString(*m_cachedUserId);
    // A session that appears later outranks a remembered "nobody".
    if (const auto user = currentUser(); user && isValidUuid(user->id)) {
        m_cachedUserId = user->id;
        co_return user->id;
    }
    // Nobody was found before: the stores are not asked again until clearCache().
    if (m_cachedUserId == kNilUserId)
        co_return kNilUserId;

    std::optional<QString> stored = co_await readSecure(QStringLiteral("user_session"));
    if (!stored)
        stored = co_await readSecure(QStringLiteral("user_profile"));
    if (stored) {
        if (const QString id = jsonObject(*stored).value(QStringLiteral("id")).toString(); isValidUuid(id)) {
            m_cachedUserId = id;
            co_return id;
        }
    }
    if (isOnline()) {
        if (const auto id = co_await silentSignIn(); usable(id)) {
            m_cachedUserId = *id;
            co_return *id;
        }
    }
    m_cachedUserId = kNilUserId;
    co_return kNilUserId;
}

QCoro::Task<std::optional<QString>> BusinessService::silentSignIn()
{
    if (!m_passwordReader || !BackendClient::instance().isConfigured())
        co_return std::nullopt;
    const auto email = co_await readSecure(QStringLiteral("auth_email"));
    if (!email || email->isEmpty())
        co_return std::nullopt;
    const QString password = co_await m_passwordReader();
    if (password.isEmpty())
        co_return std::nullopt;
    const auto answer = co_await withTimeout(BackendClient::instance().auth().signInWithPassword(*email, password), kBackendLimit);
    const QString problem = problemOf(answer);
    if (!problem.isEmpty()) {
        notice(QStringLiteral("Auto sign-in notice in BusinessService: "), problem);
        co_return std::nullopt;
    }
    co_return answer->value->user.id;
}

void BusinessService::forgetBusiness(const QString& businessId)
{
    QStringList ids = AppContext::current().preferences().getString(kForgottenKey).value_or(QString()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!ids.contains(businessId))
        ids.append(businessId);
    AppContext::current().preferences().setValue(kForgottenKey, ids.join(QLatin1Char(',')));
    m_ensuredBusinessIds.remove(businessId);
    if (m_cachedBusinessId == businessId)
        m_cachedBusinessId.reset();
}

bool BusinessService::isForgotten(const QString& businessId) const
{
    const QString ids = AppContext::current().preferences().getString(kForgottenKey).value_or(QString());
    return ids.split(QLatin1Char(','), Qt::SkipEmptyParts).contains(businessId);
}

QCoro::Task<> BusinessService::clearCache()
{
    const std::optional<QString> former = m_cachedUserId;
    if (former)
        co_await removeSecure(userSuffixed(kSecureKey, *former));
    m_cachedUserId.reset();
    m_cachedBusinessId.reset();
    m_provisional.reset();
    m_ensuredBusinessIds.clear();
    m_ensuredProfileIds.clear();
    co_await removeSecure(kSecureKey);
    Preferences& prefs = AppContext::current().preferences();
    if (former)
        prefs.remove(userSuffixed(kPreferenceKey, *former));
    prefs.remove(kPreferenceKey);
}

} // namespace tv
