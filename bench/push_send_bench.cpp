// A selective push to 1,000 merchants against the loopback fake push service, with up to 8
// messages in flight beside one after another; and the composer's merchant filter per keystroke
// over 10,000 merchants. Figures are printed beside their goals; nothing here passes or fails.
#include "features/admin/services/fcm_admin_service.h"
#include "features/admin/widgets/push_merchant_pick_model.h"

#include "core/app_context.h"
#include "core/platform/plugin_registry.h"
#include "core/utils/local_time_zone.h"
#include "support/fake_plugins.h"
#include "support/fake_push_service.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace tv;

namespace {
constexpr int kMerchants = 1000;
constexpr int kAnswerDelayMs = 2; // what a distant service adds to every answer, at the least

// Blocks until the whole send has finished, so the seconds cover every message and its answer. The
// count goes out through sent, letting the caller show that both runs did the same work.
double sendSeconds(test::FakePushService& fake, const QStringList& userIds, const QStringList& phones, int maxInFlight, int* sent)
{
    FcmAdminService::Setup setup;
    setup.settings = fake.settings();
    setup.maxInFlight = maxInFlight;
    // Cleared for each run, so the peak read afterwards belongs to the latest send alone.
    fake.maxInFlight = 0;
    QElapsedTimer t;
    t.start();
    const PushSendResult r = QCoro::waitFor(FcmAdminService::sendToSelectiveUsers("Body", phones, {}, userIds, "Title", setup));
    *sent = r.sentCount;
    return double(t.nsecsElapsed()) / 1e9;
}
} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    // Line buffering makes each figure appear once its line ends, even when stdout is a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    test::installFakePlugins();
    QTemporaryDir home(QDir::homePath() + "/.cache/talvoro-bench-XXXXXX");
    {
        AppContext context(home.path());
        test::FakePushService fake;
        fake.start();
        fake.answerDelayMs = kAnswerDelayMs;
        // The credential has to be in storage before the first send below.
        test::fakeSecureStorage().values.insert(FcmAdminService::credentialKey(), QString::fromUtf8(fake.serviceAccountDocument()));

        QStringList userIds, phones;
        for (int i = 0; i < kMerchants; ++i) {
            // The index is zero-padded to twelve digits: 7 gives
            // 00000000-0000-4000-8000-000000000007, and its phone below becomes 3000000007.
            userIds.append(QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')));
            phones.append(QStringLiteral("300%1").arg(i, 7, 10, QLatin1Char('0')));
        }
        int sentOne = 0, sentEight = 0;
        const double one = sendSeconds(fake, userIds, phones, 1, &sentOne);
        const double eight = sendSeconds(fake, userIds, phones, 8, &sentEight);
        std::printf("selective send to %d merchants (%d messages, %d ms per answer):\n", kMerchants, sentEight, kAnswerDelayMs);
        std::printf("  one after another: %.2f s (%d sent)\n", one, sentOne);
        std::printf("  up to 8 in flight: %.2f s (%d sent, most seen at once by the service: %d)\n", eight, sentEight, fake.maxInFlight);
        // A ratio of 0.25 means four times as fast: 4 s one after another against 1 s with eight
        // in flight.
        std::printf("  ratio %.2f   goal: <= 0.25\n", eight / one);

        QList<AdminMerchant> merchants;
        for (int i = 0; i < 10000; ++i) {
            AdminMerchant m;
            m.id = QString::number(i);
            // Every seventh merchant, from index 0, is a Khalid Store: 1,429 of the 10,000, the
            // rest being Ali Traders.
            m.name = (i % 7 == 0 ? QStringLiteral("Khalid Store %1") : QStringLiteral("Ali Traders %1")).arg(i);
            m.phone = QStringLiteral("0300%1").arg(i, 7, 10, QLatin1Char('0'));
            m.businessType = QStringLiteral("Kiryana");
            merchants.append(m);
        }
        // The model is handed this list's address, so the list is declared first and outlives it.
        const QStringList picked;
        admin::PushMerchantPickModel model(&picked);
        model.setMerchants(merchants);
        double worst = 0;
        // Phones run from 03000000000 to 03000009999, so none contains 03000012, and no name,
        // phone or business type has a z.
        for (const QString& q : {"k", "kh", "kha", "khal", "khali", "0", "03", "0300", "03000012", "", "z"}) {
            QElapsedTimer t;
            t.start();
            model.setQuery(q);
            // Keeps the slowest query rather than an average, which would hide a single late
            // keystroke. No view is attached, so painting is not in the figure.
            worst = std::max(worst, double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("composer filter over 10,000 merchants: slowest keystroke %.2f ms   goal: <= 16 ms\n", worst);
    }
    // Runs after the block above has destroyed the context and the fake service.
    PluginRegistry::instance().clear();
    return 0;
}
