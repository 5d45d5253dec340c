/*
 * Turns PINs into salted verifiers and keeps credentials encrypted in the secure store. A verifier
 * carries its own salt, so a check recomputes the whole text from the entered PIN and compares.
 * Credentials are sealed into text envelopes under a key derived from a per-device binding secret,
 * which is loaded or created once and then cached; saving and reading both obtain that secret
 * first. An envelope opens only with the same binding secret and the same credential name it was
 * sealed with. Reads keep a failing store apart from a missing or unopenable entry, and older
 * plain-text PINs and passwords are still understood.
 */
#include "quarn_mtd_shield.h"

#include "core/app_context.h"
#include "core/security/quarn_sha256.h"
#include "core/services/preferences.h"
#include "core/services/secure_store.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>
#include <QtCore/QtEndian>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <array>
#include <bit>
#include <memory>
#include <vector>

namespace tv {

namespace {

// Marks a text as a verifier. Stored verifiers carry it, so with another value here they would be
// taken for plain PINs and stop matching.
const QString kPinPrefix = QStringLiteral("tv_mh1$");
constexpr int kSaltBytes = 16;
// 1024 words of 4 bytes, a 4 KiB table. The size is not written into the verifier, so changing it,
// or any other step of the hash, invalidates the stored ones.
constexpr quint32 kTableWords = 1024;
constexpr quint32 kGoldenRatio = 0x9E3779B9u;

const QString kEnvelopeTag = QStringLiteral("qmtd1");
// Has to stay the tag plus "$": sealing writes the tag and the separator, while opening and the
// old-password test look for this prefix.
const QString kEnvelopePrefix = QStringLiteral("qmtd1$");
constexpr int kNonceBytes = 24;
// Key, nonce and tag sizes are the ones ChaCha20-Poly1305 works with; key and nonce together make
// the 44 bytes derived for each envelope.
constexpr int kCipherKeyBytes = 32;
constexpr int kCipherNonceBytes = 12;
constexpr int kCipherTagBytes = 16;
constexpr int kBindingBytes = 32;

const QString kVaultPrefix = QStringLiteral("quarn_vault_creds_v1:");
const QString kAuthPasswordName = QStringLiteral("auth_password");
const QString kAdminCredentialsName = QStringLiteral("admin_credentials_v2");
const QString kBindingKey = QStringLiteral("quarn_device_binding_secret_v1");
const QString kLegacyBindingPreference = QStringLiteral("tv_q_dev_bind_v1");
const QString kNoBindingSecret = QStringLiteral("device binding secret is not available");

// Every generated account password carries all four character classes whatever the random part holds.
const QString kStrongSecretPrefix = QStringLiteral("Tq#");
const QString kStrongSecretSuffix = QStringLiteral("7!");


// Upper or lower case; none for empty text, an odd length or any other character.
std::optional<QByteArray> hexToBytes(const QString& text)
{
    // QByteArray::fromHex skips characters that are not hex digits, so the text has to be checked
    // before it is converted. A missing store value arrives here as empty text and gives none.
    static const QRegularExpression hexPairs(QRegularExpression::anchoredPattern(QStringLiteral("(?:[0-9a-fA-F]{2})+")));
    const QString t = text.trimmed();
    if (!hexPairs.match(t).hasMatch())
        return std::nullopt;
    return QByteArray::fromHex(t.toLatin1());
}

// Only the one text that encodes the bytes is accepted, so no envelope field can be altered
// (padding, the unused low bits of the last digit) and still open.
std::optional<QByteArray> decodeUrlBase64(const QString& text)
{
    const QByteArray ascii = text.toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(
        ascii, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.toBase64(QByteArray::Base64UrlEncoding) != ascii)
        return std::nullopt;
    return decoded.decoded;
}

// Padding is kept, as the decoder compares against this exact form. The alphabet has no "$", so an
// encoded field cannot break the split of an envelope.
QByteArray encodeUrlBase64(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding);
}

// The non-const data() first detaches an array that shares its bytes, so wiping a copy of the
// cached binding secret leaves the cache intact. Writing through constData() would clear the cache
// too.
void wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
}

// The authenticated prefix of an envelope: binds the format, the epoch and the context.
QByteArray envelopeHeader(qint64 epoch, const QString& context)
{
    // For example "qmtd1|29000000|cred:auth_password|". Sealing and opening must build the same
    // bytes, as they go into both the key derivation and the authenticated data.
    return (kEnvelopeTag + '|' + QString::number(epoch) + '|' + context + '|').toUtf8();
}

