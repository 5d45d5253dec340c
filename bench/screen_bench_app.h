#pragma once
// What a bench of screens starts with: offscreen unless a platform is named, line-buffered
// figures, the fake plugins, the synced tables, and a data folder of its own whose database is
// open with the business active. The members start in this order and end in the reverse one, so
// the context closes before its folder goes and the application ends last.
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/services/business_service.h"
#include "core/utils/local_time_zone.h"
#include "features/auth/models/user_profile.h"
#include "features/auth/state/auth_notifier.h"
#include "startup/synced_tables.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstdio>
#include <functional>

namespace tv::bench {

class ScreenBenchApp {
public:
    ScreenBenchApp(int& argc, char** argv, const QString& business)
        : m_platform(choosePlatform()), app(argc, argv), m_plugins(installPlugins()),
          m_home(QDir::homePath() + "/.cache/talvoro-bench-XXXXXX"), context(m_home.path())
    {
        QCoro::waitFor(OfflineDatabase::instance().database());
        QCoro::waitFor(BusinessService::instance().setActiveBusinessId(business));
    }

    // The owner's session as a start restores it; whether the sign-in took within 5 seconds.
    bool signInOwner()
    {
        UserProfile owner{.id = QStringLiteral("7b3c9a52-4e1d-4f6a-9c1b-2d8e5f7a0c31"),
                          .fullName = QStringLiteral("Ali Raza"),
                          .email = QStringLiteral("ali@bazaar.pk")};
        test::fakeSecureStorage().values.insert(QStringLiteral("user_session"),
                                                QString::fromUtf8(QJsonDocument(owner.toJson()).toJson(QJsonDocument::Compact)));
        QElapsedTimer waited;
        waited.start();
        while (!authProvider().state().currentUser && waited.elapsed() < 5000)
            app.processEvents(QEventLoop::AllEvents, 10);
        return authProvider().state().currentUser.has_value();
    }

private:
    static bool choosePlatform()
    {
        tv::readLocalTimeZoneOnce();
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }
    static bool installPlugins()
    {
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        test::installFakePlugins();
        registerSyncedTables();
        return true;
    }
    bool m_platform;

public:
    QApplication app;

private:
    bool m_plugins;
    QTemporaryDir m_home;

public:
    AppContext context;
};

// Turns the event loop until done() holds, for at most limitMs; whether it holds.
inline bool waitUntil(QApplication& app, const std::function<bool()>& done, int limitMs = 120000)
{
    QElapsedTimer waited;
    waited.start();
    app.processEvents();
    while (!done() && waited.elapsed() < limitMs)
        app.processEvents(QEventLoop::AllEvents, 2);
    return done();
}

// Runs what a change posted (the layout it asked for) and paints the widget now.
inline void paintNow(QApplication& app, QWidget& widget)
{
    app.processEvents();
    widget.repaint();
}

} // namespace tv::bench
