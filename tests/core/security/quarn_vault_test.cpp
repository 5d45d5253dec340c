// The credential vault: envelopes, the device binding secret and the stored credentials.
#include "core/security/quarn_mtd_shield.h"
#include "core/security/quarn_sha256.h"
#include "core/services/preferences.h"
#include "core/utils/notice_log.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <algorithm>
#include <functional>

namespace tv {
namespace {

// The context is bound into an envelope when it is sealed and must be given again to open it. It
// is made of cred: and the name of the credential.
const QString kContext = QStringLiteral("cred:auth_password");
const QString kBindingKey = QStringLiteral("quarn_device_binding_secret_v1");

// A fixed 32-byte secret, the size the vault creates. Another fill character plays the part of
// another device.
QByteArray bindingSecret(char fill = 'k')
{
    return QByteArray(32, fill);
}

// The position of a character in this text is its value as a Base64 digit, which flipLowBit relies
// on.
QString urlBase64Alphabet()
{
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
}

// The same field with the lowest bit of one Base64 digit flipped.
QString flipLowBit(const QString& field, int pos)
{
    QString out = field;
    const QString alphabet = urlBase64Alphabet();
    // Flipping the lowest bit swaps neighbours: A with value 0 becomes B with value 1, and the
    // underscore at 63 becomes the hyphen at 62. The position must hold a digit; for padding the
    // search gives -1 and the index would be invalid.
    out[pos] = alphabet[alphabet.indexOf(field[pos]) ^ 1];
    return out;
}

// Changes one field and leaves the others as they were. The indexes are 0 for the version, 1 for
// the epoch, 2 for the nonce, 3 for the ciphertext and 4 for the tag.
QString withField(const QString& envelope, int index, const std::function<QString(const QString&)>& change)
{
    QStringList fields = envelope.split('$');
    fields[index] = change(fields[index]);
    return fields.join('$');
}

TEST(SecurityVault, SealAndOpen)
{
    // Mixes quotes and blanks with letters outside ASCII, so a loss in the conversion to bytes and
    // back would show.
    const QString secret = QString::fromUtf8("p@ss 'word' \u067e\u0627\u0633\u0648\u0631\u0688");
    const QString a = QuarnMtdShield::sealEnvelope(secret, kContext, bindingSecret());
    const QString b = QuarnMtdShield::sealEnvelope(secret, kContext, bindingSecret());
    EXPECT_NE(a, b) << "a fresh nonce every time";
    EXPECT_EQ(QuarnMtdShield::openEnvelope(a, kContext, bindingSecret()), secret);
    EXPECT_EQ(QuarnMtdShield::openEnvelope(b, kContext, bindingSecret()), secret);
    // Neither another context nor another binding secret may open the envelope, and both end in an
    // empty optional instead of garbled text.
    EXPECT_EQ(QuarnMtdShield::openEnvelope(a, "cred:admin_credentials_v2", bindingSecret()), std::nullopt);
    EXPECT_EQ(QuarnMtdShield::openEnvelope(a, kContext, bindingSecret('j')), std::nullopt);
    // An empty secret opens as empty text, which must stay distinct from the empty optional of a
    // failed opening.
    EXPECT_EQ(QuarnMtdShield::openEnvelope(QuarnMtdShield::sealEnvelope("", kContext, bindingSecret()), kContext,
                                           bindingSecret()),
              QString(""));
}

TEST(SecurityVault, EnvelopeLayout)
{
    // Holds the time still, so the minute can't change between sealing and the currentEpoch call
    // that the field is compared with.
    test::FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0, 30), Qt::UTC));
    // The lengths 1, 2, 3 and 11 leave the remainders 1, 2, 0 and 2 when divided by three, which
    // gives two, one, no and one padding characters.
    for (const char* secret : {"a", "ab", "abc", "Khalid-2026"}) {
        const QStringList f = QuarnMtdShield::sealEnvelope(secret, kContext, bindingSecret()).split('$');
        ASSERT_EQ(f.size(), 5) << secret;
        const int n = int(qstrlen(secret));
        EXPECT_EQ(f[0], "qmtd1");
        EXPECT_EQ(f[1], QString::number(QuarnMtdShield::currentEpoch()));
        EXPECT_EQ(f[2].size(), 32) << "24 nonce bytes";
        // The ciphertext is as long as the secret, and Base64 turns each started group of three
        // bytes into four characters: 11 bytes give 4 groups and 16 characters.
        EXPECT_EQ(f[3].size(), 4 * ((n + 2) / 3)) << secret;
        EXPECT_EQ(f[3].count('='), (3 - n % 3) % 3) << secret;
        EXPECT_EQ(f[4], f[4].toLower());
        EXPECT_EQ(f[4].size(), 32) << "the cipher's 16-byte tag";
    }
}

