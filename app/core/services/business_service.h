#pragma once
// The active business: the one id that scopes every row and every store, the user the data
// belongs to, and the UUID test of the data layer.
#include "core/backend/backend_user.h"
#include "core/utils/context_alive.h"

#include <QCoro/QCoroTask>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tv {

class AppContext;

// Answers which business is active for the user, remembers it across restarts, makes sure it
// (and the user's profile) exists locally and on the backend, and tells whose data this is, also
// offline and before the session has been restored. Nothing here throws for missing data: each
// answer falls back step by step and in the end makes up an id. A business is made up only when
// nothing is known here and the backend, if asked, said the owner has none.
class BusinessService {
public:
    static BusinessService& instance();
    explicit BusinessService(AppContext& context);

    // The user of data that nobody is known to own.
    static inline const QString kNilUserId = QStringLiteral("00000000-0000-0000-0000-000000000000");
    // Stored for a missing mobile number; never sent to the backend as a number.
    static inline const QString kPlaceholderMobileNumber = QStringLiteral("03000000000");
    // The active id is kept under four keys: secure store and preferences, each once for the
    // user (the key followed by the user id) and once for whoever was last active.
    static inline const QString kSecureKey = QStringLiteral("active_business_id");
    static inline const QString kPreferenceKey = QStringLiteral("tv_active_business_id");

    static constexpr std::chrono::milliseconds kSecureStoreLimit{500};
    static constexpr std::chrono::milliseconds kLocalReadLimit{800};
    static constexpr std::chrono::milliseconds kBackendLimit{2000};

    // Never empty and always a valid UUID. Concurrent callers share one lookup, so one start-up
    // never makes up two businesses. When the backend could not say whether the owner has a
    // business, the answer is a provisional id (see isProvisional) and the next call asks again.
    QCoro::Task<QString> getActiveBusinessId();
    QCoro::Task<QString> getActiveBusinessId(QString userId);
    QCoro::Task<> setActiveBusinessId(QString businessId, QString userId = {});
    // Feature stores call this before their first insert; never fails. Makes nothing for a
    // provisional id.
    QCoro::Task<> ensureBusinessExists(QString businessId, QString userId = {});
    // The stand-in id of a lookup the backend did not answer: it names no business.
    bool isProvisional(const QString& businessId) const;
    // A valid UUID; the nil UUID when nobody is known.
    QCoro::Task<QString> getEffectiveUserId();
    // The owner deleted the business (here, or on another device: the server then refuses its id
    // and ensureBusinessExists forgets it): it is never made again nor chosen as the active one.
    void forgetBusiness(const QString& businessId);
    bool isForgotten(const QString& businessId) const;
    static inline const QString kForgottenKey = QStringLiteral("tv_deleted_business_ids");

    // Forgets the remembered ids and deletes the stored keys (sign-out, reset of all data).
    QCoro::Task<> clearCache();

    // The backend session's user, or none without a session.
    std::optional<BackendUser> currentUser() const;
    // The one UUID test of the data layer: any version, either case, nothing around it.
    static bool isValidUuid(const QString& text);

    // Where the stored account password comes from (the credential vault). Unset, the silent
    // sign-in with the stored e-mail is skipped.
    using PasswordReader = std::function<QCoro::Task<QString>()>;
    void setPasswordReader(PasswordReader reader) { m_passwordReader = std::move(reader); }

private:
    struct Lookup;

    QCoro::Task<> runLookup(std::shared_ptr<Lookup> lookup, QString userId);
    QCoro::Task<QString> lookupActiveId(QString userId);
    QCoro::Task<QString> chooseActiveId(QString userId);
    // The server refused the business for good: forgotten, its local row deleted.
    QCoro::Task<> retire(QString businessId);
    static constexpr int kLookupRounds = 3;
    QCoro::Task<std::optional<QString>> silentSignIn();
    QCoro::Task<> ensureProfile(QString userId, QString ownerName, QString mobile);
    QCoro::Task<> ensureRemoteBusiness(QString businessId, QString userId, QString name, bool haveLocal);
    // Backend rows are written only for the user the session belongs to: anyone else's rows would
    // be refused, and rows of nobody would stay behind as phantoms.
    bool signedInAs(const QString& userId) const;

    std::optional<QString> m_cachedUserId;
    std::optional<QString> m_cachedBusinessId;
    QSet<QString> m_ensuredBusinessIds;
    QSet<QString> m_ensuredProfileIds;
    std::shared_ptr<Lookup> m_pendingLookup;
    // The user and the stand-in id handed out while the backend does not answer.
    std::optional<std::pair<QString, QString>> m_provisional;
    PasswordReader m_passwordReader;
    // Its context's: a lookup that resumes after the context closed stops there.
    ContextAlive m_alive;
};

} // namespace tv
