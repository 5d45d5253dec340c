#pragma once
// The client of one backend: table queries, procedures, server functions, and through its parts
// the session, file storage and realtime channels. Without a configured URL the application
// works offline and every call answers a network error.
#include "backend_query.h"
#include "core/config/build_settings.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>

class QNetworkAccessManager;
class QNetworkRequest;

namespace tv {

class AppContext;
class BackendAuth;
class BackendStorage;
class RealtimeClient;

class BackendClient : public QObject {
    Q_OBJECT
public:
    explicit BackendClient(AppContext& context);
    ~BackendClient() override;

    static BackendClient& instance();
    static constexpr std::chrono::milliseconds kDefaultTimeout{15000};

    // Takes the endpoint and publishable key; throws on an unusable setting. Starts restoring
    // the saved session without waiting.
    QCoro::Task<> initialize(BuildSettings settings);
    bool isConfigured() const { return m_settings.hasBackend(); }
    const BuildSettings& settings() const { return m_settings; }
    // Whether this backend is trusted by its certificate's fingerprint alone (an https address
    // with a pin): every request and the realtime socket then take that certificate only.
    bool isPinned() const;
    // The configured address without a trailing slash.
    QString baseUrl() const;

    BackendQuery from(const QString& table) { return BackendQuery(this, table); }
    QCoro::Task<BackendResult<QJsonValue>> rpc(const QString& name, const QJsonObject& params = {},
                                               std::chrono::milliseconds timeout = kDefaultTimeout);
    // A server function under /functions/v1/.
    QCoro::Task<BackendResult<QJsonValue>> invoke(const QString& function, const QJsonObject& body = {},
                                                  std::chrono::milliseconds timeout = kDefaultTimeout);

    BackendAuth& auth() { return *m_auth; }
    BackendStorage& storage() { return *m_storage; }
    // Created on first use; its socket opens when a channel subscribes.
    RealtimeClient& realtime();

    // The request as it goes on the wire: the address, the apikey, the bearer when signed in,
    // then the call's own headers.
    QNetworkRequest networkRequest(const BackendRequest& request) const;
    // The body of a 2xx answer, or the error (network, timeout, the server's error JSON).
    QCoro::Task<BackendResult<QByteArray>> send(BackendRequest request);
    // As send(), the body read as JSON (null for an empty body).
    QCoro::Task<BackendResult<QJsonValue>> sendJson(BackendRequest request);

private:
    QCoro::Task<BackendResult<QByteArray>> sendOnce(const BackendRequest& request);

    AppContext& m_context;
    BuildSettings m_settings;
    QNetworkAccessManager* m_network;
    BackendAuth* m_auth;
    std::unique_ptr<BackendStorage> m_storage;
    RealtimeClient* m_realtime = nullptr;
};

} // namespace tv
