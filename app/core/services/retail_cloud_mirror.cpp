/*
 * Keeps a JSON document per business and domain in step between memory, local files and cloud
 * storage, and tells other devices of changes by broadcast. A save goes to memory and the local
 * store first, is marked unsent in the preferences, and then passes through sendUnsent, runPull,
 * exchange and reconcileUnsent, which looks at storage's copy before uploading. Downloads enter by
 * pullDomain and share the same runPull, with m_inFlight holding the exchange under way for a
 * domain. Code that resumes after a wait checks ContextAlive before it touches members, and
 * m_revisions shows whether a newer save came in meanwhile.
 */
#include "retail_cloud_mirror.h"

#include "business_service.h"
#include "mirror_document_store.h"
#include "mirror_domains.h"
#include "retail_cloud_mirror_merge.h"
#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_storage.h"
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "core/documents/report_background.h"
#include "core/offline/connectivity_service.h"
#include "core/utils/async.h"
#include "core/utils/context_alive.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "preferences.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QJsonDocument>
#include <QtCore/QRegularExpression>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// The backend's own storage and realtime channel, always those of the context the mirror
// belongs to: a broadcast may arrive while another context is the current one.
class BackendTransport final : public RetailCloudMirror::Transport {
public:
    explicit BackendTransport(AppContext& context) : m_context(context) {}

    BackendClient& client() { return m_context.service<BackendClient>(); }

    bool isOnline() const override { return m_context.service<ConnectivityService>().isOnline(); }

    QCoro::Task<BackendResult<QByteArray>> download(QString path) override
    {
        co_return co_await client().storage().download(RetailCloudMirror::kBucket, path);
    }

    QCoro::Task<BackendResult<QString>> upload(QString path, QByteArray document) override
    {
        co_return co_await client().storage().upload(RetailCloudMirror::kBucket, path, document,
                                                     QStringLiteral("application/json"), true, QStringLiteral("300"));
    }

    void subscribe(QString channel, DomainHandler onDomainUpdated) override
    {
        RealtimeChannel* joined = client().realtime().channel(channel);
        // The handler is set before the channel is joined, so a broadcast cannot reach a joined
        // channel that has no listener yet.
        joined->onBroadcast(RetailCloudMirror::kEvent, std::move(onDomainUpdated));
        // Before anyone signs in the channel is refused as expected, and joined once a session
        // gives it a token: that is no error to report.
        joined->subscribe([&auth = client().auth()](const QString& status, const QString& error) {
            if (!auth.isSignedIn())
                return;
            if (status == QLatin1String("CHANNEL_ERROR") || status == QLatin1String("TIMED_OUT"))
                notice(QStringLiteral("RetailCloudMirror subscribe error: "), error.isEmpty() ? status : error);
        });
    }

    void unsubscribe(QString channel) override { client().realtime().removeChannel(channel); }

    bool send(QString channel, QJsonObject payload) override
    {
        return client().realtime().channel(channel)->send(RetailCloudMirror::kEvent, payload);
    }

private:
    AppContext& m_context;
};

void writeString(QByteArray& out, const QString& text)
{
    // Escaped as a whole and converted once, so a pair of UTF-16 halves stays one character.
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('"');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case '"': escaped += QLatin1String("\\\""); break;
        case '\\': escaped += QLatin1String("\\\\"); break;
        case '\b': escaped += QLatin1String("\\b"); break;
        case '\f': escaped += QLatin1String("\\f"); break;
        case '\n': escaped += QLatin1String("\\n"); break;
        case '\r': escaped += QLatin1String("\\r"); break;
        case '\t': escaped += QLatin1String("\\t"); break;
        default:
            if (u < 0x20)
                escaped += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
            else
                escaped += c;
        }
    }
    escaped += QLatin1Char('"');
    out += escaped.toUtf8();
}

// Writes the value without spaces and with object keys sorted, calling itself for nested values.
// Equal values thus give equal bytes, which saveDomain relies on when it compares a save with what
// storage holds. Null and undefined both become null.
void writeValue(QByteArray& out, const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        break;
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // JSON has no infinity or NaN, so those become null. Whole numbers below 2^53 in size are
        // written without a fraction or exponent, 5.0 as 5; other numbers get 17 significant
        // digits, enough to read back the same double, so 0.1 becomes 0.10000000000000001.
        if (!std::isfinite(d))
            out += "null";
        else if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
            out += QByteArray::number(qint64(d));
        else
            out += QByteArray::number(d, 'g', 17);
        break;
    }
    case QJsonValue::String:
        writeString(out, value.toString());
        break;
    case QJsonValue::Array: {
        out += '[';
        bool first = true;
        for (const QJsonValue& element : value.toArray()) {
            if (!first)
                out += ',';
            first = false;
            writeValue(out, element);
        }
        out += ']';
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        QStringList keys = object.keys();
        std::sort(keys.begin(), keys.end());
        out += '{';
        bool first = true;
        for (const QString& k : keys) {
            if (!first)
                out += ',';
            first = false;
            writeString(out, k);
            out += ':';
            writeValue(out, object.value(k));
        }
        out += '}';
        break;
    }
    default:
        out += "null";
    }
}