TEST(SecurityVault, EpochFollowsTheClock)
{
    // The epoch counts whole minutes since 1970 and rounds down: 59.999 seconds is still 0, and
    // 12:00:59 belongs to the same minute as 12:00:00.
    const struct {
        QDateTime at;
        qint64 epoch;
    } cases[] = {
        {QDateTime(QDate(1970, 1, 1), QTime(0, 0, 59, 999), Qt::UTC), 0},
        {QDateTime(QDate(1970, 1, 1), QTime(0, 1), Qt::UTC), 1},
        {QDateTime(QDate(2026, 3, 1), QTime(12, 0, 59), Qt::UTC), 29539440},
        {QDateTime(QDate(2026, 3, 1), QTime(12, 1, 0), Qt::UTC), 29539441},
    };
    for (const auto& c : cases) {
        test::FakeClock clock(c.at);
        EXPECT_EQ(QuarnMtdShield::currentEpoch(), c.epoch) << qPrintable(c.at.toString(Qt::ISODateWithMs));
    }
}

TEST(SecurityVault, DamagedEnvelopesDoNotOpen)
{
    // Four bytes: the ciphertext's last Base64 digit carries bits that decoding ignores.
    const QString good = QuarnMtdShield::sealEnvelope("Ali!", kContext, bindingSecret());
    // Shows that the undamaged envelope opens, so the refusals below can only come from the
    // damage.
    ASSERT_EQ(QuarnMtdShield::openEnvelope(good, kContext, bindingSecret()), "Ali!");
    const QString cipher = good.section('$', 3, 3);
    // Four bytes fill six digits and two padding characters. The sixth digit, at position 5, has
    // only two bits in use, and the case for unused bits needs exactly that.
    ASSERT_EQ(cipher.size(), 8);

    // Several rows keep the meaning and change only the spelling: an epoch with a leading zero, a
    // ciphertext without padding, a tag in upper case. They must fail as well, so that one
    // envelope has one valid text. The tag row appends an x when the tag has no letters, since
    // upper case would then change nothing.
    const struct {
        const char* name;
        QString envelope;
    } cases[] = {
        {"version", QString(good).replace(0, 5, "qmtd2")},
        {"version case", QString(good).replace(0, 5, "QMTD1")},
        {"epoch + 1", withField(good, 1, [](const QString& e) { return QString::number(e.toLongLong() + 1); })},
        {"epoch padded", withField(good, 1, [](const QString& e) { return "0" + e; })},
        {"epoch signed", withField(good, 1, [](const QString& e) { return "+" + e; })},
        {"epoch text", withField(good, 1, [](const QString&) { return QString("now"); })},
        {"nonce", withField(good, 2, [](const QString& n) { return flipLowBit(n, 0); })},
        {"nonce of 23 bytes", withField(good, 2, [](const QString& n) {
             return QString::fromLatin1(QByteArray::fromBase64(n.toLatin1(), QByteArray::Base64UrlEncoding)
                                            .left(23)
                                            .toBase64(QByteArray::Base64UrlEncoding));
         })},
        {"ciphertext", withField(good, 3, [](const QString& c) { return flipLowBit(c, 0); })},
        {"ciphertext unused bits", withField(good, 3, [](const QString& c) { return flipLowBit(c, 5); })},
        {"ciphertext unpadded", withField(good, 3, [](const QString& c) { return c.left(6); })},
        {"tag", withField(good, 4, [](const QString& t) { return QString(t).replace(0, 1, t[0] == 'a' ? "b" : "a"); })},
        {"tag upper case", withField(good, 4, [](const QString& t) { return t.toUpper() == t ? t + "x" : t.toUpper(); })},
        {"tag short", withField(good, 4, [](const QString& t) { return t.left(30); })},
        {"truncated", good.left(good.size() - 1)},
        {"truncated to four fields", good.section('$', 0, 3)},
        {"extra field", good + "$"},
        {"empty", ""},
        {"only the tag", "qmtd1$"},
        {"empty fields", "qmtd1$$$$"},
        {"garbage", "qmtd1$12$%%%$***$zz"},
        {"plain password", "Ali!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuarnMtdShield::openEnvelope(c.envelope, kContext, bindingSecret()), std::nullopt) << c.name;
    // A missing binding secret must count as a failure and not as an empty key.
    EXPECT_EQ(QuarnMtdShield::openEnvelope(good, kContext, QByteArray()), std::nullopt) << "no binding secret";
}

TEST(SecurityVault, StrongAuthSecrets)
{
    const QString a = QuarnMtdShield::generateStrongAuthSecret();
    const QString b = QuarnMtdShield::generateStrongAuthSecret();
    EXPECT_NE(a, b);
    // A length that is a multiple of four fits Base64 text that needs no padding, in line with the
    // check below.
    EXPECT_EQ(a.size(), 48);
    EXPECT_FALSE(a.contains('='));
    // Every one of the four character classes below has to occur, whatever the random draw gives.
    const auto has = [&a](auto pred) { return std::any_of(a.begin(), a.end(), pred); };
    EXPECT_TRUE(has([](QChar c) { return c.isUpper(); }));
    EXPECT_TRUE(has([](QChar c) { return c.isLower(); }));
    EXPECT_TRUE(has([](QChar c) { return c.isDigit(); }));
    EXPECT_TRUE(has([](QChar c) { return !c.isLetterOrNumber(); }));
}

class SecurityVaultStore : public test::AppTest {
protected:
    // Fails the test when there is no secret but still returns a value: an ASSERT can't be used in
    // a function that returns something.
    QByteArray ensureSecret()
    {
        const auto s = test::run(QuarnMtdShield::ensureDeviceBindingSecret());
        EXPECT_TRUE(s.has_value());
        return s.value_or(QByteArray());
    }
    test::FakeSecureStorage& store() { return test::fakeSecureStorage(); }
};

TEST_F(SecurityVaultStore, BindingSecretIsCreatedOnceAndKeptInTheSecureStoreOnly)
{
    QByteArray first = ensureSecret();
    ASSERT_EQ(first.size(), 32);
    const QString stored = store().values.value(kBindingKey);
    // The store holds the secret as 64 hex digits, not as raw bytes.
    EXPECT_EQ(stored, QuarnSha256::toHex(first));

    first[0] = char(first[0] ^ 0xff); // the caller's copy is its own
    // Were the returned array tied to a kept copy, the flipped byte above would appear here. The
    // next call after the restart then has to come from the store.
    EXPECT_EQ(QuarnSha256::toHex(ensureSecret()), stored);
    restartApp();
    EXPECT_EQ(QuarnSha256::toHex(ensureSecret()), stored);

    // Goes through all preferences, so a copy under an unexpected key would also be found.
    for (const QString& key : context().preferences().keys())
        EXPECT_NE(context().preferences().value(key).toString(), stored) << qPrintable(key);
    EXPECT_FALSE(context().preferences().contains("tv_q_dev_bind_v1"));
}

TEST_F(SecurityVaultStore, UnusableStoredSecretIsReplaced)
{
    // 32 bytes need 64 hex digits, so this value is one short. It has to be replaced by a full
    // secret, and the new one must be stored, or the next start would create yet another.
    const QString short63 = QString(63, 'a');
    store().values.insert(kBindingKey, short63);
    const QByteArray secret = ensureSecret();
    EXPECT_EQ(secret.size(), 32);
    EXPECT_NE(store().values.value(kBindingKey), short63);
    EXPECT_EQ(store().values.value(kBindingKey), QuarnSha256::toHex(secret));
}

TEST_F(SecurityVaultStore, OlderPreferenceCopyMovesIntoTheSecureStore)
{
    const QByteArray old = bindingSecret('o');
    // Sealed with the old secret before the move, so reading it at the end proves that the value
    // was kept and not created anew.
    const QString sealedThere = QuarnMtdShield::sealEnvelope("Khalid#1", kContext, old);
    context().preferences().setValue("tv_q_dev_bind_v1", QuarnSha256::toHex(old));
    store().values.insert("quarn_vault_creds_v1:auth_password", sealedThere);

    EXPECT_EQ(ensureSecret(), old);
    EXPECT_EQ(store().values.value(kBindingKey), QuarnSha256::toHex(old));
    // The preference goes once the store has the secret, leaving a single copy.
    EXPECT_FALSE(context().preferences().contains("tv_q_dev_bind_v1"));
    EXPECT_EQ(test::run(QuarnMtdShield::readAuthPassword()).value, "Khalid#1");
}

TEST_F(SecurityVaultStore, OverlappingFirstCallsShareOneSecret)
{
    // Holds the first call at its read of the key, so the second one starts while no secret exists
    // yet.
    store().hangingKeys.insert(kBindingKey);
    const int readsBefore = store().reads;
    auto first = QuarnMtdShield::ensureDeviceBindingSecret();
    auto second = QuarnMtdShield::ensureDeviceBindingSecret();
    // Cleared before the gate opens, so that later accesses to the key do not hang again.
    store().hangingKeys.clear();
    store().gate.release();
    const auto a = test::run(std::move(first));
    const auto b = test::run(std::move(second));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(store().values.value(kBindingKey), QuarnSha256::toHex(*a));
    // The second caller waited for the first instead of racing it to an empty store.
    EXPECT_EQ(store().reads - readsBefore, 1);
}

TEST_F(SecurityVaultStore, NoSecretWithoutASecureStore)
{
    // Without a store there is no secret, and saving or reading a password reports an error. The
    // check on the preference shows that nothing falls back to the less protected place.
    store().failAll = true;
    EXPECT_EQ(test::run(QuarnMtdShield::ensureDeviceBindingSecret()), std::nullopt);
    EXPECT_FALSE(test::run(QuarnMtdShield::saveAuthPassword("Ali#2026")).ok());
    EXPECT_FALSE(test::run(QuarnMtdShield::readAuthPassword()).ok());
    EXPECT_FALSE(context().preferences().contains("tv_q_dev_bind_v1"));

    // A store that reads but cannot keep a new secret: nothing is sealed with a throwaway one.
    store().failAll = false;
    store().failingKeys.insert(kBindingKey);
    EXPECT_EQ(test::run(QuarnMtdShield::ensureDeviceBindingSecret()), std::nullopt);
}

TEST_F(SecurityVaultStore, AuthPasswordRoundTripWithoutLeaks)
{
    const QString password = QStringLiteral("Ali&Khalid-Secret-77");
    ASSERT_TRUE(test::run(QuarnMtdShield::saveAuthPassword(password)).ok());
    const QString vault = store().values.value("quarn_vault_creds_v1:auth_password");
    EXPECT_TRUE(vault.startsWith("qmtd1$"));
    // The envelope is written under both names, so the older plain key no longer holds a readable
    // password.
    EXPECT_EQ(store().values.value("auth_password"), vault);

    restartApp();
    EXPECT_EQ(test::run(QuarnMtdShield::readAuthPassword()).value, password);
    // Looks for the password in every stored value and then in the recent notices, since a log
    // line would reveal it just as well.
    for (const QString& value : store().values)
        EXPECT_FALSE(value.contains(password));
    for (const QString& line : notice_log::recent())
        EXPECT_FALSE(line.contains(password)) << qPrintable(line);
}

TEST_F(SecurityVaultStore, AuthPasswordFallbacks)
{
    // An older installation kept the password itself under the plain key.
    store().values.insert("auth_password", "plain-old-pass");
    // Text that is not an envelope is returned as it stands, so the older installation can still
    // sign in.
    EXPECT_EQ(test::run(QuarnMtdShield::readAuthPassword()).value, "plain-old-pass");

    // Only the plain key holds an envelope.
    const QByteArray secret = ensureSecret();
    // Sealed with this device's own secret, as the reader will use that one to open it.
    store().values.insert("auth_password", QuarnMtdShield::sealEnvelope("from-plain-key", kContext, secret));
    EXPECT_EQ(test::run(QuarnMtdShield::readAuthPassword()).value, "from-plain-key");

    // Envelopes of another device (or of a binding secret since replaced) open to nothing.
    const QString foreign = QuarnMtdShield::sealEnvelope("elsewhere", kContext, bindingSecret('x'));
    store().values.insert("quarn_vault_creds_v1:auth_password", foreign);
    store().values.insert("auth_password", foreign);
    const auto r = test::run(QuarnMtdShield::readAuthPassword());
    // An envelope that won't open is reported as no password and not as an error, unlike a store
    // that can't be read. The envelope text itself must not be handed out as if it were an old
    // plain password.
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.value, std::nullopt);
}

TEST_F(SecurityVaultStore, OperatorCredentialsUseTheirOwnContext)
{
    const QString record = QStringLiteral(R"({"username":"admin","password":"x"})");
    // The call takes no name; the record ends up under admin_credentials_v2, the name the next
    // read uses.
    ASSERT_TRUE(test::run(QuarnMtdShield::saveVaultSecret(record)).ok());
    restartApp();
    EXPECT_EQ(test::run(QuarnMtdShield::readVaultSecret("admin_credentials_v2")).value, record);

    // Moved under the password's name, the envelope's context no longer fits.
    store().values.insert("quarn_vault_creds_v1:auth_password", store().values.value("quarn_vault_creds_v1:admin_credentials_v2"));
    // A stored envelope can't be passed off as another credential by copying it, because its
    // context names the credential it was sealed for. A name that was never stored gives the same
    // empty answer.
    EXPECT_EQ(test::run(QuarnMtdShield::readVaultSecret("auth_password")).value, std::nullopt);
    EXPECT_EQ(test::run(QuarnMtdShield::readVaultSecret("nothing_here")).value, std::nullopt);
}

} // namespace
} // namespace tv
