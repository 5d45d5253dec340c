/*
 * Plays the service side of the device sheets for tests, without a network or a database. A test
 * fills the public fields with the answers it wants, lets the sheet act, and then compares the
 * texts gathered in calls, or reads shared, clipboard and wentToPos. The coroutines contain no
 * co_await, so with QCoro they run to their end inside the call itself. Device rows travel another
 * way: setState pushes them through the notifier that state() and stateSource() expose.
 */
#pragma once
// The device sheets' actions with canned answers and a record of every call.
#include "core/providers/device_permission_notifier.h"
#include "features/devices/screens/device_sheet_actions.h"

#include <QtCore/QStringList>

#include <ostream>

// Readable texts in the failures of these tests.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace tv::test {

// Answers are returned as copies: a coroutine's co_return of a member would move it out.
class FakeDeviceSheetActions : public DeviceSheetActions {
public:
    // Written only through setState in this class. revokeDevice and updateDeviceRole leave it
    // alone, so a row stays listed after an accepted revoke until the test pushes a new state.
    StateNotifier<DevicePermissionState> notifier;
    // Grows in call order and is not cleared here; tests match the texts exactly, so changing a
    // format below breaks their expectations.
    QStringList calls;

    // Answers both generatePin and regeneratePin and is not used up: the same PIN comes back until
    // the test changes it. Reset it to make both fail.
    std::optional<QString> nextPin = QStringLiteral("4821");
    bool updateAnswer = true;
    bool revokeAnswer = true;
    int staleRemoved = 0;
    QString ownerMobile = QStringLiteral("03001234567");
    QVariantMap connectAnswer{{"success", true}, {"role", "staff"}};
    std::optional<QString> scanned;
    std::optional<QString> businessName;
    BuildSettings server;
    bool runsServer = false;
    bool networkOpen = false;
    bool mailConfigured = false;
    QString networkRefusal;  // what setShopNetworkOpen answers; empty: it opens or closes
    QStringList shared;
    QString clipboard;
    bool wentToPos = false;

    void setState(DevicePermissionState state) { notifier.setState(std::move(state)); }

    const DevicePermissionState& state() const override { return notifier.state(); }
    Notifier& stateSource() override { return notifier; }

    QCoro::Task<> refresh() override
    {
        calls << QStringLiteral("refresh");
        co_return;
    }
    QCoro::Task<int> cleanStaleSessions() override
    {
        calls << QStringLiteral("cleanStaleSessions");
        co_return int(staleRemoved);
    }
    QCoro::Task<std::optional<QString>> generatePin(QString label, int level, QString role) override
    {
        // The label is recorded as it arrives, so tests can see trimming and defaults: "Till 3", 5
        // and "cashier" give "generatePin Till 3|5|cashier", an empty label gives "generatePin
        // |2|staff".
        calls << QStringLiteral("generatePin %1|%2|%3").arg(label).arg(level).arg(role);
        co_return std::optional<QString>(nextPin);
    }
    QCoro::Task<std::optional<QString>> regeneratePin(QString name, int level, QString role, QString sessionId) override
    {
        calls << QStringLiteral("regeneratePin %1|%2|%3|%4").arg(name).arg(level).arg(role, sessionId);
        co_return std::optional<QString>(nextPin);
    }
    QCoro::Task<QString> ownerMobileNumber() override { co_return QString(ownerMobile); }
    QCoro::Task<bool> updateDeviceRole(QString sessionId, QString role, int level) override
    {
        calls << QStringLiteral("updateDeviceRole %1|%2|%3").arg(sessionId, role).arg(level);
        co_return bool(updateAnswer);
    }
    QCoro::Task<bool> setDeviceAutoSync(QString sessionId, bool autoSync) override
    {
        calls << QStringLiteral("setDeviceAutoSync %1|%2").arg(sessionId, autoSync ? "true" : "false");
        co_return true;
    }
    QCoro::Task<bool> revokeDevice(QString sessionId) override
    {
        calls << QStringLiteral("revokeDevice %1").arg(sessionId);
        co_return bool(revokeAnswer);
    }
    QCoro::Task<QVariantMap> connectWithPin(QString mobile, QString pin) override
    {
        calls << QStringLiteral("connectWithPin %1|%2").arg(mobile, pin);
        co_return QVariantMap(connectAnswer);
    }
    QCoro::Task<> signInAsFollower(QVariantMap profile) override
    {
        calls << QStringLiteral("signInAsFollower %1").arg(profile.value("id").toString());
        co_return;
    }
    QString buildPairingQrData(const QString& mobile, const QString& pin, const QString& role,
                               const std::optional<QString>& business) const override
    {
        // A missing business is written as "-", so the text has four fields either way:
        // "03001234567|0917|cashier|-".
        return QStringList{mobile, pin, role, business.value_or(QStringLiteral("-"))}.join(u'|');
    }
    std::optional<PairingQrData> parsePairingQrData(const QString& text) const override
    {
        const QStringList parts = text.split(u'|');
        // The first two fields are enough and later ones are ignored:
        // "03001234567|4821|cashier|Raza General Store" gives the mobile and 4821. A web address
        // without a bar splits into one part and is refused.
        if (parts.size() < 2 || parts[0].isEmpty())
            return std::nullopt;
        return PairingQrData{parts[0], parts[1]};
    }
    QString activeDeviceDisplayName() const override { return QStringLiteral("Main Counter PC"); }
    DeviceKind thisDeviceKind() const override { return DeviceKind::desktop; }
    QString pairingOwnerMobile() const override { return ownerMobile; }
    std::optional<QString> activeBusinessName() const override { return businessName; }
    BuildSettings shopServer() const override { return server; }
    bool runsShopServer() const override { return runsServer; }
    bool shopNetworkOpen() const override { return networkOpen; }
    bool shopMailConfigured() const override { return mailConfigured; }
    QCoro::Task<QString> setShopNetworkOpen(bool open) override
    {
        // Recorded before the refusal is looked at, so a refused request counts as a call too,
        // while networkOpen keeps its old value.
        calls << QStringLiteral("shopNetwork %1").arg(open ? "open" : "closed");
        if (networkRefusal.isEmpty())
            networkOpen = open;
        // A copy: the task takes what it returns.
        QString answer = networkRefusal;
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> scanPairingQr(QWidget*, QString, QString) override
    {
        calls << QStringLiteral("scan");
        co_return std::optional<QString>(scanned);
    }
    void showSalesReport(QWidget*, std::optional<QString> cashier) override
    {
        // "*" marks a report asked for without a cashier, which keeps it apart from one with an
        // empty name.
        calls << QStringLiteral("salesReport %1").arg(cashier.value_or(QStringLiteral("*")));
    }
    void share(const QString& text) override { shared << text; }
    void copyToClipboard(const QString& text) override { clipboard = text; }
    void goToPos() override { wentToPos = true; }
};

} // namespace tv::test