// The UTF-8 text of JSON; null for text that is not JSON.
QJsonValue parseJson(const QByteArray& text, bool* ok)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    *ok = error.error == QJsonParseError::NoError;
    if (!*ok)
        return QJsonValue();
    if (doc.isArray())
        return doc.array();
    // QJsonDocument holds an array or an object, so text that parsed and is no array is an object.
    return doc.object();
}

// Storage answered that it holds no such document (rather than not answering at all).
bool isMissingObject(const BackendError& error)
{
    // A status other than 404 also counts when its message says "not found". Status 0 does not,
    // whatever the message: a network text such as "Host not found" says nothing about the
    // document.
    return error.httpStatus == 404
        || (error.httpStatus != 0 && error.message.contains(QStringLiteral("not found"), Qt::CaseInsensitive));
}

// A list or map of this many entries takes longer than a frame to write out as text.
constexpr qsizetype kBigDocumentEntries = 256;

bool isBigDocument(const QJsonValue& value)
{
    // The entries are counted inside the "data" wrapper, as the wrapper itself has just a few
    // keys. Only the top level counts: 256 entries are still written directly, 257 go to the pool.
    const QJsonValue data = RetailCloudMirror::unwrapData(value);
    return (data.isArray() && data.toArray().size() > kBigDocumentEntries)
        || (data.isObject() && data.toObject().size() > kBigDocumentEntries);
}

// The canonical texts of the values, written on a pool thread when any of them is big.
QCoro::Task<QList<QByteArray>> canonicalTexts(QList<QJsonValue> values)
{
    // The list is captured by value, so the pool thread does not depend on this coroutine's
    // parameter.
    const auto write = [values] {
        QList<QByteArray> texts;
        for (const QJsonValue& value : values)
            texts.append(RetailCloudMirror::canonicalJson(value));
        return texts;
    };
    if (std::none_of(values.cbegin(), values.cend(), isBigDocument))
        co_return write();
    co_return co_await runInBackground(QThreadPool::globalInstance(), write);
}

const QString kSyncedCopy = QStringLiteral("synced");
// Shared by unsentKey and the scan in unsentDomains. Marks already kept in the preferences are
// found by this text, so changing it would leave those saves unsent.
const QString kUnsentPrefix = QStringLiteral("retail_mirror_unsent_");
const QString kCloudNote = QStringLiteral("RetailCloudMirror saveDomain(%1) cloud note: ");
const QString kPullNote = QStringLiteral("RetailCloudMirror pullDomain(%1) note: ");

} // namespace

// The result of one exchange, shared by the task that runs it and everyone waiting for it. The
// value must be set before settle() is called, because waiters read it as soon as they wake.
struct RetailCloudMirror::PendingPull : detail::Settled {
    QJsonValue value;
};

// Documents live in the "mirror" folder under the context's home. The backend transport is the
// default until setTransport replaces it. The reconnect handler is bound to this object, so it no
// longer fires once the mirror is destroyed.
RetailCloudMirror::RetailCloudMirror(AppContext& context)
    : m_context(context)
    , m_documents(std::make_unique<MirrorDocumentStore>(context.home() + QStringLiteral("/mirror")))
    , m_transport(std::make_unique<BackendTransport>(context))
{
    // Saves made offline go up as soon as the network is back, not at their domain's next
    // download (most domains are never downloaded on their own).
    connect(&m_context.service<ConnectivityService>(), &ConnectivityService::reconnected, this,
            [this] { startDetached(flushUnsent()); });
}

RetailCloudMirror::~RetailCloudMirror() = default;

RetailCloudMirror& RetailCloudMirror::instance()
{
    return AppContext::current().service<RetailCloudMirror>();
}

QStringList RetailCloudMirror::knownDomains()
{
    return MirrorDomains::names();
}

QStringList RetailCloudMirror::refreshedDomains()
{
    return MirrorDomains::refreshed();
}

// A name needs both the right shape and a place in the domain list. "a/b" already fails the
// pattern, and a well-formed but unlisted name fails the second check.
bool RetailCloudMirror::isAcceptedDomain(const QString& domain)
{
    static const QRegularExpression safe(QStringLiteral("^[a-z0-9_]{1,64}$"));
    return safe.match(domain).hasMatch() && MirrorDomains::has(domain);
}

// Business b1 and domain notes give retail_sync/b1/notes.json.
QString RetailCloudMirror::storagePath(const QString& businessId, const QString& domain)
{
    return QStringLiteral("retail_sync/") + businessId + QLatin1Char('/') + domain + QStringLiteral(".json");
}

