// Pairing PINs on the owner's side and the pairing QR text. The server draws each PIN, keeps
// only its hash and shows it here once; nothing on this side stores it.
#include "device_session_service.h"


#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/config/build_settings.h"
#include "core/config/certificate_pin.h"
#include "core/services/business_service.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QSysInfo>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

namespace tv {

namespace {

// The PIN stays text from end to end, so leading zeros count: "0042" passes, while "42" and "42a1"
// do not. Both the server's answer and every scanned form that carries its PIN in a named field go
// through this test.
bool isFourDigitPin(const QString& pin)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    return fourDigits.match(pin).hasMatch();
}

// QChar::isDigit accepts the decimal digits of every script, so the second test keeps only ASCII
// ones. "+1 (23) 45" becomes "12345", and a text without digits gives an empty string, which
// buildPairingQrData handles separately.
QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit() && c.unicode() < 128)
            digits.append(c);
    return digits;
}

} // namespace

// What kind of computer this is, as a person at the counter would call it.
#if defined(Q_OS_WIN)
constexpr auto kNativeDeviceKind = QLatin1String("Windows PC");
#elif defined(Q_OS_MACOS)
constexpr auto kNativeDeviceKind = QLatin1String("Mac");
#else
constexpr auto kNativeDeviceKind = QLatin1String("Linux PC");
#endif

// A host named "till-1" on Windows gives "Windows PC (till-1)"; without a host name the bare kind
// is returned. That bare kind is one of the placeholder names registerCurrentDevice replaces when
// it updates a row.
QString detectWebOrNativeDeviceName()
{
    try {
        const QString host = QSysInfo::machineHostName().trimmed();
        return host.isEmpty() ? QString(kNativeDeviceKind) : QStringLiteral("%1 (%2)").arg(kNativeDeviceKind, host);
    } catch (...) {
        return QStringLiteral("Unknown Device");
    }
}

QString detectWebOrNativeDeviceType()
{
    return QStringLiteral("desktop");
}

// Passes an empty session id on, so the server is asked for a PIN with no existing device as its
// target. The caller gets nullopt for a refusal as well as for a failure; the notice holds the
// reason.
QCoro::Task<std::optional<QString>> DeviceSessionService::generate4DigitDevicePin(QString label, int level, QString role,
                                                                                  QString cashierId, QString cashierSlot)
{
    if (!mayAdminister()) {
        notice(QStringLiteral("Error generating 4-digit PIN: "), QStringLiteral("only the owner's device issues PINs"));
        co_return std::nullopt;
    }
    label = label.trimmed();
    // A blank label is filled in here and not in issuePairingPin, so a regenerated PIN goes out
    // with the label exactly as its caller gave it, apart from trimming.
    if (label.isEmpty())
        label = role.toLower() == QLatin1String("cashier") ? QStringLiteral("POS Cashier") : QStringLiteral("Follower Device");
    co_return co_await issuePairingPin(label, level, role, QString(), cashierId, cashierSlot);
}

// The session id names the device row the new PIN is for. The cashier fields go out empty because
// this call has none to give.
QCoro::Task<std::optional<QString>> DeviceSessionService::regeneratePinForDevice(QString label, int level, QString role,
                                                                                 QString sessionId)
{
    if (!mayAdminister()) {
        notice(QStringLiteral("Error regenerating device PIN: "), QStringLiteral("only the owner's device issues PINs"));
        co_return std::nullopt;
    }
    co_return co_await issuePairingPin(label, level, role, sessionId, QString(), QString());
}

