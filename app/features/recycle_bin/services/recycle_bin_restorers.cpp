#include "recycle_bin_restorers.h"

#include <QtCore/QHash>

#include <mutex>

namespace tv {

namespace {

struct Registry {
    std::mutex lock;
    QHash<QString, RecycleBinRestorer> restorers;
};

Registry& registry()
{
    static Registry r;
    return r;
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
    const auto it = r.restorers.constFind(entityType);
    if (it == r.restorers.cend())
        return std::nullopt;
    return *it;
}

} // namespace tv
