#pragma once
// The sign-in tests' world against the real backend: this PC and any further PCs (each a context
// with its own data folder), the sign-in store of the current one, and owners registered the way
// the sign-up screen registers them.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "features/auth/state/auth_notifier.h"
#include "support/backend_app_test.h"

#include <QtCore/QRandomGenerator>

#include <memory>
#include <vector>

namespace tv::test {

class SignInFixture : public BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        if (!harness)
            return;
        connectClient();
    }
    void TearDown() override
    {
        // Newest first: each context hands "current" back to the one before it.
        while (!pcs.empty())
            pcs.pop_back();
        BackendAppTest::TearDown();
    }
    // A fresh national number starting with 3, so parallel runs never share one.
    static QString freshMobile()
    {
        return QStringLiteral("3") + QString::number(100000000 + QRandomGenerator::global()->bounded(899999999));
    }
    AuthNotifier& auth()
    {
        auto& a = authProvider();
        EXPECT_TRUE(waitUntil([&] { return !a.state().isLoading; }));
        return a;
    }
    QString error() { return authProvider().state().errorMessage.value_or(QString()); }
    // A new PC: its own data folder, nothing signed in.
    void anotherPc(const QString& name)
    {
        pcs.push_back(std::make_unique<AppContext>(home() + "/" + name));
        connectClient();
    }
    QString wrongCodeFor(const QString& email)
    {
        return harness->lastCodeFor(email) == "000000" ? "111111" : "000000";
    }

    // Registers an owner the way the sign-up screen does and answers the account's user id.
    QString signUp(const QString& email, const QString& mobile)
    {
        const UserProfile pending{.fullName = "Nadia Khan", .mobileNumber = "+92 " + mobile, .cnic = "35202-1234567-9",
                                  .address = "Shop 4, Liberty Market, Lahore", .email = email};
        EXPECT_TRUE(run(auth().initiateEmailSignup(pending))) << error().toStdString();
        EXPECT_TRUE(run(auth().verifyEmailOtp(email, harness->lastCodeFor(email), false, false, true))) << error().toStdString();
        return BackendClient::instance().auth().session()->user.id;
    }

    std::vector<std::unique_ptr<AppContext>> pcs;
};

} // namespace tv::test