// The strings are taken by value because the coroutine goes on after its first wait, when a
// caller's temporaries may be gone. Each throw below lands in the one catch, so every failure ends
// as a notice and nullopt.
QCoro::Task<std::optional<QString>> DeviceSessionService::issuePairingPin(QString label, int level, QString role, QString sessionId,
                                                                          QString cashierId, QString cashierSlot)
{
    try {
        const QString businessId = co_await m_context.service<BusinessService>().getActiveBusinessId();
        if (businessId.isEmpty())
            throw std::runtime_error("no active business");
        const QJsonObject params{{"p_business_id", businessId},
                                 {"p_device_label", label.trimmed()},
                                 {"p_role", role.trimmed()},
                                 {"p_permission_level", level},
                                 {"p_target_session_id", sessionId.trimmed()},
                                 {"p_cashier_id", cashierId.trimmed()},
                                 {"p_cashier_slot", cashierSlot.trimmed()}};
        const auto answer = co_await m_context.service<BackendClient>().rpc(QStringLiteral("issue_device_pairing_pin"), params);
        if (!answer.ok())
            throw std::runtime_error(answer.errorText().toStdString());
        const QString pin = answer.value->toObject().value(QStringLiteral("pin")).toString();
        // A "pin" that is missing or sent as a JSON number reads as an empty string through
        // toString and is refused here. The server has to send it as text, which also keeps a
        // leading zero.
        if (!isFourDigitPin(pin))
            throw std::runtime_error("the server answered no PIN");
        co_return pin;
    } catch (...) {
        // Only a regeneration carries a session id, so that id picks the wording of the notice.
        notice(sessionId.isEmpty() ? QStringLiteral("Error generating 4-digit PIN: ") : QStringLiteral("Error regenerating device PIN: "),
               error_hooks::currentExceptionText());
        co_return std::nullopt;
    }
}

QCoro::Task<> DeviceSessionService::revokePinCode(QString pin)
{
    co_await pinProcedure(QStringLiteral("revoke_device_pairing_pin"), std::move(pin), QJsonObject(), QStringLiteral("revokePinCode note: "));
}

QCoro::Task<> DeviceSessionService::setPinBlocked(QString pin, bool blocked)
{
    // Only the wanted state goes in here; pinProcedure adds the business and the PIN to the same
    // object.
    QJsonObject extra;
    extra.insert(QStringLiteral("p_blocked"), blocked);
    co_await pinProcedure(QStringLiteral("set_device_pairing_pin_blocked"), std::move(pin), std::move(extra),
                          QStringLiteral("setCashierAccessByAllocation note: "));
}

// The shared path of revoking and blocking. An empty PIN, a device that may not administer and a
// missing business all end without a notice; a failed call leaves one. The caller gets no result
// either way and must read the state again if it needs to know.
QCoro::Task<> DeviceSessionService::pinProcedure(QString procedure, QString pin, QJsonObject params, QString noteLabel)
{
    pin = pin.trimmed();
    if (pin.isEmpty() || !mayAdminister())
        co_return;
    try {
        const QString businessId = co_await m_context.service<BusinessService>().getActiveBusinessId();
        if (businessId.isEmpty())
            co_return;
        // QJsonObject::insert replaces a key that is already there, so these two values win over
        // whatever the caller put under the same names.
        params.insert(QStringLiteral("p_business_id"), businessId);
        params.insert(QStringLiteral("p_pin_code"), pin);
        const auto answer = co_await m_context.service<BackendClient>().rpc(procedure, params);
        if (!answer.ok())
            notice(noteLabel, answer.errorText());
    } catch (...) {
        notice(noteLabel, error_hooks::currentExceptionText());
    }
}

