// The hash primitives and the PIN verifier. The "tv_mh1" vectors were computed by a separate
// implementation of the verifier; verifiers travel between devices, so they must match bit for bit.
#include "core/security/quarn_mtd_shield.h"
#include "core/security/quarn_sha256.h"
#include "support/test_app.h"

namespace tv {
namespace {

// Turns the readable salts into the raw bytes that the hash function takes. QByteArray::fromHex
// skips characters that are not hex digits, so a typing error in a salt shows up only as a wrong
// verifier.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Both inputs are widely published test values for SHA-256 and HMAC-SHA-256, so they check the
// code against the standards and not against itself.
TEST(SecurityDigest, KnownAnswers)
{
    EXPECT_EQ(QuarnSha256::toHex(QuarnSha256::digest("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(QuarnSha256::toHex(QuarnSha256::hmac("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(SecurityDigest, LongHmacKeyIsReplacedByItsDigest)
{
    QByteArray key;
    // 100 bytes are more than the 64-byte block of SHA-256, and only such a key takes the branch
    // where HMAC hashes the key first.
    for (int i = 0; i < 100; ++i)
        key.append(char(i));
    const QByteArray mac = QuarnSha256::hmac(key, "Talvoro");
    // Compares the long key with its digest used as the key. The fixed value below is needed as
    // well, because a fault shared by both sides would go unnoticed here.
    EXPECT_EQ(mac, QuarnSha256::hmac(QuarnSha256::digest(key), "Talvoro"));
    EXPECT_EQ(QuarnSha256::toHex(mac), "23235d24ba36306dda4bc462d6e93793cf68b1ab26fccaf1892b1ec783a917b7");
}

TEST(SecurityDigest, ConstantTimeEquality)
{
    // The comparison works on UTF-8 bytes, so neither the number of characters nor the look of a
    // letter counts. Texts of different length are unequal even when one begins with the other.
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"", "", true},
        {"tv_mh1$ab", "tv_mh1$ab", true},
        {"tv_mh1$ab", "tv_mh1$ac", false},
        {"abc", "abcd", false},
        {"\u00e9", "e", false},        // one character each, but two UTF-8 bytes against one
        {"\u00e9", "e\u0301", false},  // the same letter composed and decomposed: different bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuarnSha256::constantTimeEqualsString(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.equal)
            << c.a << " / " << c.b;
}

// The PIN is UTF-8 and the salt hex. The verifier holds the marker tv_mh1, the salt in hex and the
// hash in hex, separated by dollar signs.
struct PinVector {
    const char* pin;
    const char* salt;
    const char* verifier;
};

// These texts are a fixed format: changing any of them, or the code so that they no longer match,
// makes PINs stored earlier unusable.
const PinVector kVectors[] = {
    {"1234", "000102030405060708090a0b0c0d0e0f",
     "tv_mh1$000102030405060708090a0b0c0d0e0f$4490f33632582297316610d8c6fbbce90ece2b40884a5c80c2795701322cfb8c"},
    {"0000", "ffffffffffffffffffffffffffffffff",
     "tv_mh1$ffffffffffffffffffffffffffffffff$4e28b8e7ccf0ed352f45a6540448b37fe7e51e9beacbf5ee653ff25b23e2bac5"},
    // Blanks around the PIN are not part of it.
    {" \t9876  ", "a1b2c3d4e5f60718293a4b5c6d7e8f90",
     "tv_mh1$a1b2c3d4e5f60718293a4b5c6d7e8f90$43f7958cab34ed7b9eea92f33a0f8cf23b3afd7a76cb6ad16fd19ceff46f8d50"},
    {"9876", "a1b2c3d4e5f60718293a4b5c6d7e8f90",
     "tv_mh1$a1b2c3d4e5f60718293a4b5c6d7e8f90$43f7958cab34ed7b9eea92f33a0f8cf23b3afd7a76cb6ad16fd19ceff46f8d50"},
    // Extended Arabic-Indic digits, as an Urdu keyboard types them: hashed as UTF-8.
    {"\u06f1\u06f2\u06f3\u06f4", "5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a",
     "tv_mh1$5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a$04ee35a149edb929126b86e9265b4a3996fb672c97d53af6866341347bedd139"},
    {"", "0f1e2d3c4b5a69788796a5b4c3d2e1f0",
     "tv_mh1$0f1e2d3c4b5a69788796a5b4c3d2e1f0$3558b4ded2ae1a5902415f1f8e5e2c1275611b7753b66aadc95847210b8948e8"},
    // The operator console keeps its password in the same format.
    {"Shop#Admin 2026", "deadbeefcafebabe0011223344556677",
     "tv_mh1$deadbeefcafebabe0011223344556677$ab0f03e6f730b99cd974004a8b69938230648d686ed5ec0c55c639a3d705cbf7"},
    // A salt of another length still verifies: the salt field is read, not assumed.
    {"4321", "0102030405060708",
     "tv_mh1$0102030405060708$14acc9f5f2b5285ac945aa821cb788955bddefc0ba552a0eb3c5a73574f55ff3"},
};

TEST(SecurityPinHash, ReferenceVectors)
{
    for (const PinVector& v : kVectors) {
        const QString pin = QString::fromUtf8(v.pin);
        // Checks both directions: hashing with the given salt must reproduce the text exactly, and
        // verifying must find the salt in that text by itself.
        EXPECT_EQ(QuarnMtdShield::hashPinMemoryHard(pin, hex(v.salt)), v.verifier) << v.pin;
        EXPECT_TRUE(QuarnMtdShield::verifyPinMemoryHard(pin, v.verifier)) << v.pin;
    }
    // Adds up as 7 characters for the marker with its dollar sign, 32 for a 16-byte salt, 1
    // separator and 64 for the hash. The last vector, with its 8-byte salt, is 88 long.
    EXPECT_EQ(QString(kVectors[0].verifier).size(), 104);
}

TEST(SecurityPinHash, FreshSaltsEachTime)
{
    // Without a salt argument the function picks a new one, so the same PIN never gives a text
    // that could be compared directly; only verification can tell that two of them belong
    // together.
    const QString a = QuarnMtdShield::hashPinMemoryHard("2580");
    const QString b = QuarnMtdShield::hashPinMemoryHard(" 2580 ");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.size(), 104);
    EXPECT_TRUE(a.startsWith("tv_mh1$"));
    // Each verifier is tried with the PIN typed differently from how it was hashed, which works
    // because blanks are trimmed both when hashing and when verifying.
    EXPECT_TRUE(QuarnMtdShield::verifyPinMemoryHard("2580", b));
    EXPECT_TRUE(QuarnMtdShield::verifyPinMemoryHard(" 2580\t", a));
    EXPECT_FALSE(QuarnMtdShield::verifyPinMemoryHard("2581", a));
}

TEST(SecurityPinHash, MalformedVerifiersNeverMatch)
{
    const QString good = kVectors[0].verifier;
    // Cuts off the 7 characters of the marker and keeps the salt and hash, so the cases can
    // rebuild the verifier with one part damaged.
    const QString saltAndHash = good.mid(7);
    // The cases cover a missing field, an extra field, an empty salt and a hash one digit short.
    // The upper-case row is refused although it decodes to the same bytes, so a verifier has
    // exactly one accepted spelling.
    const QString cases[] = {
        "",
        "   ",
        "tv_mh1$00",
        "tv_mh1$" + saltAndHash + "$00",
        "tv_mh1$$" + saltAndHash.section('$', 1),
        "tv_mh1$" + saltAndHash.mid(1),                        // salt of odd length
        "tv_mh1$zz" + saltAndHash.mid(2),                      // salt that is not hex
        "tv_mh1$" + saltAndHash.toUpper(),                     // same bytes, upper-case digits
        good.left(good.size() - 1),
    };
    // 1234 is the right PIN for the undamaged verifier, so every refusal here comes from the
    // format alone.
    for (const QString& stored : cases)
        EXPECT_FALSE(QuarnMtdShield::verifyPinMemoryHard("1234", stored)) << qPrintable(stored);
}

TEST(SecurityPinHash, LegacyPlainPins)
{
    // A stored value without the marker is compared as the PIN itself, with blanks trimmed on both
    // sides. An empty entry does not match a stored PIN.
    const struct {
        const char* pin;
        const char* stored;
        bool matched;
    } cases[] = {
        {"1234", "1234", true},
        {" 1234", "1234 ", true},
        {"1234", "12345", false},
        {"", "1234", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuarnMtdShield::verifyPinMemoryHard(c.pin, c.stored), c.matched) << c.pin << " / " << c.stored;
    // The marker decides which way a stored value is read, and so whether it still has to be
    // replaced by a hash.
    EXPECT_FALSE(QuarnMtdShield::isHardenedHash("1234"));
    EXPECT_FALSE(QuarnMtdShield::isHardenedHash(QString()));
    EXPECT_TRUE(QuarnMtdShield::isHardenedHash(kVectors[1].verifier));
}

using SecurityPinStore = test::AppTest;

TEST_F(SecurityPinStore, SaveReplacesThePlainPin)
{
    auto& store = test::fakeSecureStorage();
    // Stands for an installation that still keeps its PIN in plain form.
    store.values.insert("user_pin", "1234");

    const auto saved = test::run(QuarnMtdShield::saveHashedPin("1234"));
    // Has to stop the test on failure, because the lines below dereference the saved value.
    ASSERT_TRUE(saved.ok()) << qPrintable(saved.error);
    EXPECT_EQ(store.values.value("user_pin_hash"), *saved.value);
    EXPECT_TRUE(QuarnMtdShield::verifyPinMemoryHard("1234", *saved.value));
    // The plain copy must go once the hash is stored; otherwise the PIN would stay readable next
    // to its own hash.
    EXPECT_FALSE(store.values.contains("user_pin"));
    EXPECT_EQ(store.values.value("pin_enabled"), "true");
}

TEST_F(SecurityPinStore, SaveFailureReachesTheCaller)
{
    // Only the write of the hash fails. The flag must then stay unset, or the PIN would be
    // switched on without a hash to check it against.
    test::fakeSecureStorage().failingKeys.insert("user_pin_hash");
    const auto saved = test::run(QuarnMtdShield::saveHashedPin("1234"));
    EXPECT_FALSE(saved.ok());
    EXPECT_FALSE(test::fakeSecureStorage().values.contains("pin_enabled"));
}

TEST_F(SecurityPinStore, VerifierLookupOrder)
{
    const QString hash1234 = kVectors[0].verifier;
    // The order is stored hash, then plain PIN, then the value from the profile, and the first one
    // present decides. needsUpgrade describes the form of that value and not the outcome: the row
    // where the profile refuses still has it set, because 1357 is plain.
    const struct {
        const char* name;
        QString hash, plain, profile, typed;
        bool matched, needsUpgrade;
        std::optional<QString> verifier;
    } cases[] = {
        // The stored hash decides alone, even when the older forms would match.
        {"hash refuses", hash1234, "9999", "9999", "9999", false, false, hash1234},
        {"hash accepts", hash1234, "9999", "9999", "1234", true, false, hash1234},
        {"plain pin", {}, "2468", "1111", "2468", true, true, QString("2468")},
        {"profile plain", {}, {}, "1357", "1357", true, true, QString("1357")},
        {"profile hash", {}, {}, hash1234, "1234", true, false, hash1234},
        {"profile refuses", {}, {}, "1357", "1358", false, true, QString("1357")},
        {"nothing stored", {}, {}, {}, "1234", false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        auto& store = test::fakeSecureStorage();
        // All rows share one store, so what the previous row inserted has to go first.
        store.values.clear();
        // An empty column means that the entry does not exist, which is different from an entry
        // holding empty text.
        if (!c.hash.isEmpty())
            store.values.insert("user_pin_hash", c.hash);
        if (!c.plain.isEmpty())
            store.values.insert("user_pin", c.plain);

        const auto r = test::run(QuarnMtdShield::verifyStoredPin(c.typed, c.profile));
        // A wrong PIN is still a successful call; only a store that can't be read makes the result
        // fail.
        ASSERT_TRUE(r.ok()) << c.name;
        EXPECT_EQ(r.value->matched, c.matched) << c.name;
        EXPECT_EQ(r.value->needsUpgrade, c.needsUpgrade) << c.name;
        EXPECT_EQ(r.value->verifier, c.verifier) << c.name;
    }
}

TEST_F(SecurityPinStore, UnreadableStoreIsAnErrorNotARefusal)
{
    // The profile would match here. The lookup must still stop at the unreadable entry, because
    // moving on could accept a PIN that the stored one overrides.
    test::fakeSecureStorage().failingKeys.insert("user_pin");
    const auto r = test::run(QuarnMtdShield::verifyStoredPin("1234", "1234"));
    EXPECT_FALSE(r.ok());
}

} // namespace
} // namespace tv