// One key and cipher nonce per envelope: HKDF-SHA256 of the binding secret, salted with the
// envelope's random nonce and bound to its header. A fresh salt each time means the cipher's
// 12-byte nonce can never repeat under one key.
struct EnvelopeKey {
    // The first 32 bytes are the key and the last 12 the nonce. The destructor clears them on each
    // way out of the functions that hold one.
    std::array<unsigned char, kCipherKeyBytes + kCipherNonceBytes> bytes{};
    const unsigned char* key() const { return bytes.data(); }
    const unsigned char* nonce() const { return bytes.data() + kCipherKeyBytes; }
    ~EnvelopeKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

bool deriveEnvelopeKey(const QByteArray& bindingSecret, const QByteArray& nonce, const QByteArray& header,
                       EnvelopeKey& out)
{
    std::unique_ptr<EVP_KDF, decltype(&EVP_KDF_free)> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr), EVP_KDF_free);
    if (!kdf)
        return false;
    std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)> ctx(EVP_KDF_CTX_new(kdf.get()), EVP_KDF_CTX_free);
    if (!ctx)
        return false;
    char digest[] = "SHA256";
    // The parameters only point at the caller's buffers, so those have to live until the
    // derivation below has run. The const_casts are there because the constructors take non-const
    // pointers; the inputs are only read.
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<char*>(bindingSecret.constData()),
                                          size_t(bindingSecret.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<char*>(nonce.constData()),
                                          size_t(nonce.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(header.constData()),
                                          size_t(header.size())),
        OSSL_PARAM_construct_end(),
    };
    return EVP_KDF_derive(ctx.get(), out.bytes.data(), out.bytes.size(), params) == 1;
}

const unsigned char* bytesOf(const QByteArray& b)
{
    return reinterpret_cast<const unsigned char*>(b.constData());
}

// ChaCha20-Poly1305 with aad authenticated alongside. Sealing fills tag; opening checks it and
// answers none unless key, aad and input are exactly the sealed ones.
std::optional<QByteArray> chacha20Poly1305(bool seal, const EnvelopeKey& key, const QByteArray& aad,
                                           const QByteArray& in, QByteArray& tag)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray out(in.size(), '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (seal)
        tag = QByteArray(kCipherTagBytes, '\0');
    int len = 0;
    int tail = 0;
    // The order is fixed by the cipher interface: the authenticated data goes in first, with a
    // null output, then the text. The expected tag must be set before the final step when opening,
    // and can be fetched only after it when sealing.
    const bool ok = ctx
        && EVP_CipherInit_ex(ctx.get(), EVP_chacha20_poly1305(), nullptr, key.key(), key.nonce(), seal ? 1 : 0) == 1
        && EVP_CipherUpdate(ctx.get(), nullptr, &len, bytesOf(aad), int(aad.size())) == 1
        && EVP_CipherUpdate(ctx.get(), o, &len, bytesOf(in), int(in.size())) == 1
        && (seal || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_SET_TAG, kCipherTagBytes, tag.data()) == 1)
        && EVP_CipherFinal_ex(ctx.get(), o + len, &tail) == 1
        && (!seal || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_GET_TAG, kCipherTagBytes, tag.data()) == 1);
    // When opening, the output already holds decrypted bytes before the tag has been checked, so
    // they are cleared and never handed out if the check fails.
    if (!ok) {
        wipe(out);
        return std::nullopt;
    }
    return out;
}

