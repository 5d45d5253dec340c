// The operator console's sign-in on one device: the identity only from the sealed vault, the
// password only in the hash form, the deployment's initial password good for setting a new one
// only, and the failures counted by a stand-in of the backend that outlives the app's restart.
#include "core/security/quarn_defense_controller.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/services/preferences.h"
#include "core/services/secure_store.h"
#include "features/admin/services/admin_auth_service.h"
#include "features/admin/state/admin_notifier.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>

#include <memory>

namespace tv {
namespace {

using namespace std::chrono_literals;

const QString kOperatorMail = QStringLiteral("ops@shop.example");
// Eight characters, so it passes the six-character minimum. When it is refused as a new password,
// the reason can only be that it is the initial one.
const QString kInitialSecret = QStringLiteral("k3x9q2m7");

// The backend's count per device, as the server keeps it: 5 s after the third failure, 15 s after
// the fourth, five minutes from the fifth on; a success starts again.
struct OperatorCountBook {
    // The defaults describe an operator with a session and a reachable server. Assigning a fresh
    // OperatorCountBook{} therefore restores the good case and clears the counts, the lock and the
    // call tallies together.
    bool reachable = true;
    bool hasSession = true;
    bool isOperator = true;
    int failures = 0;
    QDateTime lockedUntil;
    int checks = 0;
    int records = 0;

    // Rounds up to whole seconds, so a lock that still runs never reads as 0: 1 ms left gives (1 +
    // 999) / 1000 = 1, and 3000 ms gives 3. At the very moment of lockedUntil the wait is 0.
    int waitSeconds() const
    {
        const QDateTime now = Clock::instance().now();
        if (!lockedUntil.isValid() || now >= lockedUntil)
            return 0;
        return int((now.msecsTo(lockedUntil) + 999) / 1000);
    }
};

// Keeps no count of its own. Every instance works on the book it was given, so one connected after
// a restart goes on with the same failures and lock.
class BookSignInCounter : public AdminAuthService::SignInCounter {
public:
    explicit BookSignInCounter(std::shared_ptr<OperatorCountBook> book) : m_book(std::move(book)) {}

    QCoro::Task<OperatorSignInAnswer> check(AppContext&) override
    {
        // Asking for the state is tallied but leaves failures and lock alone; only record() moves
        // them.
        ++m_book->checks;
        co_return answer();
    }
    QCoro::Task<OperatorSignInAnswer> record(AppContext&, bool success) override
    {
        ++m_book->records;
        if (success) {
            m_book->failures = 0;
            m_book->lockedUntil = {};
        } else {
            // Counts first and derives the wait from the new number: the first two failures set no
            // lock, the third sets 5 s, the fourth 15 s, later ones 300 s each. The answer is
            // built after that, so it already carries the new count and wait.
            const int n = ++m_book->failures;
            const int wait = n < 3 ? 0 : n == 3 ? 5 : n == 4 ? 15 : 300;
            if (wait > 0)
                m_book->lockedUntil = Clock::instance().now().addSecs(wait);
        }
        co_return answer();
    }

private:
    // Failures and wait are filled in even when the server counts as unreachable, so the caller
    // has to look at reached first.
    OperatorSignInAnswer answer() const
    {
        OperatorSignInAnswer a;
        a.reached = m_book->reachable;
        a.hasSession = m_book->hasSession;
        a.isOperator = m_book->isOperator;
        a.failures = m_book->failures;
        a.waitSeconds = m_book->waitSeconds();
        if (!a.reached)
            a.error = QStringLiteral("connection refused");
        return a;
    }
    std::shared_ptr<OperatorCountBook> m_book;
};

// Gives each test a deployment with one operator, a clock it can move and a backend count that
// lives in the fixture. Tests sign in through login() and read the reason for a refusal through
// refusal().
class OperatorSignInTest : public test::AppTest {
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        // The deployment's setting carries the hash and not the password itself. It is kept in a
        // member so tests can tell the initial hash from a later one.
        m_initialHash = QuarnMtdShield::hashPinMemoryHard(kInitialSecret);
        qputenv("TALVORO_OPERATOR_EMAIL", kOperatorMail.toUtf8());
        qputenv("TALVORO_OPERATOR_INITIAL_HASH", m_initialHash.toUtf8());
        connectCounter();
    }
    void TearDown() override
    {
        // Environment variables belong to the whole process, so settings left behind would reach
        // tests that run later.
        qunsetenv("TALVORO_OPERATOR_EMAIL");
        qunsetenv("TALVORO_OPERATOR_INITIAL_HASH");
        test::AppTest::TearDown();
    }

