// The invoice posting against a loopback stand-in of the authority: only the live service's own
// acceptance makes a bill accepted (the sandbox's is a test); a post that never reached it, or
// that it refused for now, leaves the bill waiting; one that may have reached it without an
// answer is to be checked; nothing is sent without a whole-number POS id and a token; each
// attempt leaves one audit row without the token.
#include "features/tax_authority/services/fbr_api_service.h"

#include "support/fbr_stand_in.h"
#include "support/test_app.h"

#include "core/offline/connectivity_service.h"

#include <QtCore/QUrlQuery>
#include <QtNetwork/QTcpServer>

namespace tv {
namespace {

using test::FbrStandIn;

// Drives the invoice service through real HTTP requests to a local server and compares three
// things each time: the result handed back, the requests that arrived and the audit rows written.
// The service is one shared instance, so SetUp gives it new addresses, a new audit sink and short
// time limits before each test. A test then scripts the server's answer or spoils one setting,
// submits a bill and checks the outcome. Loops empty the audit list for a case before they count
// its rows.
const QString kApiTestToken = QStringLiteral("rez-secret-token-7781");

// Starts from a state in which a bill would be accepted: server running, matching token, complete
// settings. Tests that point the service at other addresses need not put them back, since the next
// SetUp sets them again.
class FbrApiServiceTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The server must be running before its addresses are handed to the service. If it cannot
        // start, this fatal failure keeps gtest from running the test body.
        ASSERT_TRUE(authority.start());
        authority.token = kApiTestToken.toUtf8();
        // The order is sandbox, live, then the address that the link of an accepted bill is built
        // on. That last one only has to show up in the link.
        api().setEndpoints({authority.sandboxUrl(), authority.liveUrl(), QUrl(QStringLiteral("https://verify.example/check"))});
        // Collects the rows in memory in the order they are written. The sink refers to this
        // fixture's own list, so each fixture has to install its own.
        api().setAuditSink([this](FbrAuditLogModel entry) -> QCoro::Task<> {
            audits.append(entry);
            co_return;
        });
        // Short limits keep the tests for lost answers quick. They must stay well below the 1,500
        // ms delay used further down, or that answer would arrive in time.
        api().setLimits(std::chrono::milliseconds(600), std::chrono::milliseconds(600));
    }
    FbrApiService& api() { return FbrApiService::instance(); }

    // Settings that pass the checks made before sending: a POS id of digits only, an NTN with at
    // least seven digits and a token. Tests change one field at a time, so that field alone
    // explains the outcome.
    static FbrSettingsModel production()
    {
        FbrSettingsModel s = FbrSettingsModel::defaultForBusiness(QStringLiteral("biz-1"));
        s.isEnabled = true;
        s.environment = QStringLiteral("production");
        s.ntn = QStringLiteral("7249182-4");
        s.strn = QStringLiteral("12-34-5678-901-23");
        s.posId = QStringLiteral("100482");
        s.authToken = kApiTestToken;
        return s;
    }
    static FbrInvoiceRequest bill(const char* id = "b0000000-0000-4000-8000-000000000001")
    {
        FbrInvoiceRequest r;
        r.invoiceId = QString::fromLatin1(id);
        r.invoiceNumber = QStringLiteral("INV-K7Q2-0001");
        r.totalAmount = Money::fromRupees(700);
        r.createdAt = QDateTime(QDate(2026, 5, 1), QTime(14, 30));
        // Two at 350 make 700, the same as the bill's total, so lines and total agree.
        r.items = {TransactionItem{std::nullopt, QStringLiteral("Sugar"), 2, Money::fromRupees(350)}};
        r.paymentMethod = QStringLiteral("Cash");
        return r;
    }
    // Both arguments are copies, so a test can pass changed settings without touching another
    // case. It waits for the service to finish, so results and audit rows can be read straight
    // after.
    FbrSubmissionResult submit(FbrSettingsModel s = production(), FbrInvoiceRequest r = bill())
    {
        return test::run(api().submitInvoice(std::move(r), std::move(s)));
    }
    void goOffline()
    {
        // Changing the fake alone is not enough: the connectivity service has to initialize again
        // to take up the new state, which the last line confirms.
        test::fakeConnectivity().online = false;
        test::run(ConnectivityService::instance().initialize());
        ASSERT_FALSE(ConnectivityService::instance().isOnline());
    }
    // The token is in the request's header and nowhere else.
    void expectTokenOnlyInTheHeader()
    {
        // With no requests recorded this loop checks nothing, so a caller should first make sure
        // that something was sent.
        for (const FbrStandIn::Request& r : authority.requests) {
            EXPECT_EQ(r.headers.value("authorization"), "Bearer " + kApiTestToken.toUtf8());
            EXPECT_FALSE(r.body.contains(kApiTestToken.toUtf8()));
        }
        for (const FbrAuditLogModel& a : audits) {
            EXPECT_FALSE(a.requestPayload.value_or(QString()).contains(kApiTestToken));
            EXPECT_FALSE(a.responsePayload.value_or(QString()).contains(kApiTestToken));
        }
    }