// Reads the stored secret; else moves an older installation's preference copy into the secure
// store (so its envelopes still open); else creates one. Never keeps a secret it could not store.
QCoro::Task<std::optional<QByteArray>> loadOrCreateBindingSecret(AppContext& context)
{
    const auto stored = co_await context.secureStore().read(kBindingKey);
    // A failed read must not lead on to creating a secret: writing a new one over an existing one
    // would make the envelopes sealed with it impossible to open. A value that reads well but is
    // not 32 hex-encoded bytes is treated as absent and replaced.
    if (!stored.ok()) {
        notice(QStringLiteral("Device binding secret read failed: "), stored.error);
        co_return std::nullopt;
    }
    if (auto bytes = hexToBytes(stored.value.value_or(QString())); bytes && bytes->size() == kBindingBytes)
        co_return bytes;

    Preferences& prefs = context.preferences();
    const auto legacy = hexToBytes(prefs.getString(kLegacyBindingPreference).value_or(QString()));
    const QByteArray secret = legacy && legacy->size() == kBindingBytes ? *legacy : QuarnMtdShield::randomBytes(kBindingBytes);
    const auto written = co_await context.secureStore().write(kBindingKey, QuarnSha256::toHex(secret));
    if (!written.ok()) {
        notice(QStringLiteral("Device binding secret save failed: "), written.error);
        co_return std::nullopt;
    }
    // The old copy goes only after the secure store has accepted the secret, so a failed write
    // leaves it in place for the next attempt.
    if (prefs.contains(kLegacyBindingPreference))
        prefs.remove(kLegacyBindingPreference);
    co_return secret;
}

// Opens a stored envelope of the named secret with this device's binding secret.
QCoro::Task<PlatformResult<QString>> openStored(AppContext& context, QString envelope, QString name)
{
    // Not having the binding secret is a failure, as the entry may well open later. An envelope
    // that does not open is logged and answered as success with no value, which lets the caller
    // try another source.
    auto binding = co_await QuarnMtdShield::ensureDeviceBindingSecret(context);
    if (!binding)
        co_return PlatformResult<QString>::failure(kNoBindingSecret);
    auto opened = QuarnMtdShield::openEnvelope(envelope, QStringLiteral("cred:") + name, *binding);
    wipe(*binding);
    if (!opened)
        notice(QStringLiteral("Credential vault entry did not open: "), name);
    co_return PlatformResult<QString>::success(std::move(opened));
}

} // namespace

// --- PIN verifier ---------------------------------------------------------------------------

QByteArray QuarnMtdShield::randomBytes(int count)
{
    if (count <= 0)
        return {};
    // Rounds up to whole words: 5 bytes take (5 + 3) / 4 = 2 words, of which the first 5 bytes are
    // copied. The word buffer is then cleared so that the secret does not stay behind in it.
    std::vector<quint32> words((size_t(count) + 3) / 4);
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    QByteArray out(reinterpret_cast<const char*>(words.data()), count);
    OPENSSL_cleanse(words.data(), words.size() * sizeof(quint32));
    return out;
}

// An empty salt asks for a fresh random one, as for a new PIN; a check passes the salt of the
// stored verifier to get the same text again. The result is the prefix, the salt in hex, "$" and
// the final HMAC in hex.
QString QuarnMtdShield::hashPinMemoryHard(const QString& pin, const QByteArray& saltBytes)
{
    const QByteArray salt = saltBytes.isEmpty() ? randomBytes(kSaltBytes) : saltBytes;

    // Fill the table from an HMAC chain: each link feeds 16 words, then is replaced.
    QByteArray h = QuarnSha256::hmac(salt, pin.trimmed().toUtf8());
    std::vector<quint32> w(kTableWords);
    for (quint32 i = 0; i < kTableWords; ++i) {
        // One 32-byte link holds 8 words, so each is used twice within a run of 16: i = 1 and i =
        // 9 both read offset 4. The XOR with a multiple of i makes the two entries differ.
        w[i] = qFromBigEndian<quint32>(h.constData() + (4 * i) % 32) ^ (i * kGoldenRatio);
        if (i % 16 == 15) {
            // The index goes in low byte first, so i = 271 (0x010f) gives 0x0f, 0x01.
            const char counter[2] = {char(i & 0xff), char((i >> 8) & 0xff)};
            h = QuarnSha256::hmac(h, QByteArray(counter, 2));
        }
    }
    // Three passes of data-dependent mixing; the whole table has to be kept to compute it.
    for (quint32 r = 0; r < 3; ++r) {
        for (quint32 j = 0; j < kTableWords; ++j) {
            // At j = 0 this wraps to word 1023, which carries the end of one pass into the start
            // of the next. The partner word k depends on prev, so it is not known before the
            // preceding word has been computed.
            const quint32 prev = w[(j + kTableWords - 1) % kTableWords];
            const quint32 k = ((j + 131 * r) ^ prev) % kTableWords;
            w[j] = w[j] + w[k] + std::rotl(prev, 7);
        }
    }
    QByteArray block(64, '\0');
    // Samples 16 words spread over the table, at 0, 61, 122 and so on up to 915, into the 64-byte
    // block.
    for (int i = 0; i < 16; ++i)
        qToBigEndian<quint32>(w[(61 * i) % kTableWords], block.data() + 4 * i);

    QByteArray out = QuarnSha256::hmac(h, block);
    // Stretches the result with 128 more HMAC rounds, each keyed by the one before and fed the
    // salt plus the round number.
    for (int r = 0; r < 128; ++r)
        out = QuarnSha256::hmac(out, salt + char(r));
    return kPinPrefix + QuarnSha256::toHex(salt) + '$' + QuarnSha256::toHex(out);
}

