#include "fbr_settings_model.h"

#include "features/tax_authority/services/fbr_invoice_body.h"

#include "core/utils/clock.h"
#include "core/utils/json_row_reader.h"

#include <QtCore/QJsonDocument>

namespace tv {

namespace {

// The criteria in the order their JSON text lists them.
struct FbrCriterion {
    const char* key;
    bool FbrSettingsModel::*field;
};
constexpr FbrCriterion kFbrCriteria[] = {
    {"mall_location", &FbrSettingsModel::mallLocation},
    {"retail_area_1000", &FbrSettingsModel::retailArea1000SqFt},
    {"chain_store", &FbrSettingsModel::chainStore},
    {"card_terminal", &FbrSettingsModel::cardTerminalAvailable},
    {"electricity_bill", &FbrSettingsModel::electricityBillExceeded},
};

// Stored as a boolean by this build, as 0/1 by the local table and older rows.
bool fbrRowFlag(const QJsonObject& row, const char* key)
{
    const QJsonValue v = row.value(QLatin1String(key));
    return v.isBool() ? v.toBool() : (v.isDouble() && v.toDouble() == 1.0);
}

// FNV-1a over the UTF-8 bytes: the same id for the same business on every PC and in every run.
quint64 fbrStableHash(const QString& text)
{
    quint64 hash = 14695981039346656037ull;
    for (const char byte : text.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 1099511628211ull;
    }
    return hash;
}

QString fbrIsoText(const QDateTime& when)
{
    return when.toLocalTime().toString(Qt::ISODateWithMs);
}

// The authority's NTNs have seven digits and a check digit; the dash is written or not.
constexpr int kFbrShortestNtn = 7;

int fbrDigitCount(const QString& text)
{
    int n = 0;
    for (const QChar ch : text)
        if (ch >= u'0' && ch <= u'9')
            ++n;
    return n;
}

std::optional<QDateTime> fbrReadStamp(const QJsonObject& row, const char* key)
{
    // A date that is not a text is of the wrong kind: none.
    if (!row.value(QLatin1String(key)).isString())
        return std::nullopt;
    return JsonRowReader(row).dateTime(key);
}

} // namespace

FbrSettingsModel FbrSettingsModel::defaultForBusiness(const QString& businessId)
{
    FbrSettingsModel m;
    m.businessId = businessId;
    m.id = QStringLiteral("fbr_") + QString::number(fbrStableHash(businessId) & 0x7fffffffffffffffull);
    m.updatedAt = Clock::instance().now();
    return m;
}

FbrSettingsModel FbrSettingsModel::fromJson(const QJsonObject& row)
{
    // Each field on its own: a value of the wrong kind keeps that field's default, so one damaged
    // column never hides the rest of the profile.
    FbrSettingsModel m;
    JsonRowReader read(row);
    read.text("business_id", m.businessId);
    read.text("id", m.id);
    if (m.id.isEmpty())
        m.id = QStringLiteral("fbr_") + m.businessId;
    m.isEnabled = fbrRowFlag(row, "is_enabled");
    m.isTier1Retailer = fbrRowFlag(row, "is_tier1_retailer");
    m.sandboxTested = fbrRowFlag(row, "sandbox_tested");
    m.isProductionAuthorized = fbrRowFlag(row, "is_production_authorized");
    read.text("default_invoice_mode", m.defaultInvoiceMode);
    read.text("ntn", m.ntn);
    read.text("strn", m.strn);
    read.text("business_category", m.businessCategory);
    read.text("selected_integrator", m.selectedIntegrator);
    read.text("environment", m.environment);
    read.text("pos_id", m.posId);
    read.text("auth_token", m.authToken);
    read.number("tax_rate", m.taxRate);

    QJsonObject criteria;
    const QJsonValue stored = row.value(QLatin1String("eligibility_criteria"));
    if (stored.isObject())
        criteria = stored.toObject();
    else if (stored.isString())
        criteria = QJsonDocument::fromJson(stored.toString().toUtf8()).object();
    for (const FbrCriterion& c : kFbrCriteria)
        m.*c.field = criteria.value(QLatin1String(c.key)) == QJsonValue(true);

    m.sandboxTestedAt = fbrReadStamp(row, "sandbox_tested_at");
    m.updatedAt = fbrReadStamp(row, "updated_at").value_or(Clock::instance().now());
    return m;
}

QJsonObject FbrSettingsModel::toJson() const
{
    // Written as text in this order; a JSON object would sort its keys.
    QStringList criteria;
    for (const FbrCriterion& c : kFbrCriteria)
        criteria << QStringLiteral("\"%1\":%2").arg(QLatin1String(c.key), this->*c.field ? QStringLiteral("true") : QStringLiteral("false"));
    return QJsonObject{
        {"id", id},
        {"business_id", businessId},
        {"is_enabled", isEnabled},
        {"default_invoice_mode", defaultInvoiceMode},
        {"ntn", ntn},
        {"strn", strn},
        {"business_category", businessCategory},
        {"is_tier1_retailer", isTier1Retailer},
        {"eligibility_criteria", QLatin1Char('{') + criteria.join(QLatin1Char(',')) + QLatin1Char('}')},
        {"selected_integrator", selectedIntegrator},
        {"environment", environment},
        {"pos_id", posId},
        {"sandbox_tested", sandboxTested},
        {"sandbox_tested_at", sandboxTestedAt ? QJsonValue(fbrIsoText(*sandboxTestedAt)) : QJsonValue(QJsonValue::Null)},
        {"is_production_authorized", isProductionAuthorized},
        {"tax_rate", taxRate},
        {"updated_at", fbrIsoText(updatedAt)},
    };
}

bool FbrSettingsModel::isSandbox() const { return environment.compare(QLatin1String("sandbox"), Qt::CaseInsensitive) == 0; }
bool FbrSettingsModel::isProduction() const { return environment.compare(QLatin1String("production"), Qt::CaseInsensitive) == 0; }

QList<FbrSetupGap> FbrSettingsModel::setupGaps() const
{
    QList<FbrSetupGap> gaps;
    if (fbrDigitCount(ntn) < kFbrShortestNtn)
        gaps << FbrSetupGap::ntn;
    if (!fbr_invoice_body::posIdNumber(posId))
        gaps << FbrSetupGap::posId;
    if (authToken.trimmed().isEmpty() && !sandboxTested && !isProductionAuthorized)
        gaps << FbrSetupGap::token;
    return gaps;
}

bool FbrSettingsModel::isLinkComplete() const { return isEnabled && setupGaps().isEmpty(); }

bool FbrSettingsModel::reportsFromHere() const { return isLinkComplete() && !authToken.trimmed().isEmpty(); }

} // namespace tv
