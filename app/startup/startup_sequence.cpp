/*
 * Runs application startup as a list of replaceable callbacks in two phases. runStartup awaits the
 * first phase in order, then hands the remaining steps to an event-loop callback that starts
 * runDeferredStart detached. There the database is opened first, then connectivity and sync, then
 * two groups of storage loads. The guard helpers turn a step's exception into a notice and skip
 * unset steps, so a caller may fill in only some of them. Apart from those callbacks the two
 * phases share no state here.
 */
#include "startup_sequence.h"

#include "recycle_bin_restorers.h"
#include "synced_tables.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sync_engine.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "features/admin/state/admin_notifier.h"
#include "features/business/services/business_logo_storage.h"
#include "features/expenses/services/expense_storage.h"
#include "features/installments/services/installment_storage.h"
#include "features/notifications/services/push_notification_receiver_service.h"
#include "features/products/services/category_storage.h"
#include "features/products/services/product_image_storage.h"
#include "features/staff/services/salary_slip_storage.h"
#include "features/staff/services/staff_storage.h"
#include "features/tax_authority/services/fbr_submission_queue.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

namespace tv {

namespace {

// Reads the exception being handled, so it is called only from inside a catch block.
QString failureText()
{
    return error_hooks::currentExceptionText();
}

void guardedSync(const QString& prefix, const StartupSteps::Step& step)
{
    // Calling an empty std::function would throw and be reported as a failure; an unset step is
    // skipped silently instead.
    if (!step)
        return;
    try {
        step();
    } catch (...) {
        notice(prefix, failureText());
    }
}

// Both parameters are taken by value so that they live in the coroutine's frame. A lambda
// coroutine keeps its captures in the lambda object, which must outlive every suspension of the
// step.
QCoro::Task<> guarded(QString prefix, StartupSteps::AsyncStep step)
{
    if (!step)
        co_return;
    try {
        co_await step();
    } catch (...) {
        notice(prefix, failureText());
    }
}

// Gives an unset step a task that finishes at once, so it can stand in a group. The step is held
// by reference and must outlive the task; an exception is left to whoever awaits it.
QCoro::Task<> orNothing(const StartupSteps::AsyncStep& step)
{
    if (step)
        co_await step();
}

QCoro::Task<> orNothing(const StartupSteps::BusinessStep& step, QString id)
{
    if (step)
        co_await step(id);
}

} // namespace

namespace {
// A failed read and a vault without a password both give an empty string, so the caller cannot
// tell them apart.
QCoro::Task<QString> vaultPassword()
{
    const auto stored = co_await QuarnMtdShield::readAuthPassword();
    QString password;
    if (stored.ok())
        password = stored.value.value_or(QString());
    co_return password;
}
} // namespace

// The lambdas look up their services when they run, so building the list starts nothing.
StartupSteps StartupSteps::standard()
{
    StartupSteps s;
    s.installFrameworkHook = [] { error_hooks::installFrameworkErrorHook(); };
    s.installPlatformHook = [] { error_hooks::installPlatformErrorHook(); };
    s.initBackend = []() -> QCoro::Task<> {
        // If this throws, the password reader below is not set and the guard reports the step.
        co_await BackendClient::instance().initialize(BuildSettings::load(AppContext::current().home()));
        // The data layer signs in silently with the account password the vault keeps.
        BusinessService::instance().setPasswordReader(vaultPassword);
    };
    s.initSqliteFactory = [] {
        OfflineDatabase::configureFactory();
        registerSyncedTables();
        registerRecycleBinRestorers();
    };
    s.preloadAdminCache = [] { return AdminNotifier::preloadCache(); };
    s.preloadDeviceRole = [] { return DeviceSessionService::preloadCachedRole(); };
    s.queueMicrotask = [](std::function<void()> fn) {
        // A queued call waits for the event loop even when posted from the same thread, so the
        // deferred start cannot run inside runStartup. The application object must already exist.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
    };
    s.openDatabase = []() -> QCoro::Task<> { co_await OfflineDatabase::instance().database(); };
    s.initConnectivity = [] { return ConnectivityService::instance().initialize(); };
    s.initSyncEngine = [] {
        SyncEngine::instance().initialize();
        // Bills the tax authority has not answered yet go out with the other pending changes.
        FbrSubmissionQueue::instance().start();
    };
    s.initPushReceiver = [] { return PushNotificationReceiverService::initialize(); };
    s.initProductImages = [] { return ProductImageStorage::instance().init(); };
    s.initExpenses = [] { return ExpenseStorage::instance().init(); };
    s.initInstallmentCopies = [] { return InstallmentStorage::init(); };
    s.initBusinessLogos = [] { return BusinessLogoStorage::instance().init(); };
    s.activeBusinessId = [] { return BusinessService::instance().getActiveBusinessId(); };
    s.initCategories = [](QString id) { return CategoryStorage::instance().init(id); };
    s.initStaff = [](QString id) { return StaffStorage::instance().init(id); };
    s.initSalarySlips = [](QString id) { return SalarySlipStorage::instance().init(id); };
    s.initCloudMirror = [] { return RetailCloudMirror::instance().init(); };
    return s;
}

QCoro::Task<> runStartup(StartupSteps steps)
{
    guardedSync(QStringLiteral("Engine binding notice: "), steps.ensureBinding);
    guardedSync(QStringLiteral("Framework error hook notice: "), steps.installFrameworkHook);
    guardedSync(QStringLiteral("Platform error hook notice: "), steps.installPlatformHook);
    guardedSync(QStringLiteral("Error view notice: "), steps.installErrorView);
    co_await guarded(QStringLiteral("Backend client initialization notice: "), steps.initBackend);
    try {
        guardedSync(QStringLiteral("Desktop SQLite init error: "), steps.initSqliteFactory);
    } catch (...) {
        notice(QStringLiteral("Database factory configuration error: "), failureText());
    }
    co_await guarded(QStringLiteral("Admin cache preload notice: "), steps.preloadAdminCache);
    co_await guarded(QStringLiteral("Device role preload notice: "), steps.preloadDeviceRole);
    guardedSync(QStringLiteral("Root start notice: "), steps.startRoot);

    // Copied out before the next line moves the steps away; read afterwards, the member could be
    // empty.
    auto queue = steps.queueMicrotask;
    // Mutable so the steps can be moved on into the task, which makes this callable good for one
    // run only.
    auto deferred = [steps = std::move(steps)]() mutable { startDetached(runDeferredStart(std::move(steps))); };
    if (queue)
        queue(std::move(deferred));
    else
        deferred();
}

QCoro::Task<> runDeferredStart(StartupSteps steps)
{
    co_await guarded(QStringLiteral("Database Initialization error: "), steps.openDatabase);

    // One guard covers both parts: when connectivity fails, the sync engine is not started either.
    // Capturing steps by reference holds because the task is awaited here.
    co_await guarded(QStringLiteral("Connectivity/Sync initialization error: "), [&steps]() -> QCoro::Task<> {
        co_await orNothing(steps.initConnectivity);
        if (steps.initSyncEngine)
            steps.initSyncEngine();
    });

    // Only a failure of the call itself is seen here; a later one reaches the platform-error hook.
    try {
        if (steps.initPushReceiver)
            startDetached(steps.initPushReceiver());
    } catch (...) {
        notice(QStringLiteral("Push Notification Initialization error: "), failureText());
    }

    co_await guarded(QStringLiteral("Storage parallel init error: "), [&steps]() -> QCoro::Task<> {
        // A QCoro task starts running when it is created, so these loads overlap instead of
        // waiting for one another.
        std::vector<QCoro::Task<>> group;
        group.push_back(orNothing(steps.initProductImages));
        group.push_back(orNothing(steps.initExpenses));
        group.push_back(orNothing(steps.initInstallmentCopies));
        group.push_back(orNothing(steps.initBusinessLogos));
        co_await allSettled(std::move(group));
    });

    co_await guarded(QStringLiteral("Staff/Category storage init error: "), [&steps]() -> QCoro::Task<> {
        // Kept out of a ?: expression: g++ 12 destroys a co_await result inside one twice.
        QString id;
        // With no callback the id stays empty and the business steps still receive it. If the
        // lookup throws, nothing in this group starts, not even the cloud mirror, which takes no
        // id.
        if (steps.activeBusinessId)
            id = co_await steps.activeBusinessId();
        std::vector<QCoro::Task<>> group;
        group.push_back(orNothing(steps.initCategories, id));
        group.push_back(orNothing(steps.initStaff, id));
        group.push_back(orNothing(steps.initSalarySlips, id));
        group.push_back(orNothing(steps.initCloudMirror));
        co_await allSettled(std::move(group));
    });
}

} // namespace tv