bool QuarnMtdShield::verifyPinMemoryHard(const QString& pin, const QString& stored)
{
    // A blank verifier would otherwise "match" a blank PIN as a plain one.
    if (stored.trimmed().isEmpty())
        return false;
    const QString trimmedPin = pin.trimmed();
    // Text without the verifier prefix is taken as an old plain PIN and compared directly, trimmed
    // on both sides.
    if (!isHardenedHash(stored))
        return QuarnSha256::constantTimeEqualsString(trimmedPin, stored.trimmed());
    const QStringList parts = stored.split('$');
    if (parts.size() != 3)
        return false;
    const auto salt = hexToBytes(parts[1]);
    if (!salt || salt->isEmpty())
        return false;
    // The whole text is compared, so a verifier with upper-case digits never matches.
    return QuarnSha256::constantTimeEqualsString(hashPinMemoryHard(trimmedPin, *salt), stored);
}

// For secrets where a plain stored text must not count as a match.
bool QuarnMtdShield::verifyHardenedOnly(const QString& secret, const QString& stored)
{
    return isHardenedHash(stored) && verifyPinMemoryHard(secret, stored);
}

bool QuarnMtdShield::isHardenedHash(const QString& text)
{
    return text.startsWith(kPinPrefix);
}

QCoro::Task<PlatformResult<QString>> QuarnMtdShield::saveHashedPin(QString pin)
{
    const QString hash = hashPinMemoryHard(pin);
    // The hash is written before the plain PIN is removed, so a failure in between never leaves
    // the store without a PIN. A leftover plain copy does no harm to checks, which look at the
    // hash first. A failure answer can therefore still mean that the new hash is in force.
    const SecureStore& store = SecureStore::instance();
    if (const auto s = co_await store.write(QStringLiteral("user_pin_hash"), hash); !s.ok())
        co_return PlatformResult<QString>::failure(s.error);
    if (const auto s = co_await store.remove(QStringLiteral("user_pin")); !s.ok())
        co_return PlatformResult<QString>::failure(s.error);
    if (const auto s = co_await store.write(QStringLiteral("pin_enabled"), QStringLiteral("true")); !s.ok())
        co_return PlatformResult<QString>::failure(s.error);
    co_return PlatformResult<QString>::success(hash);
}

QCoro::Task<PlatformResult<QuarnPinCheck>> QuarnMtdShield::verifyStoredPin(QString pin, QString profileVerifier)
{
    using Result = PlatformResult<QuarnPinCheck>;
    const SecureStore& store = SecureStore::instance();
    const auto hash = co_await store.read(QStringLiteral("user_pin_hash"));
    // A failed read ends the check here instead of falling through to the older sources, as an
    // unreadable hash is not the same as no hash.
    if (!hash.ok())
        co_return Result::failure(hash.error);
    if (const QString h = hash.value.value_or(QString()); !h.isEmpty())
        co_return Result::success(QuarnPinCheck{verifyPinMemoryHard(pin, h), false, h});

    const auto plain = co_await store.read(QStringLiteral("user_pin"));
    if (!plain.ok())
        co_return Result::failure(plain.error);
    // The plain PIN in the store goes before the profile's verifier. The second value of the
    // result below is true when the chosen text is still plain; with neither source present the
    // default result is returned.
    const QString candidate = plain.value.value_or(QString()).isEmpty() ? profileVerifier : *plain.value;
    if (candidate.isEmpty())
        co_return Result::success(QuarnPinCheck{});
    co_return Result::success(QuarnPinCheck{verifyPinMemoryHard(pin, candidate), !isHardenedHash(candidate), candidate});
}

// --- Credential vault -----------------------------------------------------------------------

