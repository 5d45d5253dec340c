#pragma once
// Per-business JSON documents ("domains") shared between the devices of a business: settings and
// small record lists that have no backend table of their own. Which domains exist is registered
// by their features (MirrorDomains); the mechanism here is the same for all of them.
#include "core/backend/backend_result.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tv {

class AppContext;
class MirrorDocumentStore;

// Keeps each domain of a business in object storage, in memory and in a file of its own, so that it
// reads offline and travels to the other devices. Every write is announced to the other devices
// over the business's broadcast channel; this device's stores hear of changes through changes().
// Nothing here throws: a failure is one notice line and the cached value (or null) comes back.
class RetailCloudMirror : public QObject {
    Q_OBJECT
public:
    // How the mirror reaches the backend: its object storage and broadcast channel. The backend
    // client by default; tests put a fake in its place.
    class Transport {
    public:
        using DomainHandler = std::function<void(const QJsonObject& payload)>;
        virtual ~Transport() = default;
        virtual bool isOnline() const = 0;
        virtual QCoro::Task<BackendResult<QByteArray>> download(QString path) = 0;
        virtual QCoro::Task<BackendResult<QString>> upload(QString path, QByteArray document) = 0;
        // onDomainUpdated gets the payload of every "domain_updated" broadcast of the channel.
        virtual void subscribe(QString channel, DomainHandler onDomainUpdated) = 0;
        virtual void unsubscribe(QString channel) = 0;
        // false when the broadcast could not go out.
        virtual bool send(QString channel, QJsonObject payload) = 0;
    };

    explicit RetailCloudMirror(AppContext& context);
    ~RetailCloudMirror() override;

    static RetailCloudMirror& instance();

    static constexpr std::chrono::seconds kPullInterval{300};
    static inline const QString kBucket = QStringLiteral("attachments");
    static inline const QString kEvent = QStringLiteral("domain_updated");
    // Not a domain: on changes() it means every domain may have changed.
    static inline const QString kAll = QStringLiteral("all");

    // Every domain the system writes or announces; a received name outside this list is ignored.
    static QStringList knownDomains();
    // The domains of a full refresh, in their order.
    static QStringList refreshedDomains();
    // A known domain whose name also fits a storage path and a preference key.
    static bool isAcceptedDomain(const QString& domain);

    static QString storagePath(const QString& businessId, const QString& domain);
    // Where an older install kept the document; read once and moved to its file.
    static QString prefsKey(const QString& businessId, const QString& domain);
    // Marks a document saved here that storage does not have yet.
    static QString unsentKey(const QString& businessId, const QString& domain);
    // Where an older install kept the list both sides last agreed on; read once and moved to its file.
    static QString syncedKey(const QString& businessId, const QString& domain);
    static QString channelName(const QString& businessId);

    // The one JSON writer of the mirror: keys sorted, no spaces, numbers written the same way
    // every time. Two values are equal exactly when their texts are.
    static QByteArray canonicalJson(const QJsonValue& value);
    // A stored document {"updated_at", "data"} gives its data; anything else is the value itself.
    static QJsonValue unwrapData(const QJsonValue& value);

    // This device's copies: the saved documents and the agreed lists, a file each.
    MirrorDocumentStore& documents() { return *m_documents; }
    // The file holding the document saved here.
    QString documentPath(const QString& businessId, const QString& domain) const;
    // The file holding the list both sides last agreed on.
    QString syncedPath(const QString& businessId, const QString& domain) const;

    // Replaces the backend transport (tests). The mirror owns it.
    void setTransport(std::unique_ptr<Transport> transport);

    // Subscribes to the active business and, when online, uploads every unsent save.
    QCoro::Task<> init();
    QCoro::Task<QJsonValue> loadDomain(QString businessId, QString domain, bool pullCloud = false);
    QCoro::Task<QJsonValue> pullDomain(QString businessId, QString domain, bool force = false, bool notify = true);
    QCoro::Task<> saveDomain(QString businessId, QString domain, QJsonValue value);
    // Announces a change without saving; this device's stores hear of it too.
    QCoro::Task<> broadcastDomainChange(QString businessId, QString domain);
    QCoro::Task<> subscribeBusiness(QString businessId);
    QCoro::Task<> pullAllDomains(QString businessId);

