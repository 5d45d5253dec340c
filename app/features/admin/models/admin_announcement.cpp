/*
 * Turns announcements from JSON into values and back. Reading accepts several spellings of some
 * keys and fills gaps with defaults, while writing uses one spelling for each key. The list reader
 * passes its objects one by one through the single reader.
 */
#include "admin_announcement.h"

#include "core/utils/clock.h"
#include "operator_json.h"

#include <QtCore/QJsonArray>

namespace tv {

AdminAnnouncement AdminAnnouncement::fromJson(const QJsonObject& json)
{
    using namespace operator_json;
    AdminAnnouncement a;
    a.title = text(json, {"title"}).value_or(QString());
    const QString createdText = text(json, {"createdAt", "created_at"}).value_or(QString());
    // A record without an id gets one made from its own text, so reading it again gives the same
    // id: title Sale and createdAt T give ANN_Sale_T. The raw text is used because the parsed date
    // may fall back to the clock.
    a.id = text(json, {"id"}).value_or(QStringLiteral("ANN_") + a.title + QLatin1Char('_') + text(json, {"createdAt"}).value_or(QString()));
    a.message = text(json, {"message"}).value_or(QString());
    a.imageUrl = text(json, {"imageUrl", "image_url"});
    a.type = text(json, {"type"}).value_or(QStringLiteral("info"));
    a.buttonText = text(json, {"buttonText", "button_text", "actionButtonText"});
    a.buttonLink = text(json, {"buttonLink", "button_link", "actionButtonLink"});
    a.active = activeFlag(json);
    a.targetPlatform = text(json, {"targetPlatform", "target_platform"}).value_or(QStringLiteral("all"));
    const QDateTime parsed = QDateTime::fromString(createdText, Qt::ISODateWithMs);
    a.createdAt = parsed.isValid() ? parsed : Clock::instance().now();
    return a;
}

QJsonObject AdminAnnouncement::toJson() const
{
    QJsonObject o{{"id", id},
                  {"title", title},
                  {"message", message},
                  {"type", type},
                  {"active", active},
                  {"targetPlatform", targetPlatform},
                  {"badgeText", badgeText},
                  {"createdAt", createdAt.toString(Qt::ISODateWithMs)}};
    // Optional fields are written only when set, so an absent one stays absent instead of becoming
    // an empty string.
    if (imageUrl)
        o.insert(QStringLiteral("imageUrl"), *imageUrl);
    if (buttonText)
        o.insert(QStringLiteral("buttonText"), *buttonText);
    if (buttonLink)
        o.insert(QStringLiteral("buttonLink"), *buttonLink);
    return o;
}

QList<AdminAnnouncement> AdminAnnouncement::listFromJson(const QJsonValue& list)
{
    QList<AdminAnnouncement> out;
    // A value that is not an array yields an empty list, and entries that are not objects are
    // skipped; the rest keep their order.
    for (const QJsonValue& v : list.toArray())
        if (v.isObject())
            out << fromJson(v.toObject());
    return out;
}

bool AdminAnnouncement::hasImage() const
{
    // An address of nothing but spaces counts as no image.
    return imageUrl && !imageUrl->trimmed().isEmpty();
}

} // namespace tv