qint64 QuarnMtdShield::currentEpoch()
{
    const qint64 ms = Clock::instance().now().toMSecsSinceEpoch();
    // Whole minutes rounded down, also before 1970, where plain division would round towards zero:
    // -1 ms gives (-1 - 59999) / 60000 = -1, not 0.
    return ms >= 0 ? ms / 60000 : (ms - 59999) / 60000;
}

// An empty result means failure; a sealed envelope is never empty. The nonce is stored in the
// clear because opening needs it to derive the key again.
QString QuarnMtdShield::sealEnvelope(const QString& secret, const QString& context, const QByteArray& bindingSecret)
{
    if (bindingSecret.size() != kBindingBytes)
        return {};
    const qint64 epoch = currentEpoch();
    const QByteArray nonce = randomBytes(kNonceBytes);
    const QByteArray header = envelopeHeader(epoch, context);
    EnvelopeKey key;
    if (!deriveEnvelopeKey(bindingSecret, nonce, header, key))
        return {};
    QByteArray plain = secret.toUtf8();
    QByteArray tag;
    const auto cipher = chacha20Poly1305(true, key, header + nonce, plain, tag);
    wipe(plain);
    if (!cipher)
        return {};
    return kEnvelopeTag + '$' + QString::number(epoch) + '$' + QString::fromLatin1(encodeUrlBase64(nonce)) + '$'
        + QString::fromLatin1(encodeUrlBase64(*cipher)) + '$' + QuarnSha256::toHex(tag);
}

