#pragma once
// The ordered, fault-tolerant start of the application. Every step is guarded on its own: a failure
// writes one notice and the next step runs, so the window always opens.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <functional>

namespace tv {

struct StartupSteps {
    using Step = std::function<void()>;
    using AsyncStep = std::function<QCoro::Task<>()>;
    using BusinessStep = std::function<QCoro::Task<>(QString)>;

    // Before the root starts.
    Step ensureBinding;
    Step installFrameworkHook;
    Step installPlatformHook;
    Step installErrorView;
    AsyncStep initBackend;
    Step initSqliteFactory;
    AsyncStep preloadAdminCache;
    AsyncStep preloadDeviceRole;
    Step startRoot;
    // How the deferred task is queued behind the first frame; the default posts it to the event loop.
    std::function<void(std::function<void()>)> queueMicrotask;

    // The deferred start task.
    AsyncStep openDatabase;
    AsyncStep initConnectivity;
    Step initSyncEngine;
    AsyncStep initPushReceiver;
    AsyncStep initProductImages;
    AsyncStep initExpenses;
    AsyncStep initInstallmentCopies;
    AsyncStep initBusinessLogos;
    std::function<QCoro::Task<QString>()> activeBusinessId;
    BusinessStep initCategories;
    BusinessStep initStaff;
    BusinessStep initSalarySlips;
    AsyncStep initCloudMirror;

    // The services of this application context; the widget steps (binding, error view, root)
    // are left empty for the caller to fill.
    static StartupSteps standard();
};

// The steps of main(), in order; completes once the deferred task has been queued.
QCoro::Task<> runStartup(StartupSteps steps);
// The deferred start task; runStartup queues it.
QCoro::Task<> runDeferredStart(StartupSteps steps);

} // namespace tv
