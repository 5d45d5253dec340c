#include "mirror_domains.h"

#include "cashier_roster.h"
#include "entity_media_service.h"

#include <QtCore/QList>
#include <QtCore/QMutex>

namespace tv {

namespace {

struct Registry {
    QMutex lock;
    QList<MirrorDomain> domains{
        {EntityMediaService::kMirrorDomain},
        {CashierRoster::kDomain},
        {QStringLiteral("device_pins")},
    };
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

void MirrorDomains::add(MirrorDomain domain)
{
    Registry& r = registry();
    QMutexLocker guard(&r.lock);
    for (MirrorDomain& known : r.domains)
        if (known.name == domain.name) {
            known = std::move(domain);
            return;
        }
    r.domains.append(std::move(domain));
}

QStringList MirrorDomains::names()
{
    Registry& r = registry();
    QMutexLocker guard(&r.lock);
    QStringList out;
    for (const MirrorDomain& d : std::as_const(r.domains))
        out.append(d.name);
    return out;
}

bool MirrorDomains::has(const QString& name)
{
    Registry& r = registry();
    QMutexLocker guard(&r.lock);
    for (const MirrorDomain& d : std::as_const(r.domains))
        if (d.name == name)
            return true;
    return false;
}

QStringList MirrorDomains::refreshed()
{
    Registry& r = registry();
    QMutexLocker guard(&r.lock);
    QStringList out;
    for (const MirrorDomain& d : std::as_const(r.domains))
        if (d.refreshed)
            out.append(d.name);
    return out;
}

bool MirrorDomains::isAnnouncedOnly(const QString& name)
{
    Registry& r = registry();
    QMutexLocker guard(&r.lock);
    for (const MirrorDomain& d : std::as_const(r.domains))
        if (d.name == name)
            return d.announcedOnly;
    return false;
}

QStringList MirrorDomains::recordLists(const QString& name)
{
    Registry& r = registry();
    QMutexLocker guard(&r.lock);
    for (const MirrorDomain& d : std::as_const(r.domains))
        if (d.name == name)
            return d.recordLists;
    return {};
}

} // namespace tv
