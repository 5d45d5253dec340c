// talvoro-launch: what scripts/run starts. With a backend configured (or --offline) it becomes
// the application; otherwise it brings up a shop server on this PC, runs the application against
// it, and stops the server when the application ends. The server's console (sign-in codes) is
// this terminal; its log is <data folder>/server/backend.log.
#include "launch_plan.h"
#include "local_shop_server.h"

#include "core/config/shop_network.h"
#include "core/platform/home_paths.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &c, 1);
}

[[noreturn]] void becomeApplication(const QString& program, const QStringList& arguments)
{
    std::vector<QByteArray> storage{program.toLocal8Bit()};
    for (const QString& a : arguments)
        storage.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    std::fprintf(stderr, "talvoro-launch: cannot start %s\n", argv[0]);
    std::exit(127);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString home = tv::paths::talvoroHome();
    const tvb::LaunchPlan plan = tvb::planLaunch(app.arguments().mid(1), home);
    const QString talvoro = QCoreApplication::applicationDirPath() + QStringLiteral("/talvoro");
    if (!plan.localServer)
        becomeApplication(talvoro, plan.appArguments);

    // Ctrl+C and a closed terminal end the application; the servers are stopped after it.
    if (::pipe(g_signalPipe) != 0)
        return 1;
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        std::signal(s, onSignal);

    std::fprintf(stderr, "talvoro-launch: starting the shop server on this PC (data in %s/server)\n", qPrintable(home));
    tvb::LocalShopServer server(home, QCoreApplication::applicationDirPath());
    // Restarts of a server that died are said here as they happen.
    QObject::connect(&server, &tvb::LocalShopServer::said, &app,
                     [](const QString& line) { std::fprintf(stderr, "talvoro-launch: %s\n", qPrintable(line)); });
    QString error;
    if (server.start(&error)) {
        // The backend's mail settings (TALVORO_BACKEND_SMTP_*) reach it with this environment.
        const char* codes = !server.onNetwork()               ? "sign-in codes appear in this terminal"
                            : tv::shop_network::mailConfigured() ? "sign-in codes go by the shop's mail settings"
                                                                 : "sign-in codes need the shop's mail settings (TALVORO_BACKEND_SMTP_URL); counters pair by PIN without them";
        std::fprintf(stderr, "talvoro-launch: shop server at %s; %s.\n", qPrintable(server.url()), codes);
        if (server.onNetwork())
            std::fprintf(stderr, "talvoro-launch: counters on the shop's network reach it by the Multi-Devices sheet's pairing code (certificate %s)\n",
                         qPrintable(server.fingerprint()));
        std::fprintf(stderr, "talvoro-launch: scripts/run --offline works without it.\n");
    } else if (server.waitingForPort()) {
        // Its counters know it at that address: the window opens and says so until the port is free.
        std::fprintf(stderr, "talvoro-launch: the shop server starts at %s as soon as that program lets the port go\n", qPrintable(server.url()));
    } else {
        std::fprintf(stderr, "talvoro-launch: %s\n", qPrintable(error));
        return 1;
    }

    QProcess application;
    application.setProcessChannelMode(QProcess::ForwardedChannels);
    application.setInputChannelMode(QProcess::ForwardedInputChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TALVORO_HOME"), home);
    env.insert(QStringLiteral("TALVORO_BACKEND_URL"), server.url());
    env.insert(QStringLiteral("TALVORO_BACKEND_KEY"), server.publishableKey());
    // On the network the server speaks TLS only, to this PC too, with its own certificate.
    env.insert(QStringLiteral("TALVORO_BACKEND_PIN"), server.fingerprint());
    application.setProcessEnvironment(env);
    application.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    QSocketNotifier signalled(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalled, &QSocketNotifier::activated, &application, [&] {
        char c;
        [[maybe_unused]] const auto n = ::read(g_signalPipe[0], &c, 1);
        if (application.state() == QProcess::NotRunning)
            app.quit();
        else
            application.terminate();
    });
    QObject::connect(&application, &QProcess::finished, &app, &QCoreApplication::quit);
    QObject::connect(&application, &QProcess::errorOccurred, &app, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            std::fprintf(stderr, "talvoro-launch: cannot start %s\n", qPrintable(talvoro));
            app.exit(127);
        }
    });
    application.start(talvoro, plan.appArguments);
    const int quitCode = app.exec();
    server.stop();
    std::fprintf(stderr, "talvoro-launch: the shop server stopped\n");
    if (application.state() == QProcess::NotRunning && application.exitStatus() == QProcess::NormalExit && quitCode == 0)
        return application.exitCode();
    return quitCode ? quitCode : 1;
}