std::optional<QString> QuarnMtdShield::openEnvelope(const QString& envelope, const QString& context,
                                                   const QByteArray& bindingSecret)
{
    if (bindingSecret.size() != kBindingBytes || !envelope.startsWith(kEnvelopePrefix))
        return std::nullopt;
    const QStringList fields = envelope.split('$');
    if (fields.size() != 5)
        return std::nullopt;
    bool numeric = false;
    const qint64 epoch = fields[1].toLongLong(&numeric);
    // Only the plain decimal form is accepted: "007" and "+7" parse as 7 but do not print back the
    // same. The epoch is authenticated through the header and not compared with the clock, so
    // stored credentials do not expire.
    if (!numeric || epoch < 0 || QString::number(epoch) != fields[1])
        return std::nullopt;
    const auto nonce = decodeUrlBase64(fields[2]);
    const auto cipher = decodeUrlBase64(fields[3]);
    auto tag = hexToBytes(fields[4]);
    if (!nonce || !cipher || !tag || nonce->size() != kNonceBytes || tag->size() != kCipherTagBytes
        || QuarnSha256::toHex(*tag) != fields[4])
        return std::nullopt;

    const QByteArray header = envelopeHeader(epoch, context);
    EnvelopeKey key;
    if (!deriveEnvelopeKey(bindingSecret, *nonce, header, key))
        return std::nullopt;
    auto plain = chacha20Poly1305(false, key, header + *nonce, *cipher, *tag);
    if (!plain)
        return std::nullopt;
    // The flag keeps a leading byte order mark as part of the secret instead of dropping it, so
    // the text comes back as it was sealed.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    // The type has to be QString: the decoder returns a proxy that converts only on assignment.
    // With auto the decoding would run after the wipe, and hasError() would be asked too early.
    QString text = utf8(*plain);
    wipe(*plain);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

QCoro::Task<PlatformStatus> QuarnMtdShield::sealAndStore(AppContext& context, QString name, QString secret, QStringList keys)
{
    auto binding = co_await ensureDeviceBindingSecret(context);
    if (!binding)
        co_return PlatformStatus::failure(kNoBindingSecret);
    const QString envelope = sealEnvelope(secret, QStringLiteral("cred:") + name, *binding);
    wipe(*binding);
    if (envelope.isEmpty())
        co_return PlatformStatus::failure(QStringLiteral("the credential could not be sealed"));
    // All keys get the same envelope. The first failed write stops the loop, and keys written
    // before it keep the new value.
    for (const QString& key : keys) {
        if (const auto s = co_await context.secureStore().write(key, envelope); !s.ok())
            co_return s;
    }
    co_return PlatformStatus::success();
}

// Not a coroutine itself: the current context is picked at the call and stays the same for the
// whole save, whatever becomes current while it waits.
QCoro::Task<PlatformStatus> QuarnMtdShield::saveAuthPassword(QString password)
{
    return saveAuthPassword(AppContext::current(), std::move(password));
}

QCoro::Task<PlatformStatus> QuarnMtdShield::saveAuthPassword(AppContext& context, QString password)
{
    // The plain key holds the same envelope for readers that look only there.
    QStringList keys{kVaultPrefix + kAuthPasswordName, kAuthPasswordName};
    return sealAndStore(context, kAuthPasswordName, std::move(password), std::move(keys));
}

QCoro::Task<PlatformStatus> QuarnMtdShield::saveVaultSecret(QString secret)
{
    return saveVaultSecret(AppContext::current(), std::move(secret));
}

QCoro::Task<PlatformStatus> QuarnMtdShield::saveVaultSecret(AppContext& context, QString secret)
{
    QStringList keys{kVaultPrefix + kAdminCredentialsName};
    return sealAndStore(context, kAdminCredentialsName, std::move(secret), std::move(keys));
}

QCoro::Task<PlatformResult<QString>> QuarnMtdShield::readVaultSecret(QString name)
{
    return readVaultSecret(AppContext::current(), std::move(name));
}

// Fails when the store or the binding secret is unavailable. Success without a value covers an
// entry that is missing, empty or does not open.
QCoro::Task<PlatformResult<QString>> QuarnMtdShield::readVaultSecret(AppContext& context, QString name)
{
    using Result = PlatformResult<QString>;
    const auto stored = co_await context.secureStore().read(kVaultPrefix + name);
    if (!stored.ok())
        co_return Result::failure(stored.error);
    const QString envelope = stored.value.value_or(QString());
    if (envelope.isEmpty())
        co_return Result::success(std::nullopt);
    co_return co_await openStored(context, envelope, name);
}

QCoro::Task<PlatformResult<QString>> QuarnMtdShield::readAuthPassword()
{
    return readAuthPassword(AppContext::current());
}

QCoro::Task<PlatformResult<QString>> QuarnMtdShield::readAuthPassword(AppContext& context)
{
    using Result = PlatformResult<QString>;
    auto vault = co_await readVaultSecret(context, kAuthPasswordName);
    // A store failure is passed on at once. Only a vault entry without a usable value leads on to
    // the plain key.
    if (!vault.ok() || !vault.value.value_or(QString()).isEmpty())
        co_return vault;

    const auto stored = co_await context.secureStore().read(kAuthPasswordName);
    if (!stored.ok())
        co_return Result::failure(stored.error);
    const QString value = stored.value.value_or(QString());
    if (value.isEmpty())
        co_return Result::success(std::nullopt);
    // Older installations kept the password itself here.
    if (!value.startsWith(kEnvelopePrefix))
        co_return Result::success(value);
    co_return co_await openStored(context, value, kAuthPasswordName);
}

QString QuarnMtdShield::generateStrongAuthSecret()
{
    // 32 random bytes give 43 characters without padding, so with the 3-character prefix and
    // 2-character suffix the password has 48.
    const QByteArray random = randomBytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return kStrongSecretPrefix + QString::fromLatin1(random) + kStrongSecretSuffix;
}

QCoro::Task<std::optional<QByteArray>> QuarnMtdShield::ensureDeviceBindingSecret()
{
    return ensureDeviceBindingSecret(AppContext::current());
}

QCoro::Task<std::optional<QByteArray>> QuarnMtdShield::ensureDeviceBindingSecret(AppContext& context)
{
    auto& cache = context.service<detail::BindingSecretCache>();
    // Checked again after each wake-up: if the last load failed, the first waiter to resume starts
    // a new one, and the others have to wait for that in turn.
    while (cache.busy)
        co_await qCoro(&cache, &detail::BindingSecretCache::settled);
    if (cache.secret.size() == kBindingBytes)
        co_return cache.secret; // shared until the caller writes to it, then its own copy

    // There is no suspension between the check above and this line, so only one caller loads at a
    // time. Two loads side by side on a new device could each create a secret, and envelopes
    // sealed with the overwritten one would no longer open.
    cache.busy = true;
    const auto secret = co_await loadOrCreateBindingSecret(context);
    if (secret)
        cache.secret = *secret;
    // Cleared before the signal, since waiters that resume during the emit would otherwise still
    // see it set and wait for a signal that may not come. It is cleared after a failed load too,
    // so that a later call can try again.
    cache.busy = false;
    emit cache.settled();
    co_return secret;
}

} // namespace tv

#include "moc_quarn_mtd_shield.cpp"