// The place of an older copy of the document; localCopy looks here when the file is missing.
QString RetailCloudMirror::prefsKey(const QString& businessId, const QString& domain)
{
    return QStringLiteral("retail_mirror_") + businessId + QLatin1Char('_') + domain;
}

QString RetailCloudMirror::unsentKey(const QString& businessId, const QString& domain)
{
    return kUnsentPrefix + businessId + QLatin1Char('_') + domain;
}

// The place of an older copy of the last synced value, read by syncedValue when its file is
// missing.
QString RetailCloudMirror::syncedKey(const QString& businessId, const QString& domain)
{
    return QStringLiteral("retail_mirror_synced_") + businessId + QLatin1Char('_') + domain;
}

QString RetailCloudMirror::channelName(const QString& businessId)
{
    return QStringLiteral("retail_sync_") + businessId;
}

QByteArray RetailCloudMirror::canonicalJson(const QJsonValue& value)
{
    QByteArray out;
    writeValue(out, value);
    return out;
}

// Documents are stored as an object with "updated_at" and "data", while older or foreign ones may
// be bare. {"data":[1]} gives [1], and a bare [1] comes back unchanged; any object with a "data"
// key counts as wrapped.
QJsonValue RetailCloudMirror::unwrapData(const QJsonValue& value)
{
    if (value.isObject() && value.toObject().contains(QStringLiteral("data")))
        return value.toObject().value(QStringLiteral("data"));
    return value;
}

QString RetailCloudMirror::documentPath(const QString& businessId, const QString& domain) const
{
    return m_documents->filePath(businessId, domain);
}

QString RetailCloudMirror::syncedPath(const QString& businessId, const QString& domain) const
{
    return m_documents->filePath(businessId, domain, kSyncedCopy);
}

// The previous transport is destroyed here, so this must not be called while a download or upload
// is under way.
void RetailCloudMirror::setTransport(std::unique_ptr<Transport> transport)
{
    m_transport = std::move(transport);
}

// The key of the per-domain books such as m_inFlight, m_lastPullAt, m_lastJson, m_absent and
// m_revisions. m_memory is instead nested by business and then domain.
QString RetailCloudMirror::key(const QString& businessId, const QString& domain)
{
    return businessId + QLatin1Char(':') + domain;
}

QDateTime RetailCloudMirror::now() const
{
    return Clock::instance().now();
}

// The mark is kept in the preferences so that it outlives a restart. A missing or unreadable mark
// counts as sent.
bool RetailCloudMirror::hasUnsent(const QString& businessId, const QString& domain) const
{
    return m_context.preferences().getBool(unsentKey(businessId, domain)).value_or(false);
}

// A sent domain has its key removed rather than set to false, so the preferences do not gather
// keys for domains with nothing to send.
void RetailCloudMirror::setUnsent(const QString& businessId, const QString& domain, bool unsent)
{
    if (unsent)
        m_context.preferences().setValue(unsentKey(businessId, domain), true);
    else
        m_context.preferences().remove(unsentKey(businessId, domain));
}

QList<std::pair<QString, QString>> RetailCloudMirror::unsentDomains() const
{
    QList<std::pair<QString, QString>> out;
    for (const QString& k : m_context.preferences().keys()) {
        if (!k.startsWith(kUnsentPrefix))
            continue;
        // Business ids are UUIDs, which hold no underscore; domain names may.
        const QString rest = k.mid(kUnsentPrefix.size());
        // The first underscore ends the business id: "b1_stock_items" is cut at 2 into business
        // "b1" and domain "stock_items". Without an underscore the cut is -1 and with an empty id
        // it is 0, and both are passed over below.
        const qsizetype cut = rest.indexOf(QLatin1Char('_'));
        const QString businessId = rest.left(cut);
        const QString domain = rest.mid(cut + 1);
        if (cut > 0 && isAcceptedDomain(domain) && hasUnsent(businessId, domain))
            out.append({businessId, domain});
    }
    return out;
}

namespace {
// A copy an older install kept in the preferences, moved to its file on first read; an
// unreadable one stays where it is, so nothing is lost.
MirrorDocumentStore::Read takeFromPreferences(Preferences& preferences, const QString& key)
{
    const auto text = preferences.getString(key);
    if (!text || text->isEmpty())
        return {};
    bool ok = false;
    const QJsonValue value = parseJson(text->toUtf8(), &ok);
    if (!ok)
        return {MirrorDocumentStore::Read::Status::unreadable, QJsonValue()};
    return {MirrorDocumentStore::Read::Status::found, value};
}
} // namespace

// What storage was last known to hold, handed to reconcileMirrorDocuments next to the local and
// the stored document. Null when no readable copy is kept, which leaves the merge without a common
// starting point.
QJsonValue RetailCloudMirror::syncedValue(const QString& businessId, const QString& domain)
{
    MirrorDocumentStore::Read kept = m_documents->read(businessId, domain, kSyncedCopy);
    if (kept.status == MirrorDocumentStore::Read::Status::missing) {
        kept = takeFromPreferences(m_context.preferences(), syncedKey(businessId, domain));
        if (kept.found()) {
            m_documents->write(businessId, domain, kept.value, kSyncedCopy);
            m_context.preferences().remove(syncedKey(businessId, domain));
        }
    }
    return kept.found() ? kept.value : QJsonValue();
}