    // The counter is attached to the current context, so a test that restarts the app has to call
    // this again. The book stays the same.
    void connectCounter() { AdminAuthService::setSignInCounter(context(), std::make_unique<BookSignInCounter>(m_book)); }

    bool login(const QString& who, const QString& password) { return test::run(AdminAuthService::login(who, password)); }
    QString refusal() const { return AdminAuthService::lastLoginError().value_or(QStringLiteral("<none>")); }

    void storeDocument(const QJsonObject& doc)
    {
        // ASSERT_TRUE leaves only this helper when the save fails; the calling test is marked as
        // failed but runs on.
        const auto saved =
            test::run(QuarnMtdShield::saveVaultSecret(context(), QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Compact))));
        ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    }
    // A missing or unreadable secret ends as an empty object, so isEmpty() on the result means
    // that no usable document is stored.
    QJsonObject storedDocument()
    {
        const auto read = test::run(QuarnMtdShield::readVaultSecret(context(), QStringLiteral("admin_credentials_v2")));
        return QJsonDocument::fromJson(read.value.value_or(QString()).toUtf8()).object();
    }
    // Signs in with the initial password and replaces it, as the first sign-in on a device does.
    void setUpOperator(const QString& password)
    {
        ASSERT_TRUE(login(kOperatorMail, kInitialSecret)) << refusal().toStdString();
        ASSERT_TRUE(test::run(AdminAuthService::replaceInitialPassword(kInitialSecret, password)));
    }

    // Time moves only when a test calls advance(). The book reads the same clock, so a five-minute
    // lock runs out without any real waiting.
    test::FakeClock m_clock;
    QString m_initialHash;
    std::shared_ptr<OperatorCountBook> m_book = std::make_shared<OperatorCountBook>();
};

