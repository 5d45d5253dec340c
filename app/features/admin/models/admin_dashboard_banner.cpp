/*
 * Turns one dashboard banner into JSON and back, accepting both spellings of the keys it reads but
 * writing the camel-case one. Reading fills each gap with a default, and an id that is missing is
 * derived from the title, so the same document gives the same id each time. The image addresses
 * stay optional throughout, and a blank one counts as absent.
 */
#include "admin_dashboard_banner.h"

#include "operator_json.h"

#include <QtCore/QJsonArray>

#include <cmath>

namespace tv {

namespace {
// The hash the console used for banners saved without an id, so their ids stay the same.
qint32 titleHash(const QString& title)
{
    // The sum wraps in unsigned arithmetic, where overflow is defined, and is then read as signed:
    // "Ab" gives 65 * 31 + 98 = 2113, and a long title can give a negative number.
    qint32 h = 0;
    for (const QChar c : title)
        h = qint32(quint32(h) * 31u + c.unicode());
    return h;
}

// The first key that is present and not null decides, even when its value is unreadable; the
// second key is not tried then.
quint32 readColour(const QJsonObject& json)
{
    for (const char* key : {"colorCode", "color_code"}) {
        const QJsonValue v = json.value(QLatin1String(key));
        // Only the low 32 bits are kept, so 4280640491 and its signed form -14326805 both give
        // 0xFF2563EB.
        if (v.isDouble())
            return quint32(qint64(std::trunc(v.toDouble())));
        if (v.isString()) {
            bool ok = false;
            // The text is read as a decimal number; a form such as "0xFF2563EB" fails and takes
            // the default.
            const qint64 n = v.toString().trimmed().toLongLong(&ok);
            return ok ? quint32(n) : 0xFF2563EB;
        }
        if (!v.isUndefined() && !v.isNull())
            return 0xFF2563EB;
    }
    return 0xFF2563EB;
}
} // namespace

AdminDashboardBanner AdminDashboardBanner::fromJson(const QJsonObject& json)
{
    using namespace operator_json;
    AdminDashboardBanner b;
    // The title is read before the id, because the fallback id is made from it: "Ab" without an id
    // becomes "B_2113".
    b.title = text(json, {"title"}).value_or(QString());
    b.id = text(json, {"id"}).value_or(QStringLiteral("B_") + QString::number(titleHash(b.title)));
    b.subtitle = text(json, {"subtitle"}).value_or(QString());
    b.buttonText = text(json, {"buttonText", "button_text"}).value_or(QStringLiteral("Explore"));
    b.buttonLink = text(json, {"buttonLink", "button_link"}).value_or(QStringLiteral("/reports"));
    b.active = activeFlag(json);
    b.colorCode = readColour(json);
    b.desktopImageUrl = trimmedText(json, {"desktopImageUrl", "desktop_image_url"});
    b.mobileImageUrl = trimmedText(json, {"mobileImageUrl", "mobile_image_url"});
    b.imageUrl = trimmedText(json, {"imageUrl", "image_url"});
    b.bannerType = text(json, {"bannerType", "banner_type"}).value_or(QStringLiteral("image"));
    return b;
}

QJsonObject AdminDashboardBanner::toJson() const
{
    // The colour is widened to 64 bits, since an opaque colour exceeds the range of a signed
    // 32-bit integer and would turn negative.
    QJsonObject o{{"id", id},
                  {"title", title},
                  {"subtitle", subtitle},
                  {"buttonText", buttonText},
                  {"buttonLink", buttonLink},
                  {"active", active},
                  {"colorCode", qint64(colorCode)},
                  {"bannerType", bannerType}};
    if (desktopImageUrl)
        o.insert(QStringLiteral("desktopImageUrl"), *desktopImageUrl);
    if (mobileImageUrl)
        o.insert(QStringLiteral("mobileImageUrl"), *mobileImageUrl);
    if (imageUrl)
        o.insert(QStringLiteral("imageUrl"), *imageUrl);
    return o;
}

QList<AdminDashboardBanner> AdminDashboardBanner::listFromJson(const QJsonValue& list)
{
    QList<AdminDashboardBanner> out;
    // A value that is not an array gives an empty array here, and so an empty list.
    for (const QJsonValue& v : list.toArray())
        if (v.isObject())
            out << fromJson(v.toObject());
    return out;
}

bool AdminDashboardBanner::hasImage() const
{
    // The fields can also be set without fromJson, so blank text is tested for again here.
    const auto present = [](const std::optional<QString>& s) { return s && !s->trimmed().isEmpty(); };
    return present(desktopImageUrl) || present(mobileImageUrl) || present(imageUrl);
}

} // namespace tv