// Records what storage holds now, as the starting point of the next merge. For a value that is no
// record list the earlier copy is removed, so a later merge cannot start from an outdated list.
void RetailCloudMirror::setSynced(const QString& businessId, const QString& domain, const QJsonValue& value)
{
    // Only a record list is merged against it.
    if (mirrorRecordList(value))
        m_documents->write(businessId, domain, value, kSyncedCopy);
    else
        m_documents->remove(businessId, domain, kSyncedCopy);
    // An older copy in the preferences has to go as well: syncedValue would take it up again
    // whenever the file is missing.
    if (m_context.preferences().contains(syncedKey(businessId, domain)))
        m_context.preferences().remove(syncedKey(businessId, domain));
}

// Takes over a document that came from storage: memory gets the bare value, the file the whole
// document with its time. The unsent mark and the revision are left alone, so a caller that gives
// up a local save clears the mark itself.
void RetailCloudMirror::keepStored(const QString& businessId, const QString& domain, const QJsonValue& value, const QJsonValue& document)
{
    m_memory[businessId].insert(domain, value);
    m_absent.remove(key(businessId, domain));
    m_lastJson.insert(key(businessId, domain), canonicalJson(value));
    m_documents->write(businessId, domain, document);
    setSynced(businessId, domain, value);
}

// Keeps a document that storage does not have yet, either a save or a merge. The revision goes up
// so that an upload under way can tell it is sending an older document; m_lastJson and the synced
// copy stay, since they describe storage.
void RetailCloudMirror::keepLocal(const QString& businessId, const QString& domain, const QJsonObject& document)
{
    m_documents->write(businessId, domain, document);
    m_absent.remove(key(businessId, domain));
    ++m_revisions[key(businessId, domain)];
}

// Returns the document as kept, wrapped or bare, and moves an older copy from the preferences to
// its file on the way. Missing and unreadable both give null; only the unreadable flag tells them
// apart.
QJsonValue RetailCloudMirror::localCopy(const QString& businessId, const QString& domain, bool* unreadable)
{
    MirrorDocumentStore::Read kept = m_documents->read(businessId, domain);
    if (kept.status == MirrorDocumentStore::Read::Status::missing) {
        kept = takeFromPreferences(m_context.preferences(), prefsKey(businessId, domain));
        if (kept.found()) {
            m_documents->write(businessId, domain, kept.value);
            m_context.preferences().remove(prefsKey(businessId, domain));
        }
    }
    if (unreadable)
        *unreadable = kept.status == MirrorDocumentStore::Read::Status::unreadable;
    return kept.found() ? kept.value : QJsonValue();
}

// Anything but an object, such as a missing copy or a bare array, gives an empty object, which
// reconcileUnsent takes as nothing to send.
QJsonObject RetailCloudMirror::storedDocument(const QString& businessId, const QString& domain)
{
    return localCopy(businessId, domain).toObject();
}

QCoro::Task<> RetailCloudMirror::init()
{
    if (m_initialized)
        co_return;
    // Set before the first wait, so a second call made meanwhile returns at once instead of
    // subscribing and flushing again.
    m_initialized = true;
    // The device may close while this waits (a test's second PC, say): what resumes then stops
    // before it touches this mirror.
    const ContextAlive alive = ContextAlive::of(m_context);
    try {
        // A failure to find or subscribe the business ends in a notice, and the unsent saves below
        // are still tried: their marks carry their own business ids.
        const QString businessId = co_await m_context.service<BusinessService>().getActiveBusinessId();
        alive.check();
        if (!businessId.isEmpty())
            co_await subscribeBusiness(businessId);
    } catch (const std::exception& e) {
        if (alive.gone())
            co_return;
        notice(QStringLiteral("RetailCloudMirror init note: "), QString::fromUtf8(e.what()));
    }
    // Saves left unsent by an earlier run.
    if (m_transport->isOnline())
        co_await flushUnsent();
}

// Works through a list taken once at the start, one domain after another. A domain sent meanwhile
// by someone else is skipped by the check in sendUnsent, and a failed exchange ends as a notice in
// runPull, so the next domain still gets its turn.
QCoro::Task<> RetailCloudMirror::flushUnsent()
{
    for (const auto& [businessId, domain] : unsentDomains())
        co_await sendUnsent(businessId, domain);
}

