// The Authorization scheme's name is case-insensitive: every spelling of "Bearer" carries the
// session, on the account endpoints and on table reads alike.
#include "server_fixture.h"

namespace tv::test {
namespace {

class BearerSchemeTest : public ServerTest {};

TEST_F(BearerSchemeTest, EverySpellingOfTheSchemeCarriesTheSession)
{
    const Owner a = newOwner("Ali");
    for (const char* scheme : {"Bearer", "bearer", "BEARER", "bEaReR"}) {
        const QList<QPair<QByteArray, QByteArray>> h{{"apikey", BackendHarness::publishableKey().toUtf8()},
                                                     {"Authorization", QByteArray(scheme) + ' ' + a.accessToken.toUtf8()}};
        const HttpAnswer user = httpCall("GET", harness->baseUrl() + "/auth/v1/user", {}, h);
        EXPECT_EQ(user.status, 200) << scheme;
        EXPECT_EQ(user.json().object().value("id").toString(), a.userId) << scheme;
        const HttpAnswer own = httpCall("GET", harness->baseUrl() + "/rest/v1/businesses?select=id&id=eq." + a.businessId, {}, h);
        EXPECT_EQ(own.json().array().size(), 1) << scheme << ": " << own.body.toStdString();
    }
}

} // namespace
} // namespace tv::test
