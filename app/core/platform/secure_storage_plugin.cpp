/*
 * Supplies the default batch write: entries go through write() one at a time, and nothing here
 * undoes earlier ones when a later one fails.
 */
#include "secure_storage_plugin.h"

namespace tv {

QCoro::Task<PlatformStatus> SecureStoragePlugin::writeAll(Entries entries)
{
    for (const auto& [key, value] : entries) {
        const PlatformStatus s = co_await write(key, value);
        if (!s.ok())
            co_return s;
    }
    co_return PlatformStatus::success();
}

} // namespace tv
