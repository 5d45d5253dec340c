#include "recycle_bin_restorers.h"

#include <QtCore/QHash>

#include <mutex>

namespace tv {

namespace {

struct Registry {
    std::mutex lock;
    QHash<QString, RecycleBinRestorer> restorers;
    QHash<QString, RecycleBinPurger> purgers;
};

Registry& registry()
{
    static Registry r;
    return r;
}

template <class Step>
std::optional<Step> findIn(const QHash<QString, Step>& steps, const QString& entityType)
{
    const auto it = steps.constFind(entityType);
    if (it == steps.cend())
        return std::nullopt;
    return *it;
}

} // namespace

void RecycleBinRestorers::add(const QString& entityType, RecycleBinRestorer restorer)
{
    Registry& r = registry();
    const std::lock_guard held(r.lock);
    r.restorers.insert(entityType, std::move(restorer));
}

std::optional<RecycleBinRestorer> RecycleBinRestorers::find(const QString& entityType)
{
    Registry& r = registry();
    const std::lock_guard held(r.lock);
    return findIn(r.restorers, entityType);
}

void RecycleBinPurgers::add(const QString& entityType, RecycleBinPurger purger)
{
    Registry& r = registry();
    const std::lock_guard held(r.lock);
    r.purgers.insert(entityType, std::move(purger));
}

std::optional<RecycleBinPurger> RecycleBinPurgers::find(const QString& entityType)
{
    Registry& r = registry();
    const std::lock_guard held(r.lock);
    return findIn(r.purgers, entityType);
}

} // namespace tv