TEST_F(OperatorSignInTest, TheInitialPasswordOnlyOpensTheWayToANewOne)
{
    ASSERT_TRUE(login(kOperatorMail, kInitialSecret)) << refusal().toStdString();
    EXPECT_TRUE(AdminAuthService::newPasswordRequired());

    struct Case {
        const char* name;
        QString next;
        QString why;
    };
    // "abc12" has five characters, one short of the minimum. The row with blanks shows that the
    // text is trimmed before it is compared, so padding does not turn the initial password into a
    // new one.
    const Case refused[] = {
        {"too short", QStringLiteral("abc12"), QStringLiteral("New Password must be at least 6 characters")},
        {"the initial one again", kInitialSecret, QStringLiteral("Choose a password other than the initial one")},
        {"the initial one with blanks", QStringLiteral("  ") + kInitialSecret + QStringLiteral(" "),
         QStringLiteral("Choose a password other than the initial one")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(test::run(AdminAuthService::replaceInitialPassword(kInitialSecret, c.next)));
        EXPECT_EQ(AdminAuthService::lastUpdateError().value_or(QString()), c.why);
        // After each refusal the demand for a new password must still stand, or one rejected try
        // would let the operator carry on with the initial one.
        EXPECT_TRUE(AdminAuthService::newPasswordRequired());
        EXPECT_TRUE(storedDocument().isEmpty()) << "nothing stored until a new password is accepted";
    }

    ASSERT_TRUE(test::run(AdminAuthService::replaceInitialPassword(kInitialSecret, QStringLiteral("Bazaar#77"))));
    EXPECT_FALSE(AdminAuthService::newPasswordRequired());
    const QJsonObject stored = storedDocument();
    EXPECT_TRUE(stored.value("passwordHash").toString().startsWith("tv_mh1$"));
    EXPECT_NE(stored.value("passwordHash").toString(), m_initialHash);
    EXPECT_EQ(stored.value("email").toString(), kOperatorMail);

    EXPECT_FALSE(login(kOperatorMail, kInitialSecret)) << "the initial password is spent";
    // Reads 1/5 because the earlier sign-in with the initial password counted as a success and
    // left no failures behind.
    EXPECT_EQ(refusal(), "Invalid admin credentials (1/5).");
    EXPECT_TRUE(login(kOperatorMail, QStringLiteral("Bazaar#77")));
    EXPECT_FALSE(AdminAuthService::newPasswordRequired());
}

TEST_F(OperatorSignInTest, WithoutAnInitialHashNothingLogsIn)
{
    struct Case {
        const char* name;
        QByteArray setting;
    };
    // The second row sets the very text that is then typed as the password. Accepting it would
    // mean that the setting was compared as plain text and not as a hash.
    const Case cases[] = {
        {"no setting", QByteArray()},
        {"a plain password as the setting", QByteArray("k3x9q2m7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setting.isEmpty())
            qunsetenv("TALVORO_OPERATOR_INITIAL_HASH");
        else
            qputenv("TALVORO_OPERATOR_INITIAL_HASH", c.setting);
        EXPECT_FALSE(login(QStringLiteral("Super Admin"), QStringLiteral("k3x9q2m7")));
        EXPECT_EQ(refusal(), "No operator identity is set up on this device.");
        EXPECT_FALSE(test::run(AdminAuthService::getCredentials()).isSetUp());
    }
    EXPECT_EQ(m_book->failures, 0);
    // The sign-in ends before the backend is asked at all: with no identity there is nothing to
    // check or to count.
    EXPECT_EQ(m_book->checks, 0);
}

TEST_F(OperatorSignInTest, RefusalsBeforeThePasswordCountNothing)
{
    setUpOperator(QStringLiteral("Bazaar#77"));
    struct Case {
        const char* name;
        QString who;
        QString password;
        std::function<void(OperatorCountBook&)> backend;
        QString refusal;
    };
    // The first three rows fail on the input itself and leave the backend as it is; the other
    // three change one flag in the book. The row without a session uses a wrong password on
    // purpose: its refusal names the session, so that is checked before the password.
    const Case cases[] = {
        {"injection in the name", QStringLiteral("x' OR 1=1 --"), QStringLiteral("Bazaar#77"), {},
         QStringLiteral("Blocked unsafe characters.")},
        {"empty name", QStringLiteral("   "), QStringLiteral("Bazaar#77"), {}, QStringLiteral("Admin email and password are required.")},
        {"empty password", kOperatorMail, QStringLiteral("  "), {}, QStringLiteral("Admin email and password are required.")},
        {"no backend session", kOperatorMail, QStringLiteral("wrong-one"), [](OperatorCountBook& b) { b.hasSession = false; },
         QStringLiteral("Sign in to the app with the operator's account first.")},
        {"a shop owner's account", kOperatorMail, QStringLiteral("Bazaar#77"), [](OperatorCountBook& b) { b.isOperator = false; },
         QStringLiteral("This account has no operator rights.")},
        {"server out of reach", kOperatorMail, QStringLiteral("Bazaar#77"), [](OperatorCountBook& b) { b.reachable = false; },
         QStringLiteral("The server could not be reached to check the operator sign-in.")},
    };
    // The book is renewed for each row because the set-up already recorded a successful sign-in,
    // and records must start from 0 for the check below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *m_book = OperatorCountBook{};
        // Rows without a backend change hold an empty std::function, and calling one throws.
        if (c.backend)
            c.backend(*m_book);
        EXPECT_FALSE(login(c.who, c.password));
        EXPECT_EQ(refusal(), c.refusal);
        EXPECT_EQ(m_book->records, 0) << "no attempt reached the password check";
        // The device keeps a gate of its own beside the backend's count, and a refusal before the
        // password must leave both at zero.
        const auto gate = test::run(context().service<QuarnDefenseController>().checkRateLimit("admin_login"));
        EXPECT_EQ(gate.failureCount, 0);
    }
}

TEST_F(OperatorSignInTest, FiveWrongPasswordsLockAndTheLockSurvivesARestart)
{
    setUpOperator(QStringLiteral("Bazaar#77"));
    struct Step {
        QString password;
        bool accepted;
        QString refusal;
        std::chrono::seconds thenWait;
    };
    // The third failure locks for 5 s. After 2 s even the right password is refused with 3 s left,
    // and that try is not counted, so the next wrong one is number 4. Its 15 s pass in full before
    // the fifth, which locks for 300 s; 10 s later the right password is still refused.
    const Step steps[] = {
        {"wrong-1", false, "Invalid admin credentials (1/5).", 0s},
        {"wrong-2", false, "Invalid admin credentials (2/5).", 0s},
        {"wrong-3", false, "Too many failed attempts (3). Waiting 5s.", 2s},
        {"Bazaar#77", false, "Security cooldown active (3s remaining).", 3s},
        {"wrong-4", false, "Too many failed attempts (4). Waiting 15s.", 15s},
        {"wrong-5", false, "Too many failed attempts (5). Waiting 300s.", 10s},
        {"Bazaar#77", false, "Security lock triggered after 5 failed attempts. Verify via Email OTP.", 0s},
    };
    int row = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(row++);
        EXPECT_EQ(login(kOperatorMail, s.password), s.accepted);
        EXPECT_EQ(refusal(), s.refusal);
        // The wait comes after the row's checks, so each row's thenWait sets the time at which the
        // next row signs in.
        m_clock.advance(s.thenWait);
    }
    // Seven tries were made, but the two with the right password during a lock added nothing.
    EXPECT_EQ(m_book->failures, 5);

    // A restart with the device's own gate wiped: the backend still holds the lock.
    restartApp();
    connectCounter();
    // With the device's own record removed, the refusal that follows can only come from the
    // backend's count.
    ASSERT_TRUE(test::run(context().secureStore().remove(QStringLiteral("quarn_limiter_v1"))).ok());
    EXPECT_FALSE(login(kOperatorMail, QStringLiteral("Bazaar#77")));
    EXPECT_EQ(refusal(), "Security lock triggered after 5 failed attempts. Verify via Email OTP.");

    // 10 s of the lock had already passed, so this step ends 310 s after the fifth failure, beyond
    // its 300 s.
    m_clock.advance(300s);
    EXPECT_TRUE(login(kOperatorMail, QStringLiteral("Bazaar#77"))) << refusal().toStdString();
    EXPECT_EQ(m_book->failures, 0);
}

TEST_F(OperatorSignInTest, ASuccessStartsTheCountAgain)
{
    setUpOperator(QStringLiteral("Bazaar#77"));
    // Two failures stay below the third, which would start a lock and refuse the right password
    // that follows.
    EXPECT_FALSE(login(kOperatorMail, "wrong-1"));
    EXPECT_FALSE(login(kOperatorMail, "wrong-2"));
    EXPECT_TRUE(login(QStringLiteral("  SUPER admin "), QStringLiteral("Bazaar#77"))) << "the name in any case";
    // Blanks around the name and the password are dropped as well, while the password's own
    // letters are typed exactly.
    EXPECT_TRUE(login(QStringLiteral("OPS@Shop.Example"), QStringLiteral(" Bazaar#77 "))) << "the e-mail in any case";
    EXPECT_FALSE(login(kOperatorMail, "wrong-3"));
    // Without the reset this would be the third failure and would read "Too many failed attempts
    // (3)" with a wait.
    EXPECT_EQ(refusal(), "Invalid admin credentials (1/5).");
}

TEST_F(OperatorSignInTest, OnlyTheSealedHashedIdentityCounts)
{
    // A genuine hash of "forged99", so the first two documents would let that password in if their
    // storage place were read. The refusal then speaks about the place and not about a malformed
    // hash.
    const QString forgedHash = QuarnMtdShield::hashPinMemoryHard(QStringLiteral("forged99"));
    const QJsonObject forged{{"name", "Intruder"}, {"email", "me@evil.example"}, {"passwordHash", forgedHash}};
    const QString forgedText = QString::fromUtf8(QJsonDocument(forged).toJson(QJsonDocument::Compact));

    struct Case {
        const char* name;
        std::function<void()> plant;
        QString who;
        QString password;
    };
    // The last two rows do write to the vault, but without a proper hash. Each types exactly what
    // is stored there, so a plain text comparison would accept it. mid(7) cuts off the seven
    // characters of "tv_mh1$".
    const Case cases[] = {
        {"a hand-edited preference mirror",
         [&] { context().preferences().setValue(QStringLiteral("talvoro_admin_credentials"), forgedText); },
         QStringLiteral("me@evil.example"), QStringLiteral("forged99")},
        {"the old secure-store copy",
         [&] { ASSERT_TRUE(test::run(context().secureStore().write(QStringLiteral("talvoro_admin_credentials"), forgedText)).ok()); },
         QStringLiteral("me@evil.example"), QStringLiteral("forged99")},
        {"a plain text where the hash belongs",
         [&] { storeDocument({{"email", kOperatorMail}, {"passwordHash", "letmein99"}}); }, kOperatorMail,
         QStringLiteral("letmein99")},
        {"a hash without its prefix",
         [&] { storeDocument({{"email", kOperatorMail}, {"passwordHash", forgedHash.mid(7)}}); }, kOperatorMail,
         forgedHash.mid(7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        *m_book = OperatorCountBook{};
        EXPECT_FALSE(login(c.who, c.password));
        EXPECT_EQ(refusal(), "Invalid admin credentials (1/5).");
        // Clears the device's gate just as the new book clears the backend's count. Otherwise
        // failures would add up from row to row, and only the first could expect 1/5.
        test::run(context().service<QuarnDefenseController>().recordSuccess("admin_login"));
    }
}

TEST_F(OperatorSignInTest, ALegacyPlainPasswordIsHashedOnceAndReplaced)
{
    storeDocument({{"name", "Asad"}, {"email", "asad@shop.example"}, {"password", "oldpass1"}});
    // Reading is what converts the document: this call hashes the clear password and writes the
    // result back, which is why the vault is looked at only afterwards.
    const AdminCredentials read = test::run(AdminAuthService::getCredentials());
    EXPECT_TRUE(read.passwordHash.startsWith("tv_mh1$"));
    const QJsonObject stored = storedDocument();
    EXPECT_FALSE(stored.contains("password")) << "the clear text is gone from the vault";
    // The hash handed out and the one stored must be the same, so the conversion happens once and
    // later readings find a finished hash.
    EXPECT_EQ(stored.value("passwordHash").toString(), read.passwordHash);

    EXPECT_TRUE(login(QStringLiteral("asad"), QStringLiteral("oldpass1"))) << refusal().toStdString();
    EXPECT_FALSE(AdminAuthService::newPasswordRequired());

    // The initial password kept in the clear by an older version stays the initial one.
    storeDocument({{"email", kOperatorMail}, {"password", kInitialSecret}});
    // Here the deployment's own hash is put in place, so the password is still recognised as the
    // initial one and the sign-in below asks for a new one.
    EXPECT_EQ(test::run(AdminAuthService::getCredentials()).passwordHash, m_initialHash);
    EXPECT_TRUE(login(kOperatorMail, kInitialSecret));
    EXPECT_TRUE(AdminAuthService::newPasswordRequired());
}

TEST_F(OperatorSignInTest, AChangeNeedsTheCurrentPasswordAndWritesOnlyTheVault)
{
    setUpOperator(QStringLiteral("Bazaar#77"));
    const QString mirror = QStringLiteral("{\"name\":\"as it was\"}");
    // Both older places get the same text before the change. Afterwards the preference must be
    // untouched and the secure-store copy gone, and neither may have supplied the identity.
    context().preferences().setValue(QStringLiteral("talvoro_admin_credentials"), mirror);
    ASSERT_TRUE(test::run(context().secureStore().write(QStringLiteral("talvoro_admin_credentials"), mirror)).ok());
    const QJsonObject before = storedDocument();

    AdminNotifier& store = adminProvider(context().scope());
    // Tries a missing password, a blank one and one that differs in its last character. The whole
    // stored document is compared each time, so a partial write would show too.
    for (const QString wrong : {QString(), QStringLiteral("   "), QStringLiteral("Bazaar#78")}) {
        SCOPED_TRACE(wrong.toStdString());
        EXPECT_FALSE(test::run(store.updateAdminCredentials(wrong, "new@shop.example", "New Name", "Another#1")));
        EXPECT_FALSE(AdminAuthService::lastUpdateError()) << "a wrong password is no storage failure";
        EXPECT_EQ(storedDocument(), before);
    }

    // Giving the current password again as the new one is allowed here. The name and e-mail are
    // stored without the blanks around them.
    ASSERT_TRUE(test::run(store.updateAdminCredentials("Bazaar#77", "  desk@shop.example ", "  Desk Lead ", "Bazaar#77")));
    const QJsonObject after = storedDocument();
    EXPECT_EQ(after.value("name").toString(), "Desk Lead");
    EXPECT_EQ(after.value("email").toString(), "desk@shop.example");
    ASSERT_TRUE(store.state().adminCredentials);
    EXPECT_EQ(store.state().adminCredentials->name, "Desk Lead") << "the store reloaded the identity";
    EXPECT_EQ(context().preferences().getString("talvoro_admin_credentials").value_or(QString()), mirror)
        << "the mirror is neither read nor written";
    EXPECT_FALSE(test::run(context().secureStore().read(QStringLiteral("talvoro_admin_credentials"))).value)
        << "the old secure-store copy is removed";

    // Empty new password: the hash stays, only the name changes.
    ASSERT_TRUE(test::run(AdminAuthService::updateCredentials("Bazaar#77", "", "Desk Two", "")));
    EXPECT_EQ(storedDocument().value("passwordHash"), after.value("passwordHash"));
    EXPECT_EQ(storedDocument().value("name").toString(), "Desk Two");
    EXPECT_EQ(storedDocument().value("email").toString(), "desk@shop.example");
    EXPECT_TRUE(login(QStringLiteral("desk two"), QStringLiteral("Bazaar#77")));
}

TEST(OperatorCredentialsRecordTest, DocumentsOfEveryAgeAreRead)
{
    // Runs without the fixture, so it brings its own clock and settings. The clock stands still,
    // which lets a missing or unreadable date be compared with clock.now() exactly.
    test::FakeClock clock;
    const QString initial = QuarnMtdShield::hashPinMemoryHard(kInitialSecret);
    qputenv("TALVORO_OPERATOR_EMAIL", kOperatorMail.toUtf8());
    qputenv("TALVORO_OPERATOR_INITIAL_HASH", initial.toUtf8());
    struct Case {
        const char* name;
        QJsonObject json;
        std::function<void(const AdminCredentials&)> check;
    };
    // "tv_mh1$ab$cd" matches no password on purpose: a hash with the right prefix is taken over as
    // it stands, even beside a legacy password. Only a document without a hash has its password
    // hashed.
    const Case cases[] = {
        {"nothing: the deployment's identity", {},
         [&](const AdminCredentials& c) {
             EXPECT_EQ(c.name, "Super Admin");
             EXPECT_EQ(c.email, kOperatorMail);
             EXPECT_EQ(c.passwordHash, initial);
             EXPECT_EQ(c.lastUpdated, clock.now());
         }},
        {"a full document", {{"name", "Asad"}, {"email", "a@b.pk"}, {"passwordHash", "tv_mh1$ab$cd"}, {"lastUpdated", "2026-02-01T08:30:00.000Z"}},
         [](const AdminCredentials& c) {
             EXPECT_EQ(c.name, "Asad");
             EXPECT_EQ(c.passwordHash, "tv_mh1$ab$cd");
             EXPECT_EQ(c.lastUpdated, QDateTime(QDate(2026, 2, 1), QTime(8, 30), Qt::UTC));
         }},
        {"an unreadable date is now", {{"lastUpdated", "yesterday"}},
         [&](const AdminCredentials& c) { EXPECT_EQ(c.lastUpdated, clock.now()); }},
        {"a legacy password is hashed", {{"password", "oldpass1"}},
         [](const AdminCredentials& c) { EXPECT_TRUE(QuarnMtdShield::verifyHardenedOnly("oldpass1", c.passwordHash)); }},
        {"the hash wins over a legacy password", {{"password", "oldpass1"}, {"passwordHash", "tv_mh1$ab$cd"}},
         [](const AdminCredentials& c) { EXPECT_EQ(c.passwordHash, "tv_mh1$ab$cd"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AdminCredentials read = AdminCredentials::fromJson(c.json);
        c.check(read);
        // The record is written with its hash and date, so the second reading takes both from the
        // document and neither hashes again nor falls back to the clock.
        EXPECT_EQ(AdminCredentials::fromJson(read.toJson()), read) << "what is written reads back the same";
    }
    // The loop uses only EXPECT checks, so a failed row does not end the test before the settings
    // are removed.
    qunsetenv("TALVORO_OPERATOR_EMAIL");
    qunsetenv("TALVORO_OPERATOR_INITIAL_HASH");
}

} // namespace
} // namespace tv