    FbrStandIn authority;
    QList<FbrAuditLogModel> audits;
};

TEST_F(FbrApiServiceTest, AcceptedBillCarriesTheAuthoritysNumberAndAnEncodedLink)
{
    const FbrSubmissionResult r = submit();
    ASSERT_EQ(authority.requests.size(), 1);
    EXPECT_EQ(authority.requests[0].target, "/api/Live/PostData") << "production posts to the live address";
    EXPECT_EQ(authority.requests[0].headers.value("content-type"), "application/json");
    EXPECT_EQ(r.status, "accepted");
    ASSERT_TRUE(r.irn);
    // The number must be the one the server gave out for this very bill, not merely some text that
    // is not empty.
    EXPECT_EQ(*r.irn, authority.invoices.value("USIN-b0000000-0000-4000-8000-000000000001"));
    ASSERT_TRUE(r.qrCode);
    const QUrl link(*r.qrCode);
    EXPECT_EQ(link.host(), "verify.example");
    // The query is taken in its encoded form and each value is decoded by itself. A reserved
    // character such as "&" inside a number would otherwise split the value and go unnoticed.
    const QUrlQuery q(link.query(QUrl::FullyEncoded));
    EXPECT_EQ(q.queryItemValue("irn", QUrl::FullyDecoded), *r.irn);
    EXPECT_EQ(q.queryItemValue("posid", QUrl::FullyDecoded), "100482");
    EXPECT_EQ(q.queryItemValue("ntn", QUrl::FullyDecoded), "7249182-4");
    EXPECT_EQ(q.queryItemValue("amount", QUrl::FullyDecoded), "700.00");
    EXPECT_EQ(q.queryItemValue("date", QUrl::FullyDecoded), "20260501");

    ASSERT_EQ(audits.size(), 1);
    EXPECT_EQ(audits[0].action, "invoice_submit");
    EXPECT_EQ(audits[0].status, "accepted");
    EXPECT_EQ(audits[0].statusCode, 200);
    EXPECT_EQ(audits[0].environment, "production");
    EXPECT_EQ(audits[0].invoiceId, "b0000000-0000-4000-8000-000000000001");
    EXPECT_EQ(audits[0].invoiceNumber, "INV-K7Q2-0001");
    EXPECT_EQ(audits[0].endpoint, authority.liveUrl().toString());
    // The row keeps the body exactly as the server received it, so the audit trail can be held
    // against what was really sent.
    EXPECT_EQ(audits[0].requestPayload, QString::fromUtf8(authority.requests[0].body));
    expectTokenOnlyInTheHeader();
}

TEST_F(FbrApiServiceTest, SandboxPostsForRealToTheSandboxAddress)
{
    FbrSettingsModel s = production();
    // Only the environment differs from the live settings, so it alone must decide the address,
    // the status and the missing link.
    s.environment = QStringLiteral("sandbox");
    const FbrSubmissionResult r = submit(s);
    ASSERT_EQ(authority.requests.size(), 1) << "no simulated acceptance";
    EXPECT_EQ(authority.requests[0].target, "/api/v1/sandbox/PostData");
    EXPECT_EQ(r.status, "sandbox_accepted") << "a test, never a fiscal invoice";
    // The number is present although accepted() is false. Code that wants to know whether a bill
    // is fiscal must ask accepted() and not look for a number.
    EXPECT_FALSE(r.accepted());
    ASSERT_TRUE(r.irn) << "the sandbox's number stays for the audit trail";
    EXPECT_EQ(*r.irn, authority.invoices.value("USIN-b0000000-0000-4000-8000-000000000001"));
    EXPECT_FALSE(r.qrCode) << "no link to the live portal";
    EXPECT_EQ(audits.value(0).environment, "sandbox");
}

