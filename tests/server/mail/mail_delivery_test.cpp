// Sign-in codes leave the outbox: over SMTP to the address, retried and then marked failed when
// the mail server cannot be reached, and on the console of a server only its own PC can reach.
// Each server here runs on a database of its own, so no other server claims its mail.
#include "server/server_fixture.h"
#include "support/smtp_sink.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtNetwork/QTcpServer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace tv::test {
namespace {

// The process id in the name keeps two runs of the test program on one machine apart: process 4242
// works on mail_4242. applicationPid() is static and needs no application object, so it can be
// called while the globals are being set up.
const QString kMailDatabase = QStringLiteral("mail_%1").arg(QCoreApplication::applicationPid());

// Each test starts a server on the mail database, asks for a code over HTTP, waits until the
// mail's row has settled and then compares the row, the server's log and its console with what was
// delivered. The tests share the one database, so rows are looked up by an address made for that
// test, and one server at a time runs on it.
class MailDeliveryTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // Both are static because googletest builds a new fixture for each test. The first test
        // creates the database and later ones reuse it. A failed creation is not repeated: the
        // kept text makes each later test fail here, before its body runs.
        static bool created = false;
        static QString failure;
        if (!created) {
            created = true;
            harness->createDatabase(kMailDatabase, &failure);
        }
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

    // The start is checked with EXPECT because ASSERT cannot leave a function that returns a
    // value. A failed start therefore still comes back, as a null pointer, and the caller must
    // assert on it before using it. The caller owns the server.
    std::unique_ptr<SpareServer> server(const QStringList& arguments, const QList<QPair<QString, QString>>& environment = {})
    {
        QString why;
        auto s = harness->startSpareServer(SpareOptions{kMailDatabase, false, arguments, environment}, &why);
        EXPECT_TRUE(s) << why.toStdString();
        return s;
    }

    // The password is left out on purpose of this list: each test hands it over in the
    // environment, since a command line can be read in the process list. The sender has a display
    // name, so a test can see that only the bare address goes into the envelope. The short retry
    // delay keeps three attempts quick.
    static QStringList smtpTo(const QString& url)
    {
        return {"--smtp-url", url, "--smtp-user", "shop", "--mail-from", "Talvoro Codes <codes@shop.pk>", "--mail-attempts", "3",
                "--mail-retry-delay", "0.05"};
    }

    HttpAnswer post(const SpareServer& s, const QString& path, const QJsonObject& body) const
    {
        return httpCall("POST", s.baseUrl() + path, QJsonDocument(body).toJson(QJsonDocument::Compact), headers());
    }

    // Takes the newest mail of the address, the highest id. An SQL NULL comes back as the text
    // "null", which keeps an unset column apart from a row that does not exist. Both arguments are
    // pasted into the statement, so pass plain column names and addresses made by the tests.
    QString outbox(const QString& column, const QString& email) const
    {
        return harness->sql(QStringLiteral("SELECT coalesce(%1::text, 'null') FROM auth.outbox WHERE email = '%2' ORDER BY id DESC LIMIT 1")
                                .arg(column, email),
                            kMailDatabase);
    }

    // The mail's status once it is no longer pending (or "pending" when it never settles).
    QString settledStatus(const QString& email) const
    {
        // The deadline is looked at after each read, so the row is read at least once. A row that
        // is not there yet counts as unsettled too, which is why an empty status keeps the loop
        // going.
        const QDeadlineTimer deadline(60000);
        QString status;
        do {
            status = outbox("status", email);
            if (status != QLatin1String("pending") && !status.isEmpty())
                return status;
            QThread::msleep(50);
        } while (!deadline.hasExpired());
        // On a timeout the last status seen is returned, so the caller's comparison fails and
        // shows it.
        return status;
    }
};

