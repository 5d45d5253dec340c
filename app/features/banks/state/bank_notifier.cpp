#include "bank_notifier.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_repository.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/entity_media_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"
#include "features/ledger/data/background_push.h"
#include "features/ledger/state/party_store_steps.h"

#include <QtCore/QJsonArray>
#include <QtCore/QPointer>

#include <algorithm>

namespace tv {

namespace {

const QString kBankName = QStringLiteral("bank_name");
const QString kLogoUrl = QStringLiteral("logo_url");

// A row without a logo takes the one the business's media map holds for its id.
QVariantMap withMirroredLogo(QVariantMap row, const QHash<QString, QString>& mediaMap)
{
    const QString id = row.value(QStringLiteral("id")).toString();
    if (id.isEmpty() || !row.value(kLogoUrl).toString().trimmed().isEmpty())
        return row;
    const QString mirrored = mediaMap.value(EntityMediaService::entityKey(MediaKind::bank, id));
    if (!mirrored.isEmpty())
        row.insert(kLogoUrl, mirrored);
    return row;
}

// Rows that cannot be read are left out and named in the log; the rest still shows.
QList<BankAccountModel> records(const QList<LocalRow>& rows, const QHash<QString, QString>& mediaMap)
{
    QList<BankAccountModel> out;
    out.reserve(rows.size());
    for (const LocalRow& row : rows) {
        QString error;
        if (auto b = BankAccountModel::fromRow(withMirroredLogo(row.toMap(), mediaMap), &error))
            out.append(std::move(*b));
        else
            notice(QStringLiteral("Skipped unreadable bank account row: "), error);
    }
    return out;
}

QVariant orNull(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

} // namespace

BankNotifier::BankNotifier(QObject* parent) : StateNotifier(BankAccountsState{}, parent), m_context(AppContext::current())
{
    startDetached(loadBanks());
}

void BankNotifier::publish(QList<BankAccountModel> list)
{
    setState(BankAccountsState::data(std::move(list)));
}

std::optional<BankAccountModel> BankNotifier::account(const QString& id) const
{
    for (const BankAccountModel& b : state().listOrEmpty())
        if (b.id == id)
            return b;
    return std::nullopt;
}

QString BankNotifier::codeFromName(const QString& name, const std::optional<QString>& oldCode)
{
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty())
        return trimmed.left(4).toUpper();
    if (oldCode && !oldCode->isEmpty())
        return *oldCode;
    return kFallbackCode;
}

QCoro::Task<> BankNotifier::loadBanks()
{
    QPointer self(this);
    AppContext& context = m_context;
    const auto alive = context.aliveToken();
    const auto gone = [&] { return !self || alive.expired(); };
    try {
        const QString business = co_await context.service<BusinessService>().getActiveBusinessId();
        if (gone())
            co_return;
        auto& repository = context.service<OfflineRepository>();
        const QList<LocalRow> local = co_await repository.getAll(kTable, business, kBankName, true);
        if (gone())
            co_return;
        if (!local.isEmpty())
            publish(records(local, {}));
        if (context.service<ConnectivityService>().isOnline() && context.service<BackendClient>().isConfigured()) {
            try {
                const QHash<QString, QString> mediaMap = co_await context.service<EntityMediaService>().syncEntityMediaMirror(business);
                if (gone())
                    co_return;
                auto query = context.service<BackendClient>().from(kTable);
                query.select().eq(QStringLiteral("business_id"), business).order(kBankName, true);
                const auto answer = co_await query.execute();
                if (gone())
                    co_return;
                if (!answer.ok()) {
                    notice(QStringLiteral("Bank remote sync error (using local data): "), answer.errorText());
                } else {
                    QList<QVariantMap> remote;
                    for (const QJsonValue& v : answer.value.value_or(QJsonArray()))
                        remote.append(v.toObject().toVariantMap());
                    // Rows still waiting to be pushed keep their local state through the merge.
                    if (!remote.isEmpty())
                        co_await repository.bulkUpsertFromRemote(kTable, remote, business);
                    if (gone())
                        co_return;
                    const QList<LocalRow> merged = co_await repository.getAll(kTable, business, kBankName, true);
                    if (gone())
                        co_return;
                    if (!merged.isEmpty())
                        publish(records(merged, mediaMap));
                }
            } catch (...) {
                notice(QStringLiteral("Bank remote sync error (using local data): "), error_hooks::currentExceptionText());
            }
        }
    } catch (...) {
        notice(QStringLiteral("Error loading banks: "), error_hooks::currentExceptionText());
    }
    if (self && state().status != BankAccountsState::Status::data)
        publish(state().listOrEmpty());
}

QCoro::Task<bool> BankNotifier::addBank(NewBank in)
{
    AppContext& context = m_context;
    if (!context.service<DeviceSessionService>().canAdd()) {
        m_errorMessage = kAddRefused;
        co_return false;
    }
    m_errorMessage.reset();
    QPointer self(this);
    const auto alive = context.aliveToken();
    QString id;
    try {
        const QString business = co_await party_store_steps::businessForWrite();
        if (!self || alive.expired())
            co_return false;
        id = in.id && !in.id->trimmed().isEmpty() ? in.id->trimmed() : newUuid();
        std::optional<QString> logo;
        if (in.logoBytes && !in.logoBytes->isEmpty()) {
            logo = co_await context.service<EntityMediaService>().uploadCompressedImage(id, MediaKind::bank, *in.logoBytes, business);
            if (!self || alive.expired())
                co_return false;
            if (logo && logo->isEmpty())
                logo.reset();
        }
        const QDateTime now = Clock::instance().now();
        BankAccountModel b;
        b.id = id;
        b.businessId = business;
        b.bankName = in.bankName;
        b.bankCode = in.bankCode;
        b.accountNumber = in.accountNumber;
        b.accountTitle = in.accountTitle;
        b.logoUrl = logo;
        b.cachedBalance = in.openingBalance;
        b.createdAt = now;

        QVariantMap row{{"id", id},
                        {"business_id", business},
                        {"bank_name", b.bankName},
                        {"bank_code", b.bankCode},
                        {"account_number", b.accountNumber},
                        {"account_title", b.accountTitle},
                        {"cached_balance", b.cachedBalance.toDouble()},
                        {"created_at", now.toString(Qt::ISODateWithMs)}};
        if (logo)
            row.insert(kLogoUrl, *logo);

        QList<BankAccountModel> list = state().listOrEmpty();
        list.append(b);
        publish(std::move(list));
        if (!co_await context.service<OfflineRepository>().insertLocal(kTable, id, row)) {
            notice(QStringLiteral("Error adding bank: "), QStringLiteral("the local table refused ") + id);
            if (self) {
                m_errorMessage = kNotSaved;
                QList<BankAccountModel> back = state().listOrEmpty();
                back.removeIf([&](const BankAccountModel& a) { return a.id == id; });
                publish(std::move(back));
            }
            co_return false;
        }
        if (alive.expired())
            co_return true;
        if (context.service<ConnectivityService>().isOnline())
            pushInBackground(context, kTable, id, QStringLiteral("Direct bank_accounts insert"));
        co_return true;
    } catch (...) {
        const QString reason = error_hooks::currentExceptionText();
        notice(QStringLiteral("Error adding bank: "), reason);
        if (self)
            m_errorMessage = reason;
    }
    co_return false;
}

QCoro::Task<bool> BankNotifier::updateBank(Edit in)
{
    AppContext& context = m_context;
    if (!context.service<DeviceSessionService>().canEdit()) {
        m_errorMessage = kEditRefused;
        co_return false;
    }
    m_errorMessage.reset();
    QPointer self(this);
    const auto alive = context.aliveToken();
    try {
        const QString business = co_await context.service<BusinessService>().getActiveBusinessId();
        if (!self || alive.expired())
            co_return false;
        const std::optional<BankAccountModel> listed = account(in.id);
        // Named first: g++ 12 mishandles temporaries inside a co_await expression.
        const std::optional<QString> currentLogo = listed ? listed->logoUrl : std::nullopt;
        QCoro::Task<party_store_steps::EditedPhoto> editing =
            party_store_steps::editedPhoto(in.id, MediaKind::bank, business, currentLogo, in.logoBytes, in.removeLogo);
        const party_store_steps::EditedPhoto logo = co_await editing;
        if (!self || alive.expired())
            co_return false;
        const QString name = in.bankName.trimmed();
        const QString code = codeFromName(name, listed ? std::optional(listed->bankCode) : std::nullopt);
        if (listed) {
            QList<BankAccountModel> list = state().listOrEmpty();
            for (BankAccountModel& b : list) {
                if (b.id != in.id)
                    continue;
                b.bankName = name;
                b.bankCode = code;
                b.accountNumber = in.accountNumber.trimmed();
                b.accountTitle = in.accountTitle.trimmed();
                b.logoUrl = logo.url;
            }
            publish(std::move(list));
        }
        QVariantMap changes{{"bank_name", name},
                            {"bank_code", code},
                            {"account_number", in.accountNumber.trimmed()},
                            {"account_title", in.accountTitle.trimmed()}};
        if (logo.changed)
            changes.insert(kLogoUrl, orNull(logo.url));
        if (!co_await context.service<OfflineRepository>().updateLocal(kTable, in.id, changes)) {
            notice(QStringLiteral("Error updating bank: "), QStringLiteral("the local table refused ") + in.id);
            if (self)
                m_errorMessage = kNotSaved;
            co_return false;
        }
        if (!alive.expired() && context.service<ConnectivityService>().isOnline())
            pushInBackground(context, kTable, in.id, QStringLiteral("Direct bank_accounts update"));
        co_return true;
    } catch (...) {
        const QString reason = error_hooks::currentExceptionText();
        notice(QStringLiteral("Error updating bank: "), reason);
        if (self)
            m_errorMessage = reason;
    }
    co_return false;
}

QCoro::Task<bool> BankNotifier::deleteBank(QString id)
{
    AppContext& context = m_context;
    if (!context.service<DeviceSessionService>().canDelete()) {
        m_errorMessage = kDeleteRefused;
        co_return false;
    }
    m_errorMessage.reset();
    QPointer self(this);
    try {
        // A delete the backend refuses is withdrawn locally; the account then shows again.
        const QString label = QStringLiteral("Direct bank_accounts delete");
        std::function<void()> onRefused = [self] {
            if (self)
                startDetached(self->loadBanks());
        };
        QCoro::Task<bool> deleting = deleteRow(context, kTable, id, label, onRefused);
        const bool stored = co_await deleting;
        if (!stored) {
            notice(QStringLiteral("Error deleting bank: "), QStringLiteral("the local table refused ") + id);
            if (self)
                m_errorMessage = kNotSaved;
            co_return false;
        }
        if (self) {
            QList<BankAccountModel> list = state().listOrEmpty();
            list.removeIf([&](const BankAccountModel& b) { return b.id == id; });
            publish(std::move(list));
        }
        co_return true;
    } catch (...) {
        const QString reason = error_hooks::currentExceptionText();
        notice(QStringLiteral("Error deleting bank: "), reason);
        if (self)
            m_errorMessage = reason;
    }
    co_return false;
}

BankNotifier& bankAccountsProvider(ProviderScope& scope)
{
    return scope.get<BankNotifier>([] {
        auto* store = new BankNotifier;
        party_store_steps::joinAppReset(*store, QStringLiteral("bank_accounts"), [store] { return store->loadBanks(); });
        return store;
    }, KeepAlive::yes);
}

BankNotifier& bankAccountsProvider()
{
    return bankAccountsProvider(AppContext::current().scope());
}

} // namespace tv