QCoro::Task<> RetailCloudMirror::sendUnsent(QString businessId, QString domain)
{
    const QString k = key(businessId, domain);
    const ContextAlive alive = ContextAlive::of(m_context);
    // One exchange with storage per domain at a time, so that each merge starts from what the
    // one before it left.
    while (const std::shared_ptr<PendingPull> running = m_inFlight.value(k)) {
        // The map is looked at again after each wait, because another waiter may have woken first
        // and started the next exchange.
        co_await qCoro(running.get(), &detail::Settled::settled);
        alive.check();
    }
    // Checked only after waiting: the exchange just finished may already have sent this save, or
    // the network may have gone.
    if (!hasUnsent(businessId, domain) || !m_transport->isOnline())
        co_return;
    auto pending = std::make_shared<PendingPull>();
    // There is no wait between the last look at the map and this insert, so no second exchange can
    // slip in. runPull takes the entry out again.
    m_inFlight.insert(k, pending);
    co_await runPull(businessId, domain, false, pending, kCloudNote.arg(domain));
}

// One business is listened to at a time: a new id drops the old channel first, and the same id
// again does nothing.
QCoro::Task<> RetailCloudMirror::subscribeBusiness(QString businessId)
{
    if (businessId.isEmpty() || m_subscribedBusinessId == businessId)
        co_return;
    unsubscribe();
    m_subscribedBusinessId = businessId;
    // The handler runs as a plain event of the loop; the work it starts is its own task.
    m_transport->subscribe(channelName(businessId), [this, businessId](const QJsonObject& payload) {
        startDetached(handleBroadcast(businessId, payload));
    });
}

void RetailCloudMirror::unsubscribe()
{
    if (!m_subscribedBusinessId)
        return;
    // The name is built before the reset, since it comes from the id being cleared.
    const QString name = channelName(*m_subscribedBusinessId);
    m_subscribedBusinessId.reset();
    m_transport->unsubscribe(name);
}

// Sends only the domain name and the time, not the document; receivers download that for
// themselves. It goes to whichever business is subscribed, so callers must first make sure that is
// the one they mean.
void RetailCloudMirror::sendBroadcast(const QString& domain)
{
    if (!m_subscribedBusinessId)
        return;
    m_transport->send(channelName(*m_subscribedBusinessId),
                      QJsonObject{{QStringLiteral("domain"), domain}, {QStringLiteral("ts"), double(now().toMSecsSinceEpoch())}});
}

QCoro::Task<> RetailCloudMirror::handleBroadcast(QString businessId, QJsonObject payload)
{
    const QJsonValue named = payload.value(QStringLiteral("domain"));
    if (named.isUndefined() || named.isNull()) {
        // A notice that names no domain downloads nothing: pullDomain answers kAll with the change
        // signal alone.
        co_await pullDomain(businessId, kAll, true, true);
        co_return;
    }
    // The name comes from another device: it becomes a storage path and a preference key only
    // when it is one of ours.
    const QString domain = named.toString();
    // A payload value that is not a string turns into an empty name and is refused here too. Only
    // the first 80 characters of a refused name reach the notice.
    if (!isAcceptedDomain(domain)) {
        notice(QStringLiteral("RetailCloudMirror broadcast note: "),
               QStringLiteral("ignored unknown domain name \"%1\"").arg(domain.left(80)));
        co_return;
    }
    // A domain whose records have a table of their own: its notice carries no document to fetch.
    if (MirrorDomains::isAnnouncedOnly(domain)) {
        emit changes(domain);
        co_return;
    }
    // Forced, because a download made moments ago would otherwise hide the change just announced.
    co_await pullDomain(businessId, domain, true, true);
}

// Returns the domain's value after an exchange with storage, or null when the exchange failed.
// Force skips only the interval check; even a forced call joins an exchange already running for
// the domain instead of starting a second one.
QCoro::Task<QJsonValue> RetailCloudMirror::pullDomain(QString businessId, QString domain, bool force, bool notify)
{
    if (businessId.isEmpty() || domain == kAll) {
        if (domain == kAll && notify)
            emit changes(kAll);
        co_return QJsonValue();
    }
    const QString k = key(businessId, domain);
    if (!force) {
        const auto last = m_lastPullAt.constFind(k);
        // Within the interval memory answers, which may be null or undefined if nothing was
        // loaded. Failed attempts set the time as well, so an unreachable storage is not asked
        // again on every call.
        if (last != m_lastPullAt.constEnd() && last->secsTo(now()) < kPullInterval.count())
            co_return m_memory.value(businessId).value(domain);
    }
    std::shared_ptr<PendingPull> pending = m_inFlight.value(k);
    if (!pending) {
        pending = std::make_shared<PendingPull>();
        m_inFlight.insert(k, pending);
        startDetached(runPull(businessId, domain, notify, pending, kPullNote.arg(domain)));
    }
    // The exchange can finish without ever waiting, for example offline with an unsent save. Its
    // signal has then already passed, and waiting for it would never end.
    if (!pending->done)
        co_await qCoro(pending.get(), &detail::Settled::settled);
    // After the wait only the shared result is read and no member, since the mirror may be gone by
    // then.
    co_return QJsonValue(pending->value);
}

