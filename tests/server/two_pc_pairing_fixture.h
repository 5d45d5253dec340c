#pragma once
// The owner's PC signed in against the real backend with a mobile number and a shop, and further
// PCs of their own (database, preferences, fingerprint) that pair with the owner's PINs.
#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/security/quarn_defense_controller.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "features/auth/models/user_profile.h"
#include "support/backend_app_test.h"
#include "support/fake_plugins.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QRandomGenerator>
#include <QtCore/QUuid>

#include <memory>
#include <vector>

namespace tv::test {

class TwoPcPairingTest : public BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        if (!harness)
            return;
        connectClient();
        signInByCode(uniqueEmail("owner"));
        uid = BackendClient::instance().auth().session()->user.id;
        mobile = "0300" + QString::number(QRandomGenerator::global()->bounded(1000000, 9999999));
        const UserProfile me{.id = uid, .fullName = "Ali Raza", .mobileNumber = mobile};
        fakeSecureStorage().values.insert("user_profile", QString::fromUtf8(QJsonDocument(me.toJson()).toJson()));
        harness->sql(QStringLiteral("INSERT INTO public.profiles (id, full_name, mobile_number, pin) VALUES ('%1', 'Ali Raza', '%2', 'verifier')")
                         .arg(uid, mobile));
        business = run(BusinessService::instance().getActiveBusinessId());
        run(BusinessService::instance().ensureBusinessExists(business, uid));
        run(DeviceSessionService::instance().registerCurrentDevice());
    }
    void TearDown() override
    {
        context().makeCurrent();
        counters.clear();
        BackendAppTest::TearDown();
    }

    // Another PC of its own (its own database, preferences and fingerprint) on the same server.
    AppContext& newPc(const QString& name)
    {
        counters.push_back(std::make_unique<AppContext>(home() + "/" + name));
        AppContext& pc = *counters.back();
        pc.makeCurrent();
        connectClient();
        // The fake keyring is one for the whole process; each PC keeps a fingerprint of its own.
        fakeSecureStorage().values.remove(DeviceSessionService::kFingerprintKey);
        pc.preferences().setValue(DeviceSessionService::kFingerprintPreference, QUuid::createUuid().toString(QUuid::WithoutBraces));
        run(pc.service<DeviceSessionService>().getDeviceFingerprint());
        return pc;
    }
    QVariantMap pair(AppContext& pc, const QString& number, const QString& pin)
    {
        pc.makeCurrent();
        return run(pc.service<DeviceSessionService>().connectSubDeviceWith4DigitPin(number, pin));
    }
    int pairingFailures(AppContext& pc)
    {
        pc.makeCurrent();
        return run(pc.service<QuarnDefenseController>().checkRateLimit("pairing_pin:" + mobile.right(10))).failureCount;
    }

    QString uid, mobile, business;
    std::vector<std::unique_ptr<AppContext>> counters;
};

} // namespace tv::test