// Writes the text parsePairingQrData reads back, so a change to a key or its rules belongs in
// both. Optional fields that are blank after trimming are left out and not written as empty
// strings.
QString DeviceSessionService::buildPairingQrData(const QString& mobile, const QString& pin, const QString& role, const QString& businessName,
                                                 const QString& serverUrl, const QString& serverKey, const QString& serverCertificate)
{
    const QString digits = digitsOf(mobile);
    QJsonObject o{{"app", "talvoro"}, {"type", "pair"}, {"mobile", digits.isEmpty() ? mobile.trimmed() : digits}, {"pin", pin.trimmed()}};
    if (!role.trimmed().isEmpty())
        o.insert(QStringLiteral("role"), role.trimmed());
    if (!businessName.trimmed().isEmpty())
        o.insert(QStringLiteral("biz"), businessName.trimmed());
    // The key and the fingerprint mean something only next to a server address, so they are
    // written only with one. An empty "fp" is never written, because the parser refuses a code
    // that has the field without a usable fingerprint.
    if (!serverUrl.trimmed().isEmpty()) {
        o.insert(QStringLiteral("url"), serverUrl.trimmed());
        o.insert(QStringLiteral("key"), serverKey.trimmed());
        if (const QString fp = certificate_pin::normalized(serverCertificate); !fp.isEmpty())
            o.insert(QStringLiteral("fp"), fp);
    }
    // Keys in the order written: QJsonObject sorts them, so the text is put together by hand.
    QStringList parts;
    // This list decides what is written as well as the order: a key added to the object above but
    // not here would be dropped silently.
    for (const char* key : {"app", "type", "mobile", "pin", "role", "biz", "url", "key", "fp"}) {
        const QString k = QString::fromLatin1(key);
        if (!o.contains(k))
            continue;
        // Wrapping the value in an array lets Qt do the quoting and escaping: 0042 becomes
        // ["0042"], and cutting the first and last byte leaves "0042" with its quotes.
        const QByteArray value = QJsonDocument(QJsonArray{o.value(k)}).toJson(QJsonDocument::Compact);
        // The two-argument arg fills both places in one pass, so a business name that contains
        // "%1" is not expanded again.
        parts << QStringLiteral("\"%1\":%2").arg(k, QString::fromUtf8(value.mid(1, value.size() - 2)));
    }
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Tries three forms in turn: the JSON object, a link with a pin in its query, and a plain number
// with a PIN. Text that fails as one form falls through to the next, except where the server
// fields of a JSON code are refused, which ends the attempt at once.
std::optional<PairingQrData> DeviceSessionService::parsePairingQrData(const QString& scanned)
{
    const QString text = scanned.trimmed();
    if (text.isEmpty() || text.size() > 2000)
        return std::nullopt;
    if (text.startsWith(QLatin1Char('{'))) {
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        if (doc.isObject()) {
            const QJsonObject o = doc.object();
            // Going through QVariant accepts a PIN or number written as a JSON number as well as
            // text: 1234 reads as "1234". A PIN with leading zeros has to be text.
            const QString pin = o.value(QStringLiteral("pin")).toVariant().toString().trimmed();
            const QString mobile = o.value(QStringLiteral("mobile")).toVariant().toString().trimmed();
            const QString url = o.value(QStringLiteral("url")).toString().trimmed();
            const QString key = o.value(QStringLiteral("key")).toString().trimmed();
            const QString fp = certificate_pin::normalized(o.value(QStringLiteral("fp")).toString());
            // A code that names a server no counter may use, or names one without its key, or
            // carries a certificate that is no fingerprint, pairs with nothing rather than with
            // whatever server this counter has.
            if (!url.isEmpty() && (!shopServerAddressProblem(url).isEmpty() || key.isEmpty()))
                return std::nullopt;
            if (o.contains(QStringLiteral("fp")) && fp.isEmpty())
                return std::nullopt;
            // Without an address the key and fingerprint are dropped, so a result never carries
            // them for an unnamed server.
            if (isFourDigitPin(pin))
                return PairingQrData{mobile, pin, url, url.isEmpty() ? QString() : key, url.isEmpty() ? QString() : fp};
        }
    }
    if (text.contains(QLatin1String("pin="))) {
        const QUrl url(text);
        if (url.isValid()) {
            // FullyDecoded turns percent escapes back into characters, so mobile=%2B1555 gives
            // "+1555". This form carries no server fields.
            const QUrlQuery query(url);
            const QString pin = query.queryItemValue(QStringLiteral("pin"), QUrl::FullyDecoded).trimmed();
            const QString mobile = query.queryItemValue(QStringLiteral("mobile"), QUrl::FullyDecoded).trimmed();
            if (isFourDigitPin(pin))
                return PairingQrData{mobile, pin};
        }
    }
    // The number takes 7 to 18 characters of digits, plus, white space and hyphen, then one
    // separator and the PIN. "+1 555-0100|0042" gives "+1 555-0100" and "0042"; without a
    // separator nothing matches.
    static const QRegularExpression plain(QStringLiteral("^([+0-9\\s\\-]{7,18})[|:/]([0-9]{4})$"));
    const auto m = plain.match(text);
    if (m.hasMatch())
        return PairingQrData{m.captured(1).trimmed(), m.captured(2)};
    return std::nullopt;
}

} // namespace tv