// Runs one exchange and always hands its waiters a result, turning an exception into a notice and
// null. The m_inFlight entry is removed only if it is still this one: clearMemoryCaches may have
// emptied the map and a newer exchange taken the place.
QCoro::Task<> RetailCloudMirror::runPull(QString businessId, QString domain, bool notify, std::shared_ptr<PendingPull> pending, QString note)
{
    const QString k = key(businessId, domain);
    const ContextAlive alive = ContextAlive::of(m_context);
    QJsonValue result;
    try {
        result = co_await exchange(businessId, domain, notify, note);
    } catch (const std::exception& e) {
        if (!alive.gone()) {
            m_lastPullAt.insert(k, now());
            notice(note, QString::fromUtf8(e.what()));
        }
        result = QJsonValue();
    }
    // Its waiters are told either way; the mirror's own books only while it exists.
    if (!alive.gone() && m_inFlight.value(k) == pending)
        m_inFlight.remove(k);
    // By now the entry is out of m_inFlight, so a sendUnsent woken by settle() finds the place
    // free rather than this finished exchange.
    pending->value = result;
    pending->settle();
}

// Downloads the document, then either takes it over or, when this device has an unsent save,
// passes it to reconcileUnsent. Failures are thrown for runPull to report.
QCoro::Task<QJsonValue> RetailCloudMirror::exchange(QString businessId, QString domain, bool notify, QString note)
{
    if (hasUnsent(businessId, domain) && !m_transport->isOnline()) {
        // Offline, what was saved here stays as it is until the connection returns.
        const QJsonValue kept = m_memory.value(businessId).value(domain);
        if (!kept.isNull() && !kept.isUndefined())
            co_return kept;
        co_return unwrapData(storedDocument(businessId, domain));
    }
    const ContextAlive alive = ContextAlive::of(m_context);
    const auto answer = co_await m_transport->download(storagePath(businessId, domain));
    alive.check();
    m_lastPullAt.insert(key(businessId, domain), now());
    // Read after the download, not before, because a save made while it ran must not be
    // overwritten by the older document that arrived.
    const bool unsent = hasUnsent(businessId, domain);
    // Unknown is not the same as absent: without an answer nothing is uploaded over storage.
    if (!answer.ok() && !(unsent && isMissingObject(*answer.error)))
        throw std::runtime_error(answer.errorText().toStdString());
    // Stays empty when storage has no document or one that is not JSON. Both get past the checks
    // only with an unsent save, so without one the value is there to be used below.
    std::optional<QJsonValue> stored;
    const QByteArray storedText = answer.value.value_or(QByteArray());
    if (answer.ok()) {
        bool ok = false;
        stored = parseJson(storedText, &ok);
        if (!ok && !unsent)
            throw std::runtime_error("the stored document is not JSON");
        if (!ok)
            stored.reset(); // what this device saved replaces it
    }
    if (unsent)
        co_return co_await reconcileUnsent(businessId, domain, stored, notify, note);
    const QJsonValue value = unwrapData(*stored);
    keepStored(businessId, domain, value, *stored);
    if (notify)
        emit changes(domain);
    co_return value;
}