TEST_F(MailDeliveryTest, EachKindOfCodeReachesItsAddressOnceWithTheCodeInEnglishAndUrdu)
{
    // The sink accepts this password only, so the server below has to be given the same one.
    SmtpSink sink("smtp-secret-4711");
    auto s = server(smtpTo(sink.url()), {{"TALVORO_BACKEND_SMTP_PASSWORD", "smtp-secret-4711"}});
    ASSERT_TRUE(s);
    struct Case {
        const char* name;
        const char* path;
        QJsonObject extra;
        const char* subject;
    };
    const Case cases[] = {
        {"sign-up", "/auth/v1/signup", {{"password", "secret-123"}}, "Verify your Talvoro registration"},
        {"e-mail code", "/auth/v1/otp", {{"create_user", true}}, "Your Talvoro security code"},
    };
    // Counts over both cases, because the sink keeps what it has received: the first case waits
    // for one message and the second for two. The message of the current case is then the last
    // one.
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString email = uniqueEmail("ayesha");
        QJsonObject body = c.extra;
        body.insert("email", email);
        ASSERT_EQ(post(*s, c.path, body).status, 200);
        const auto messages = sink.waitForMessages(++expected);
        // Fatal, because last() below must not be called on an empty list. On a failure the log
        // and the row's last error tell why nothing arrived.
        ASSERT_EQ(messages.size(), expected) << s->log().toStdString() << outbox("last_error", email).toStdString();
        const SinkMessage& m = messages.last();
        EXPECT_EQ(m.to, QStringList{email});
        // The envelope sender is the address alone, without the display name given in --mail-from.
        EXPECT_EQ(m.from, "codes@shop.pk");
        EXPECT_EQ(m.header("To"), email.toUtf8());
        EXPECT_EQ(m.header("Subject"), c.subject);
        EXPECT_EQ(m.user, "shop");
        EXPECT_EQ(m.password, "smtp-secret-4711");
        const QString code = outbox("code", email);
        // Fatal, because an empty code would be found in any text and the checks below would prove
        // nothing. A NULL code arrives as "null", four characters, and stops here as well.
        ASSERT_EQ(code.size(), 6);
        // The four blanks and the line end show that the code stands on a line of its own.
        EXPECT_TRUE(m.text().contains("    " + code + "\r\n")) << m.text().toStdString();
        EXPECT_TRUE(m.text().contains(QString::fromUtf8("سیکیورٹی کوڈ ") + code)) << "the Urdu line carries the code too";
        // The sink can hold the message before the server has recorded the result, so the status
        // is waited for. Attempts and sent_at are read only after that.
        EXPECT_EQ(settledStatus(email), "sent");
        EXPECT_EQ(outbox("attempts", email), "1");
        EXPECT_NE(outbox("sent_at", email), "null");
    }
    // A second copy would come a little later; counting straight away could miss it.
    QThread::msleep(200);
    EXPECT_EQ(sink.messages().size(), expected) << "each code goes out once";
    EXPECT_FALSE(s->console().contains("Sign-in code")) << "with a mail server, the console shows no code";
    EXPECT_FALSE(s->log().contains("smtp-secret-4711"));
    EXPECT_TRUE(s->log().contains("mail: sign-in codes go to SMTP " + sink.url())) << s->log().toStdString();
}

TEST_F(MailDeliveryTest, AMailServerThatCannotBeReachedIsTriedAgainThenTheMailIsMarkedFailed)
{
    // A port held for the whole test but never listened on: every connection to it is refused,
    // and no other process can take it between the attempts (a port closed after a look could be,
    // on a busy machine, and then answer nothing until the mail's timeout).
    const int held = ::socket(AF_INET, SOCK_STREAM, 0);
    // Holding the descriptor without calling listen() is what makes the kernel refuse connections
    // to the port.
    ASSERT_GE(held, 0);
    // The braces leave the port at zero, so bind() lets the kernel choose a free one.
    // getsockname() then writes the chosen port back into this structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Goes in as the size of the buffer and comes back as the size written, so it cannot be a
    // constant.
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // Closes the socket on every way out, also when an ASSERT below returns early. It is declared
    // before the server and so destroyed after it, which keeps the port taken for as long as the
    // server may still try it.
    const std::unique_ptr<int, void (*)(int*)> release(new int(held), [](int* fd) {
        ::close(*fd);
        delete fd;
    });
    // The port in the structure is in network byte order and has to be turned round before it goes
    // into the URL.
    const quint16 closed = ntohs(address.sin_port);
    auto s = server(smtpTo(QStringLiteral("smtp://127.0.0.1:%1").arg(closed)), {{"TALVORO_BACKEND_SMTP_PASSWORD", "never-shown-9911"}});
    ASSERT_TRUE(s);
    const QString email = uniqueEmail("bilal");
    const auto answer = post(*s, "/auth/v1/otp", {{"email", email}});
    EXPECT_EQ(answer.status, 200) << "the request does not wait for the mail: " << answer.body.toStdString();
    EXPECT_EQ(settledStatus(email), "failed");
    // All the attempts that --mail-attempts allows were used before the mail was given up.
    EXPECT_EQ(outbox("attempts", email), "3");
    EXPECT_TRUE(outbox("last_error", email).contains("connect", Qt::CaseInsensitive)) << outbox("last_error", email).toStdString();
    EXPECT_EQ(outbox("sent_at", email), "null");
    const QString log = s->log();
    EXPECT_TRUE(log.contains("attempt 1 of 3")) << log.toStdString();
    // The log names the recipient by the first letter and the domain only.
    EXPECT_TRUE(log.contains("gave up on a otp code for b***@shop.pk after 3 attempt(s)")) << log.toStdString();
    EXPECT_FALSE(log.contains("never-shown-9911"));
    EXPECT_FALSE(log.contains(outbox("code", email))) << "no code in the log";
}

