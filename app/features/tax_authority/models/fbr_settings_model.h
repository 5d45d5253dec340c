#pragma once
// One business's link to the tax authority (FBR): switched on or not, the invoice mode the
// payment screen pre-selects, the tax identity, the tier-1 assessment, the environment and the
// credentials the authority issued. The bearer token is a credential: it lives in the secure
// store of this PC, never in a table row, the sync queue, a backup or a log.
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

// What a switched-on link still lacks before bills can be made in the tax-authority mode.
enum class FbrSetupGap { ntn, posId, token };

struct FbrSettingsModel {
    QString id{};
    QString businessId{};
    bool isEnabled = false;
    QString defaultInvoiceMode = QStringLiteral("normal"); // "normal" or "fbr"
    QString ntn{};
    QString strn{};
    QString businessCategory = QStringLiteral("Retailer");
    bool isTier1Retailer = false;
    bool mallLocation = false;
    bool retailArea1000SqFt = false;
    bool chainStore = false;
    bool cardTerminalAvailable = false;
    bool electricityBillExceeded = false;
    QString selectedIntegrator = QStringLiteral("Talvoro Direct REZ Intermediary");
    QString environment = QStringLiteral("sandbox");
    QString posId{};
    // Held in memory only; see the header comment.
    QString authToken{};
    bool sandboxTested = false;
    std::optional<QDateTime> sandboxTestedAt{};
    bool isProductionAuthorized = false;
    double taxRate = 18;
    QDateTime updatedAt{};

    static FbrSettingsModel defaultForBusiness(const QString& businessId);
    // Lenient per field: a value of the wrong kind keeps that field's default (the rest of the
    // row still reads). A plain "auth_token" of an older row is read.
    static FbrSettingsModel fromJson(const QJsonObject& row);
    // The row as stored and synced: every key but the token.
    QJsonObject toJson() const;

    bool isSandbox() const;
    bool isProduction() const;

    // What the link lacks, in the order the wizard asks for it: an NTN of at least 7 digits, a POS
    // id the authority takes, a token. The token counts when this PC holds it or a counter of the
    // shop proved one (a passed connection test or the production authorisation in the profile):
    // bills made here then wait until such a counter posts them.
    QList<FbrSetupGap> setupGaps() const;
    // Switched on and lacking nothing: bills may be made in the tax-authority mode.
    bool isLinkComplete() const;
    // Complete, with the token on this PC: this counter posts bills to the authority itself.
    bool reportsFromHere() const;
};

// The answer of a connection test.
struct FbrTestResult {
    bool success = false;
    QString message{};
};

} // namespace tv