TEST_F(FbrApiServiceTest, RefusalsCarryTheAuthoritysWordsAndNoNumber)
{
    struct Case {
        const char* name;
        FbrStandIn::Behaviour answer;
        QString message;
        int statusCode;
    };
    // A refusal can come with HTTP 200: the second answer has "Not Available" where the number
    // belongs. The reason is read from "Message" in one answer and from "Response" in the other.
    const Case cases[] = {
        {"400 with a message", FbrStandIn::refuse(400, R"({"Message":"Invalid POSID for this NTN."})"), "Invalid POSID for this NTN.", 400},
        {"200 without a number", FbrStandIn::refuse(200, R"({"InvoiceNumber":"Not Available","Code":"100","Response":"Invalid NTN"})"),
         "Invalid NTN", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audits.clear();
        authority.next = {c.answer};
        const FbrSubmissionResult r = submit();
        EXPECT_EQ(r.status, "rejected");
        EXPECT_EQ(r.message, c.message);
        EXPECT_FALSE(r.irn);
        EXPECT_FALSE(r.qrCode);
        // False because the authority refused the bill. The flag is true only where the service
        // stopped the bill itself before sending, as the tests on settings show.
        EXPECT_FALSE(r.refusedHere);
        ASSERT_EQ(audits.size(), 1);
        EXPECT_EQ(audits[0].status, "rejected");
        EXPECT_EQ(audits[0].statusCode, c.statusCode);
    }
    EXPECT_TRUE(authority.invoices.isEmpty());
}

TEST_F(FbrApiServiceTest, AnswersThatMakeNoInvoiceLeaveTheBillWaiting)
{
    struct Case {
        const char* name;
        std::function<void(FbrSettingsModel&)> change;
        std::optional<FbrStandIn::Behaviour> answer;
        int statusCode;
    };
    const Case cases[] = {
        {"a token the authority does not take", [](FbrSettingsModel& s) { s.authToken = "rez-old-token"; }, std::nullopt, 401},
        {"forbidden", [](FbrSettingsModel&) {}, FbrStandIn::refuse(403, R"({"Message":"POS not registered yet."})"), 403},
        {"too many requests", [](FbrSettingsModel&) {}, FbrStandIn::refuse(429, "{}"), 429},
        {"service down", [](FbrSettingsModel&) {}, FbrStandIn::refuse(503, "<html>down</html>"), 503},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audits.clear();
        FbrSettingsModel s = production();
        c.change(s);
        if (c.answer)
            authority.next = {*c.answer};
        const FbrSubmissionResult r = submit(s);
        EXPECT_EQ(r.status, "pending_upload") << "never refused for good";
        EXPECT_FALSE(r.irn);
        EXPECT_FALSE(r.refusedHere);
        ASSERT_EQ(audits.size(), 1);
        EXPECT_EQ(audits[0].status, "pending_upload");
        EXPECT_EQ(audits[0].statusCode, c.statusCode);
        // The bill's status is the same for all four, so the HTTP code in the row is what tells an
        // expired token from a busy server.
        EXPECT_TRUE(audits[0].responsePayload.value_or(QString()).contains(QStringLiteral("HTTP %1").arg(c.statusCode)))
            << "the row says why it waits";
    }
    EXPECT_TRUE(authority.invoices.isEmpty());
}

TEST_F(FbrApiServiceTest, APostWhoseAnswerIsLostIsToBeChecked)
{
    struct Case {
        const char* name;
        FbrStandIn::Behaviour answer;
        int statusCode; // in the audit row: 0 when nothing came back
    };
    // In each case the request may have been taken in before the answer went missing. A 502
    // therefore belongs here, while the 503 of the test above leaves the bill waiting. A 200 with
    // an unreadable body proves neither acceptance nor refusal.
    const Case cases[] = {
        {"time-out", FbrStandIn::silent(), 0},
        {"answer after the limit", FbrStandIn::delay(1500), 0},
        {"connection dropped after the request", FbrStandIn::drop(), 0},
        {"unreadable answer", FbrStandIn::refuse(200, "<html>Bad gateway</html>"), 200},
        {"server failure", FbrStandIn::refuse(502, R"({"Message":"Bad gateway"})"), 502},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audits.clear();
        authority.behaviour = c.answer;
        const FbrSubmissionResult r = submit();
        EXPECT_EQ(r.status, "to_check");
        EXPECT_TRUE(r.answerLost());
        // The wording matters to the user: sending again could enter the same sale twice, so the
        // bill is left for a person to look up.
        EXPECT_EQ(r.message, "FBR's answer was lost. Check this bill on the FBR portal; it is not sent again.");
        EXPECT_FALSE(r.irn);
        EXPECT_FALSE(r.qrCode);
        ASSERT_EQ(audits.size(), 1);
        EXPECT_EQ(audits[0].status, "to_check");
        EXPECT_EQ(audits[0].statusCode, c.statusCode);
        EXPECT_FALSE(audits[0].responsePayload.value_or(QString()).isEmpty()) << "the row says why";
    }
}

TEST_F(FbrApiServiceTest, APostThatNeverLeftThePcWaits)
{
    // A port nothing listens on: the connection is refused before any request is sent.
    QTcpServer closed;
    // Port 0 lets the system choose a free port, so the test does not depend on a fixed number
    // being unused.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    // Read before close(): a server that no longer listens reports port 0.
    const quint16 port = closed.serverPort();
    closed.close();
    // Only the live address is replaced, since the bill uses production settings. The last address
    // can stay empty because no bill is accepted here and no link is built.
    api().setEndpoints({authority.sandboxUrl(), QUrl(QStringLiteral("http://127.0.0.1:%1/api/Live/PostData").arg(port)), QUrl()});
    const FbrSubmissionResult r = submit();
    EXPECT_EQ(r.status, "pending_upload");
    EXPECT_EQ(r.message, "Saved offline. Invoice queued for FBR upload.");
    ASSERT_EQ(audits.size(), 1);
    // Compare the connection dropped after the request, which gives "to_check": here the service
    // knows that nothing was sent, so the bill can simply wait for another try.
    EXPECT_EQ(audits[0].status, "pending_upload");
}

TEST_F(FbrApiServiceTest, OfflinePcPostsNothingAndWaits)
{
    goOffline();
    const FbrSubmissionResult r = submit();
    EXPECT_EQ(r.status, "pending_upload");
    EXPECT_FALSE(r.irn);
    EXPECT_FALSE(r.qrCode);
    EXPECT_TRUE(authority.requests.isEmpty());
    // Being offline still counts as an attempt and leaves its row, with status code 0 because no
    // server answered.
    ASSERT_EQ(audits.size(), 1);
    EXPECT_EQ(audits[0].statusCode, 0);
}

TEST_F(FbrApiServiceTest, NothingIsSentWithoutAWholeNumberPosId)
{
    // Nothing, blanks only, letters and a decimal number: each fails to be a whole number, and
    // each must be stopped before a request is made.
    for (const char* posId : {"", "   ", "POS-1", "12.5"}) {
        SCOPED_TRACE(posId);
        FbrSettingsModel s = production();
        s.posId = QString::fromLatin1(posId);
        const FbrSubmissionResult r = submit(s);
        EXPECT_EQ(r.status, "pending_upload") << "the bill waits for the settings";
        EXPECT_EQ(r.message, "POS Registration ID is missing or not a number. Set it in FBR settings.");
        EXPECT_TRUE(r.refusedHere);
        EXPECT_FALSE(r.irn);
    }
    EXPECT_TRUE(authority.requests.isEmpty()) << "no fallback id is ever sent";

    // A counter without the token sends nothing: a post with an empty one is refused for it.
    for (const char* token : {"", "   "}) {
        // The POS id is valid here, so the token alone stops the bill. Blanks count as no token.
        FbrSettingsModel s = production();
        s.authToken = QString::fromLatin1(token);
        const FbrSubmissionResult r = submit(s);
        EXPECT_EQ(r.status, "pending_upload");
        EXPECT_TRUE(r.refusedHere);
        EXPECT_EQ(r.message, "This counter holds no FBR token. The bill waits for a counter that reports to FBR.");
    }
    EXPECT_TRUE(authority.requests.isEmpty());
    // Bills stopped for their settings leave no audit row, unlike the offline bill, so repeated
    // tries with incomplete settings do not fill the log.
    EXPECT_TRUE(audits.isEmpty());
}

TEST_F(FbrApiServiceTest, TheTokenTravelsOnlyOverHttpsOrToThisPc)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://gw.example.pk/api/Live/PostData", true}, {"http://127.0.0.1:8080/x", true}, {"http://localhost:9/x", true},
        {"http://[::1]:9/x", true},                       {"http://gw.example.pk/x", false}, {"http://10.0.0.5/x", false},
        {"ftp://127.0.0.1/x", false},                      {"not a url", false},
    };
    for (const auto& [url, safe] : cases)
        EXPECT_EQ(FbrApiService::isSafeEndpoint(QUrl(QString::fromLatin1(url))), safe) << url;

    // The same rule has to hold when a bill is submitted: with a plain HTTP address on another
    // host the service stops the bill itself, and the bill goes on waiting.
    api().setEndpoints({authority.sandboxUrl(), QUrl(QStringLiteral("http://gw.example.pk/api/Live/PostData")), QUrl()});
    const FbrSubmissionResult r = submit();
    EXPECT_EQ(r.status, "pending_upload");
    EXPECT_TRUE(r.refusedHere);
    EXPECT_TRUE(authority.requests.isEmpty());
}

