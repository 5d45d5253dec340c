// The notification inbox of one signed-in user, against the loopback backend of the harness:
// reading the visible list of 5,000 items; 1,000 items added one by one beside one full save of
// the list; and a pull over a backlog of 3,000 operator rows (100 pages), with the longest time
// the event loop went without turning during it. Figures are printed beside their goals; nothing
// here passes or fails.
#include "bench_backend_account.h"
#include "bench_rounds.h"
#include "gui_gap_watch.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/platform/plugin_registry.h"
#include "core/utils/local_time_zone.h"
#include "features/notifications/services/notification_inbox_file.h"
#include "features/notifications/services/notification_storage_service.h"
#include "support/backend_harness.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kInboxItems = 5000;
constexpr int kAdded = 1000;
constexpr int kBacklogRows = 3000;
constexpr int kRounds = 5;

QList<AppNotificationItem> inboxItemsOf(int count)
{
    QList<AppNotificationItem> items;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < count; ++i) {
        AppNotificationItem item;
        item.id = QStringLiteral("seed_%1").arg(i);
        item.title = QStringLiteral("Announcement %1").arg(i);
        item.body = QStringLiteral("Eid offer for every shop, number %1: stock up before the rush").arg(i);
        item.timestamp = now.addSecs(-60LL * 11 * i);
        item.isRead = i % 3 == 0;
        items.append(item);
    }
    return items;
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    test::BackendHarness* h = openHarness("notification_inbox_bench");
    if (!h)
        return 1;
    QTemporaryDir home(QDir::homePath() + "/.cache/talvoro-bench-XXXXXX");
    {
        AppContext context(home.path());
        const QString user = signInFreshAccount(*h);
        NotificationInboxFile& file = context.service<NotificationInboxFile>();
        const QList<AppNotificationItem> seed = inboxItemsOf(kInboxItems);
        file.saveList(user, seed);

        std::printf("inbox of %d items:\n", kInboxItems);
        // The first read works the list out from the stored items; later ones find it kept.
        QElapsedTimer firstRead;
        firstRead.start();
        QCoro::waitFor(NotificationStorageService::getNotifications());
        std::printf("  %-46s %.1f ms   goal <= 20 ms\n", "reading the visible list the first time", double(firstRead.nsecsElapsed()) / 1e6);
        const Rounds reads = runRounds(20, [&](Rounds& r) {
            r.time("read", [&] { QCoro::waitFor(NotificationStorageService::getNotifications()); });
        });
        printGoalFigure("reading the visible list", reads.spread("read"), "<= 20 ms");
        // The list is worked out again after every change of the records (a read mark is one,
        // and its save writes the whole list): the mark and the read after it, together.
        const Rounds fresh = runRounds(20, [&](Rounds& r) {
            const QString id = QStringLiteral("seed_%1").arg(r.spread("mark and read").rounds * 3 + 1);
            r.time("mark and read", [&] {
                QCoro::waitFor(NotificationStorageService::markAsRead(id));
                QCoro::waitFor(NotificationStorageService::getNotifications());
            });
        });
        printGoalFigure("a read mark, then the list", fresh.spread("mark and read"), "(no goal of its own)");

        const Rounds adds = runRounds(kRounds, [&](Rounds& r) {
            file.saveList(user, seed);
            const int round = r.spread("adds").rounds;
            r.time("full save", [&] { file.saveList(user, seed); });
            r.time("adds", [&] {
                for (int i = 0; i < kAdded; ++i)
                    QCoro::waitFor(NotificationStorageService::addNotification(QStringLiteral("New notice %1").arg(i),
                                                                               QStringLiteral("Body %1").arg(i),
                                                                               QStringLiteral("new_%1_%2").arg(round).arg(i)));
            });
        });
        printGoalFigure("one full save of the list", adds.spread("full save"), "(the yardstick)");
        printGoalFigure("1,000 items added one by one", adds.spread("adds"), "<= 20 x one full save");
        std::printf("  ratio %.1f x   goal: <= 20 x\n", adds.spread("adds").median / adds.spread("full save").median);
    }
    QTemporaryDir pullHome(QDir::homePath() + "/.cache/talvoro-bench-XXXXXX");
    {
        AppContext context(pullHome.path());
        signInFreshAccount(*h);
        // Older than the banner's five minutes, so the pull stores them without showing any.
        h->sql(QStringLiteral("INSERT INTO public.admin_notifications (title, body, target_type, created_at) "
                              "SELECT 'Backlog ' || g, 'Missed while the counter was off, number ' || g, 'all', "
                              "now() - interval '2 hours' + g * interval '1 second' FROM generate_series(1, %1) g")
                   .arg(kBacklogRows));
        int requests = 0;
        auto* network = context.service<BackendClient>().findChild<QNetworkAccessManager*>();
        QObject::connect(network, &QNetworkAccessManager::finished, [&requests](QNetworkReply* reply) {
            if (reply->url().path().endsWith(QLatin1String("/admin_notifications")))
                ++requests;
        });
        GuiGapWatch watch(1);
        QElapsedTimer whole;
        whole.start();
        QCoro::waitFor(NotificationStorageService::syncFromBackend());
        const double wholeMs = double(whole.nsecsElapsed()) / 1e6;
        const double gap = watch.stop();
        const int stored = int(QCoro::waitFor(NotificationStorageService::getNotifications()).size());
        std::printf("pull over a backlog of %d rows: %.0f ms, %d row requests, %d items stored\n", kBacklogRows, wholeMs, requests, stored);
        std::printf("  longest event-loop gap during the pull        %.1f ms   goal <= 50 ms\n", gap);
        requests = 0;
        QCoro::waitFor(NotificationStorageService::syncFromBackend());
        std::printf("  a pull with nothing new                       %d request(s)   goal 1\n", requests);
    }
    PluginRegistry::instance().clear();
    return 0;
}
