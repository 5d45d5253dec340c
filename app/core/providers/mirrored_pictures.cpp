/*
 * Fills a row's blank picture column from a map looked up by media kind and row id; take()
 * replaces that map whole.
 */
#include "mirrored_pictures.h"

#include "core/app_context.h"
#include "core/services/entity_media_service.h"

namespace tv {

QVariantMap MirroredPictures::applied(QVariantMap row) const
{
    const QString id = row.value(QStringLiteral("id")).toString();
    // Without an id there is no key to look up; a column holding only spaces counts as blank.
    if (id.isEmpty() || !row.value(m_column).toString().trimmed().isEmpty())
        return row;
    const QString mirrored = m_map.value(EntityMediaService::entityKey(m_kind, id));
    if (!mirrored.isEmpty())
        row.insert(m_column, mirrored);
    return row;
}

QCoro::Task<QHash<QString, QString>> MirroredPictures::fetch(AppContext& context, QString business)
{
    return context.service<EntityMediaService>().syncEntityMediaMirror(std::move(business));
}

} // namespace tv