// Settles an unsent save against what storage holds: the stored document is taken, the two are
// merged, or the local one is sent as it is. The unsent mark goes only when storage's document was
// taken, the sent revision is still the newest, or there is no local document left.
QCoro::Task<QJsonValue> RetailCloudMirror::reconcileUnsent(QString businessId, QString domain, std::optional<QJsonValue> stored,
                                                           bool notify, QString note)
{
    const QString k = key(businessId, domain);
    const QJsonObject local = storedDocument(businessId, domain);
    if (local.isEmpty()) {
        // The mark outlived its document (an unreadable or removed copy): nothing to send.
        setUnsent(businessId, domain, false);
        if (!stored)
            co_return QJsonValue();
        const QJsonValue value = unwrapData(*stored);
        keepStored(businessId, domain, value, *stored);
        co_return value;
    }
    // Kept to see at the end whether the value changed; if so, listeners are told even when the
    // caller asked for no notice.
    const QJsonValue before = unwrapData(local);
    const MirrorReconciliation plan = reconcileMirrorDocuments(local, stored, syncedValue(businessId, domain), MirrorDomains::recordLists(domain));
    if (plan.outcome == MirrorReconciliation::Outcome::takeRemote) {
        // Storage holds a newer document of another device (or the same value): it stays.
        const QJsonValue value = unwrapData(*stored);
        // The stored document is put in place before the mark is cleared; the other way round, a
        // stop in between would leave the local save looking as if it had been sent.
        keepStored(businessId, domain, value, *stored);
        setUnsent(businessId, domain, false);
        if (notify || value != before)
            emit changes(domain);
        co_return value;
    }
    QJsonObject document = local;
    if (plan.outcome == MirrorReconciliation::Outcome::sendMerged) {
        // A merge is a new document and gets a new time; a save sent unmerged keeps the time at
        // which it was made.
        document = QJsonObject{{QStringLiteral("updated_at"), now().toUTC().toString(Qt::ISODateWithMs)},
                               {QStringLiteral("data"), plan.merged}};
        m_memory[businessId].insert(domain, plan.merged);
        // This raises the revision, so it has to happen before the revision is read below.
        // Otherwise the merge would look like a newer save and its mark would stay.
        keepLocal(businessId, domain, document);
    }
    // What is sent is this revision of the document; a save made while it is under way waits for its own.
    const quint64 revision = m_revisions.value(k);
    const QJsonValue value = unwrapData(document);
    const ContextAlive alive = ContextAlive::of(m_context);
    // Two texts are needed: the whole document is uploaded, while the bare value is what
    // saveDomain later compares, as the time in the document differs with each save.
    QList<QJsonValue> sent{document, value};
    const QList<QByteArray> texts = co_await canonicalTexts(std::move(sent));
    alive.check();
    const QByteArray& text = texts[0];
    const auto answer = co_await m_transport->upload(storagePath(businessId, domain), text);
    alive.check();
    if (!answer.ok()) {
        // The mark and the local document stay, so the save is tried again at the next flush or
        // exchange.
        notice(note, answer.errorText());
    } else {
        // Storage holds this text now, even if a newer save waits, so the books about storage are
        // updated whatever the revision says.
        m_lastJson.insert(k, texts[1]);
        m_lastPullAt.insert(k, now());
        setSynced(businessId, domain, value);
        // If revision 4 was sent and a save made it 5 meanwhile, the mark stays and revision 5
        // goes up in an exchange of its own.
        if (m_revisions.value(k) == revision)
            setUnsent(businessId, domain, false);
        if (m_subscribedBusinessId == businessId)
            sendBroadcast(domain);
    }
    if (notify || value != before)
        emit changes(domain);
    co_return value;
}

// Answers from the first source that has a value: storage if asked for, then memory, then the
// local copy. With pullCloud false the network is not touched. Null means that none of them had
// anything readable.
QCoro::Task<QJsonValue> RetailCloudMirror::loadDomain(QString businessId, QString domain, bool pullCloud)
{
    if (businessId.isEmpty())
        co_return QJsonValue();
    if (pullCloud) {
        const ContextAlive alive = ContextAlive::of(m_context);
        const QJsonValue pulled = co_await pullDomain(businessId, domain, false, false);
        alive.check();
        // A failed download gives null and falls through to what this device holds.
        if (!pulled.isNull() && !pulled.isUndefined())
            co_return pulled;
    }
    const QJsonValue cached = m_memory.value(businessId).value(domain);
    if (!cached.isNull() && !cached.isUndefined())
        co_return cached;
    // Remembers that no local copy exists, which saves looking for the file on every call. Keeping
    // a document for the domain or clearing the caches ends this.
    if (m_absent.contains(key(businessId, domain)))
        co_return QJsonValue();
    bool unreadable = false;
    const QJsonValue stored = localCopy(businessId, domain, &unreadable);
    // Not entered in m_absent, so the next call tries the copy again.
    if (unreadable) {
        notice(QStringLiteral("RetailCloudMirror loadDomain(%1) note: ").arg(domain), QStringLiteral("unreadable local copy"));
        co_return QJsonValue();
    }
    if (stored.isNull() || stored.isUndefined()) {
        m_absent.insert(key(businessId, domain));
        co_return QJsonValue();
    }
    const QJsonValue value = unwrapData(stored);
    m_memory[businessId].insert(domain, value);
    co_return value;
}

// Stores the value on this device, then brings it to storage if it differs from what is there.
// Memory and the local document are updated before the first wait, so a read made while the upload
// runs already sees the new value.
QCoro::Task<> RetailCloudMirror::saveDomain(QString businessId, QString domain, QJsonValue value)
{
    if (businessId.isEmpty())
        co_return;
    const QString k = key(businessId, domain);
    m_memory[businessId].insert(domain, value);
    const QJsonObject document{{QStringLiteral("updated_at"), now().toUTC().toString(Qt::ISODateWithMs)},
                               {QStringLiteral("data"), value}};
    // Answered from memory at once; the file is written behind.
    keepLocal(businessId, domain, document);
    const quint64 revision = m_revisions.value(k);

    // Compared with what storage was last known to hold; with nothing known the text is not needed.
    bool alreadyStored = false;
    if (m_lastJson.contains(k)) {
        const ContextAlive alive = ContextAlive::of(m_context);
        QList<QJsonValue> saved{value};
        const QList<QByteArray> savedTexts = co_await canonicalTexts(std::move(saved));
        alive.check();
        // A later save of the domain was made meanwhile: what happens next is its to decide.
        if (m_revisions.value(k) != revision)
            co_return;
        // Only the value is compared, without its time. If storage holds A and the user saves B
        // offline and then A again, nothing is left to send. m_lastJson lives in memory alone, so
        // after a restart the first save goes through an exchange instead.
        alreadyStored = m_lastJson.value(k) == savedTexts.constFirst();
    }
    if (alreadyStored) {
        // Storage already holds this value; nothing to send but the notice.
        setUnsent(businessId, domain, false);
        co_await broadcastDomainChange(businessId, domain);
        co_return;
    }
    // Remembered until storage has it, so neither a restart nor the next download loses it.
    setUnsent(businessId, domain, true);
    if (!m_transport->isOnline()) {
        notice(kCloudNote.arg(domain), QStringLiteral("offline; kept for the next upload"));
        co_return;
    }
    // Subscribed first, so the upload is announced to the other devices.
    co_await subscribeBusiness(businessId);
    // Goes through a full exchange rather than a bare upload, so a change another device stored
    // meanwhile is seen first.
    co_await sendUnsent(businessId, domain);
}

