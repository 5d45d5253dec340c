#pragma once
// An application context talking to the real backend of the harness: the client connected, and
// accounts signed in through e-mail codes read from the outbox.
#include "support/backend_harness.h"
#include "support/test_app.h"

namespace tv::test {

class BackendAppTest : public AppTest {
protected:
    void SetUp() override;

    // Points the current context's client (and connectivity) at the harness's server.
    void connectClient();
    // Signs the current context in with a fresh code for the address.
    void signInByCode(const QString& email);
    static QString uniqueEmail(const QString& who);

    BackendHarness* harness = nullptr;
};

} // namespace tv::test