TEST_F(MailDeliveryTest, RefusedCredentialsFailAtOnceWithTheReasonAndThePasswordNowhere)
{
    // This password differs from the one the server gets, so the login itself is refused although
    // the connection works.
    SmtpSink sink("the-right-one");
    auto s = server(smtpTo(sink.url()), {{"TALVORO_BACKEND_SMTP_PASSWORD", "wrong-secret-5150"}});
    ASSERT_TRUE(s);
    const QString email = uniqueEmail("chand");
    ASSERT_EQ(post(*s, "/auth/v1/otp", {{"email", email}}).status, 200);
    EXPECT_EQ(settledStatus(email), "failed");
    EXPECT_EQ(outbox("attempts", email), "1") << "a refusal is not tried again";
    const QString reason = outbox("last_error", email);
    // Either form will do: the phrase, or 535, the SMTP reply for a failed authentication.
    EXPECT_TRUE(reason.contains("Login denied") || reason.contains("535")) << reason.toStdString();
    EXPECT_TRUE(sink.messages().isEmpty());
    // The stored reason is searched too, because it is built from the failed login and stays in
    // the database.
    for (const QString& where : {s->log(), s->console(), reason})
        EXPECT_FALSE(where.contains("wrong-secret-5150")) << where.toStdString();
}

TEST_F(MailDeliveryTest, ALoopbackServerWithoutAMailServerShowsEachCodeOnItsConsoleAndNowhereElse)
{
    // With no arguments there is no mail server and the server listens on loopback, which together
    // choose the console. Writing the line there counts as delivery, so the row still ends as
    // "sent".
    auto s = server({});
    ASSERT_TRUE(s);
    const QString email = uniqueEmail("dua");
    ASSERT_EQ(post(*s, "/auth/v1/signup", {{"email", email}, {"password", "secret-123"}}).status, 200);
    EXPECT_EQ(settledStatus(email), "sent");
    const QString code = outbox("code", email);
    // The line end is part of the text, so a longer number that merely begins with the code would
    // not match.
    const QString line = "Sign-in code for d***@shop.pk: " + code + "\n";
    QString console;
    const QDeadlineTimer deadline(30000);
    // A settled row does not prove that the console text has been captured already, so the line is
    // waited for separately.
    while (!(console = s->console()).contains(line) && !deadline.hasExpired())
        QThread::msleep(50);
    EXPECT_EQ(console.count(line), 1) << console.toStdString();
    EXPECT_FALSE(console.contains(email)) << "the console shows the address masked";
    EXPECT_FALSE(s->log().contains(code)) << s->log().toStdString();

    // Nothing left to send: the courier sleeps until a mail is committed rather than asking the
    // database again and again.
    const auto cpuTicks = [&] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(s->pid()));
        stat.open(QIODevice::ReadOnly);
        // Split at blanks, entries 13 and 14 counted from zero are the user and the kernel time of
        // the process, both in clock ticks.
        const QList<QByteArray> fields = stat.readAll().split(' ');
        return fields.size() > 14 ? fields[13].toLongLong() + fields[14].toLongLong() : -1;
    };
    const qint64 before = cpuTicks();
    QThread::msleep(2000);
    // At the usual 100 ticks a second, 5 ticks are 50 ms of work in the 2 seconds slept, enough
    // for housekeeping but not for a loop that keeps asking.
    EXPECT_LE(cpuTicks() - before, 5) << "an idle server uses no processor";
}

TEST_F(MailDeliveryTest, EveryAnswerToACodeRequestSaysWhereTheCodeWent)
{
    SmtpSink sink("smtp-secret-2024");
    struct Setup {
        const char* name;
        QStringList arguments;
        QList<QPair<QString, QString>> environment;
        const char* delivery;
    };
    // The rows differ in the two things that decide the route: whether a mail server is set, and
    // whether the listening address can be reached from outside. The third value of each row goes
    // into the environment, where only the first needs a password.
    const Setup setups[] = {
        {"a mail server", smtpTo(sink.url()), {{"TALVORO_BACKEND_SMTP_PASSWORD", "smtp-secret-2024"}}, "email"},
        {"only this PC, no mail server", {}, {}, "console"},
        {"other PCs, no mail server", {"--listen", "0.0.0.0"}, {}, "outbox"},
    };
    // The server of one round is destroyed before the next round starts, so two servers never
    // compete for mail in the shared database.
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.name);
        auto s = server(setup.arguments, setup.environment);
        ASSERT_TRUE(s);
        const QString email = uniqueEmail("zara");
        const HttpAnswer signedUp = post(*s, "/auth/v1/signup", {{"email", email}, {"password", "secret-123"}});
        ASSERT_EQ(signedUp.status, 200);
        const QJsonObject account = signedUp.json().object();
        EXPECT_EQ(account.value("code_delivery").toString(), setup.delivery);
        EXPECT_EQ(account.value("email").toString(), email) << "the account is still the answer";
        // A fresh address is used, so this answer concerns a new account as well and not the one
        // just signed up.
        const HttpAnswer sent = post(*s, "/auth/v1/otp", {{"email", uniqueEmail("zara")}, {"create_user", true}});
        ASSERT_EQ(sent.status, 200);
        EXPECT_EQ(sent.json().object().value("code_delivery").toString(), setup.delivery);
    }
}

} // namespace
} // namespace tv::test