    // List domains: record maps keyed by "id", newest first.
    QCoro::Task<QList<QJsonObject>> loadListRecords(QString businessId, QString domain, bool pullCloud = false);
    QCoro::Task<> upsertListRecord(QString businessId, QString domain, QString id, QJsonObject record);
    QCoro::Task<> deleteListRecord(QString businessId, QString domain, QString id);

    // The domain's value as this device holds it in memory, or null; never loads. A cheap shared
    // copy, for a worker to read.
    QJsonValue cachedValue(const QString& businessId, const QString& domain) const;

    // Forgets the memory copies and leaves the channel; the file copies stay.
    void clearMemoryCaches();

    // Uploads every domain of every business that holds a save storage has not seen; runs on
    // init and whenever the connection returns. An upload never replaces a newer document of
    // another device: the newer one is kept, and lists are merged record by record.
    QCoro::Task<> flushUnsent();

    // A "domain_updated" broadcast of the business, as the channel hands it over.
    QCoro::Task<> handleBroadcast(QString businessId, QJsonObject payload);

    bool isSubscribed() const { return m_subscribedBusinessId.has_value(); }
    bool hasUnsent(const QString& businessId, const QString& domain) const;

signals:
    // The domain whose value changed, or "all".
    void changes(const QString& domain);

private:
    struct PendingPull;

    static QString key(const QString& businessId, const QString& domain);
    QDateTime now() const;
    // One exchange with storage, shared by the callers that wait for it.
    QCoro::Task<> runPull(QString businessId, QString domain, bool notify, std::shared_ptr<PendingPull> pending, QString note);
    // Downloads the domain; an unsent save then meets what storage holds. Throws what failed.
    QCoro::Task<QJsonValue> exchange(QString businessId, QString domain, bool notify, QString note);
    // The unsent document against storage's (none when storage has none): what is kept here.
    QCoro::Task<QJsonValue> reconcileUnsent(QString businessId, QString domain, std::optional<QJsonValue> stored,
                                            bool notify, QString note);
    // Waits for the exchange of the domain under way, then sends the unsent save, if any is left.
    QCoro::Task<> sendUnsent(QString businessId, QString domain);
    void setUnsent(const QString& businessId, const QString& domain, bool unsent);
    QList<std::pair<QString, QString>> unsentDomains() const;
    // The list both sides last agreed on (downloaded or uploaded), which tells an addition on
    // one side from a deletion on the other when an unsent list meets storage's.
    QJsonValue syncedValue(const QString& businessId, const QString& domain);
    void setSynced(const QString& businessId, const QString& domain, const QJsonValue& value);
    // Storage's document becomes this device's copy: memory, file and the agreed list.
    void keepStored(const QString& businessId, const QString& domain, const QJsonValue& value, const QJsonValue& document);
    // The copy kept on this device (a document, or a bare value of an older form), or null;
    // unreadable tells a copy that cannot be parsed from none.
    QJsonValue localCopy(const QString& businessId, const QString& domain, bool* unreadable = nullptr);
    // The document kept on this device, or an empty one.
    QJsonObject storedDocument(const QString& businessId, const QString& domain);
    // Kept as this device's document; counted, so an upload tells whether a save came after it.
    void keepLocal(const QString& businessId, const QString& domain, const QJsonObject& document);
    void sendBroadcast(const QString& domain);
    void unsubscribe();

    AppContext& m_context;
    std::unique_ptr<MirrorDocumentStore> m_documents;
    std::unique_ptr<Transport> m_transport;
    bool m_initialized = false;
    std::optional<QString> m_subscribedBusinessId;
    QHash<QString, QHash<QString, QJsonValue>> m_memory;
    // Documents (by key) this PC was found not to hold, until one is written: a business without
    // any is not looked up in storage again on every load.
    QSet<QString> m_absent;
    QHash<QString, QDateTime> m_lastPullAt;
    QHash<QString, QByteArray> m_lastJson;
    QHash<QString, std::shared_ptr<PendingPull>> m_inFlight;
    QHash<QString, quint64> m_revisions;
};

} // namespace tv
