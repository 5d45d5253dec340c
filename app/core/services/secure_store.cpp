/*
 * Passes reads, writes and removals of keyed values to the platform's secure storage plugin. The
 * four basic methods look the plugin up on each call and return a failure when there is none. The
 * other methods build on them and change only how failure reaches the caller: as an exception, or
 * as a plain flag after a limited wait.
 */
#include "secure_store.h"

#include "core/app_context.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/secure_storage_plugin.h"
#include "core/utils/async.h"

#include <stdexcept>

namespace tv {

const SecureStore& SecureStore::instance()
{
    return AppContext::current().secureStore();
}

namespace {
SecureStoragePlugin* plugin()
{
    return PluginRegistry::instance().get<SecureStoragePlugin>(plugin_names::secureStorage);
}
const QString kMissing = QStringLiteral("secure storage is not available");
} // namespace

QCoro::Task<PlatformResult<QString>> SecureStore::read(QString key) const
{
    auto* p = plugin();
    if (!p)
        co_return PlatformResult<QString>::failure(kMissing);
    co_return co_await p->read(key);
}

QCoro::Task<PlatformStatus> SecureStore::write(QString key, QString value) const
{
    auto* p = plugin();
    if (!p)
        co_return PlatformStatus::failure(kMissing);
    co_return co_await p->write(key, value);
}

QCoro::Task<PlatformStatus> SecureStore::remove(QString key) const
{
    auto* p = plugin();
    if (!p)
        co_return PlatformStatus::failure(kMissing);
    co_return co_await p->remove(key);
}

QCoro::Task<PlatformStatus> SecureStore::writeAll(Entries entries) const
{
    auto* p = plugin();
    if (!p)
        co_return PlatformStatus::failure(kMissing);
    co_return co_await p->writeAll(std::move(entries));
}

// The message names the value by what, not by its key: with "the token" and no plugin it reads
// "Reading the token failed: secure storage is not available".
QCoro::Task<std::optional<QString>> SecureStore::readOrThrow(QString key, QString what) const
{
    const auto r = co_await read(key);
    if (!r.ok())
        throw std::runtime_error(("Reading " + what + " failed: " + r.error).toStdString());
    co_return r.value;
}

// Completing without an exception means the plugin reported success.
QCoro::Task<> SecureStore::writeOrThrow(QString key, QString value, QString what) const
{
    const auto r = co_await write(key, value);
    if (!r.ok())
        throw std::runtime_error(("Saving " + what + " failed: " + r.error).toStdString());
}

// answered is set only by a successful read in time. A failed read and one that ran out of time
// look the same to the caller, and value then keeps its default.
QCoro::Task<SecureStore::BoundedRead> SecureStore::readWithin(QString key, std::chrono::milliseconds limit) const
{
    const auto answer = co_await withTimeout(read(key), limit);
    BoundedRead out;
    if (answer && answer->ok()) {
        out.answered = true;
        out.value = answer->value;
    }
    co_return out;
}

// true means success was reported within the limit; false does not tell an error from a missing
// answer.
QCoro::Task<bool> SecureStore::writeWithin(QString key, QString value, std::chrono::milliseconds limit) const
{
    const auto answer = co_await withTimeout(write(key, value), limit);
    co_return answer && answer->ok();
}

QCoro::Task<bool> SecureStore::writeAllWithin(Entries entries, std::chrono::milliseconds limit) const
{
    // The entries are moved on, so a retry needs the caller's own copy.
    const auto answer = co_await withTimeout(writeAll(std::move(entries)), limit);
    co_return answer && answer->ok();
}

QCoro::Task<bool> SecureStore::removeWithin(QString key, std::chrono::milliseconds limit) const
{
    const auto answer = co_await withTimeout(remove(key), limit);
    co_return answer && answer->ok();
}

} // namespace tv