TEST_F(FbrApiServiceTest, ConnectionTestAsksTheServerForReal)
{
    struct Case {
        const char* name;
        std::function<void(FbrSettingsModel&)> change;
        std::optional<FbrStandIn::Behaviour> answer; // none: nothing may be sent
        bool success;
        QString message;
        int audits;
    };
    // "12345-6" has six digits, one short of the seven required. This check leaves an audit row
    // although nothing is sent, while a blank POS id leaves none. An empty message means that only
    // the start of the text is compared.
    const Case cases[] = {
        {"sandbox passes", [](FbrSettingsModel& s) { s.environment = "sandbox"; }, FbrStandIn::accept(), true,
         "Connection verified with FBR server.", 1},
        {"production refused", [](FbrSettingsModel&) {}, FbrStandIn::refuse(401, R"({"Message":"denied"})"), false,
         "FBR Server returned code 401", 1},
        {"no answer", [](FbrSettingsModel&) {}, FbrStandIn::silent(), false, {}, 1},
        {"short NTN", [](FbrSettingsModel& s) { s.ntn = "12345-6"; }, std::nullopt, false,
         "Invalid NTN. Business NTN must be at least 7 digits.", 1},
        {"no POS id", [](FbrSettingsModel& s) { s.posId = " "; }, std::nullopt, false, "POS Registration ID is required for verification.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audits.clear();
        // Emptied for each case so that the count, and the request at index 0, belong to this case
        // and not to an earlier one.
        authority.requests.clear();
        FbrSettingsModel s = production();
        c.change(s);
        if (c.answer)
            authority.next = {*c.answer};
        const FbrTestResult r = test::run(api().testConnection(s));
        EXPECT_EQ(r.success, c.success);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(r.message, c.message);
        } else {
            // The rest of the text depends on the network error, so only its fixed beginning is
            // compared.
            EXPECT_TRUE(r.message.startsWith("Test connection failed: ")) << r.message.toStdString();
        }
        EXPECT_EQ(authority.requests.size(), c.answer ? 1 : 0);
        EXPECT_EQ(audits.size(), c.audits);
        if (c.answer) {
            EXPECT_EQ(authority.requests[0].target, s.isSandbox() ? "/api/v1/sandbox/PostData" : "/api/Live/PostData");
            EXPECT_EQ(authority.requests[0].json.value("POSID").toString(), "100482");
        }
    }
    authority.next.clear();
    expectTokenOnlyInTheHeader();

    // Comes last because nothing in this test goes online again. Unlike a submitted bill, which
    // waits, a connection test without a network fails at once and says so.
    goOffline();
    const FbrTestResult offline = test::run(api().testConnection(production()));
    EXPECT_FALSE(offline.success);
    EXPECT_EQ(offline.message, "No internet connection. Connect and test again.");
}

} // namespace
} // namespace tv
