#include "features/devices/models/paired_since_watch.h"

namespace tv {

QSet<QString> PairedSinceWatch::idsOf(const QList<QVariantMap>& sessions)
{
    QSet<QString> ids;
    for (const QVariantMap& row : sessions) {
        const QString id = row.value(QStringLiteral("id")).toString();
        if (!id.isEmpty())
            ids.insert(id);
    }
    return ids;
}

void PairedSinceWatch::arm(const QList<QVariantMap>& sessions)
{
    m_known = idsOf(sessions);
    m_armed = true;
}

void PairedSinceWatch::disarm()
{
    m_armed = false;
    m_known.clear();
}

bool PairedSinceWatch::pairedSince(const QList<QVariantMap>& sessions)
{
    if (!m_armed)
        return false;
    const QSet<QString> now = idsOf(sessions);
    const bool added = !(now - m_known).isEmpty();
    // A removed row is forgotten, so a device that pairs again under its old id still counts.
    m_known = now;
    return added;
}

} // namespace tv