// Announces a change without sending a document, both to the other devices and to this device's
// own listeners. Subscribing first makes sure the notice goes out on this business's channel.
QCoro::Task<> RetailCloudMirror::broadcastDomainChange(QString businessId, QString domain)
{
    if (businessId.isEmpty())
        co_return;
    co_await subscribeBusiness(businessId);
    sendBroadcast(domain);
    emit changes(domain);
}

QCoro::Task<> RetailCloudMirror::pullAllDomains(QString businessId)
{
    if (businessId.isEmpty())
        co_return;
    co_await subscribeBusiness(businessId);
    // Not forced, so domains downloaded within the interval are not fetched again. The single
    // signal after the loop stands for the whole round.
    for (const QString& domain : refreshedDomains())
        co_await pullDomain(businessId, domain, false, false);
    emit changes(kAll);
}

// A value that is no array gives an empty list, and elements that are not objects are left out:
// [{"id":"a"},3] gives one record. The upsert and delete below save the list as it comes from
// here.
QCoro::Task<QList<QJsonObject>> RetailCloudMirror::loadListRecords(QString businessId, QString domain, bool pullCloud)
{
    const QJsonValue value = co_await loadDomain(businessId, domain, pullCloud);
    QList<QJsonObject> records;
    if (!value.isArray())
        co_return records;
    for (const QJsonValue& element : value.toArray()) {
        if (element.isObject())
            records.append(element.toObject());
    }
    co_return records;
}

namespace {
QJsonArray toArray(const QList<QJsonObject>& records)
{
    QJsonArray array;
    for (const QJsonObject& record : records)
        array.append(record);
    return array;
}
} // namespace

// Replaces the record with this id as a whole, in its place, or puts a new one first: with a and b
// held, saving b keeps the order and saving c gives c, a, b. It starts from the local list;
// saveDomain settles it with storage.
QCoro::Task<> RetailCloudMirror::upsertListRecord(QString businessId, QString domain, QString id, QJsonObject record)
{
    if (businessId.isEmpty() || id.isEmpty())
        co_return;
    QList<QJsonObject> records = co_await loadListRecords(businessId, domain, false);
    // Local bookkeeping of the sync queue; other devices have their own.
    record.remove(QStringLiteral("_sync_status"));
    record.remove(QStringLiteral("_local_updated_at"));
    const auto found = std::find_if(records.begin(), records.end(), [&id](const QJsonObject& r) { return mirrorRecordId(r) == id; });
    if (found != records.end())
        *found = record;
    else
        records.prepend(record);
    co_await saveDomain(businessId, domain, toArray(records));
}

// Removes every record with this id and saves the list even when none matched.
QCoro::Task<> RetailCloudMirror::deleteListRecord(QString businessId, QString domain, QString id)
{
    if (businessId.isEmpty() || id.isEmpty())
        co_return;
    QList<QJsonObject> records = co_await loadListRecords(businessId, domain, false);
    records.removeIf([&id](const QJsonObject& r) { return mirrorRecordId(r) == id; });
    co_await saveDomain(businessId, domain, toArray(records));
}

// Looks in memory only, without reading a file or downloading; null or undefined when the domain
// has not been loaded.
QJsonValue RetailCloudMirror::cachedValue(const QString& businessId, const QString& domain) const
{
    return m_memory.value(businessId).value(domain);
}

// Forgets what is held in memory, while files, preferences and unsent marks stay. m_revisions is
// kept on purpose of the count: were it reset during an upload of revision 3, three new saves
// would reach 3 again and pass for the one sent.
void RetailCloudMirror::clearMemoryCaches()
{
    m_memory.clear();
    m_absent.clear();
    m_documents->forgetWritten();
    m_lastPullAt.clear();
    m_lastJson.clear();
    // A download still running finishes for its waiters but is no longer shared.
    m_inFlight.clear();
    // Lets the next init() subscribe again and send what is still marked unsent.
    m_initialized = false;
    unsubscribe();
}

} // namespace tv

#include "moc_retail_cloud_mirror.cpp"
