/*
 * Waits for the device's image picker, ends with none on a cancelled or empty pick, and compresses
 * the rest.
 */
#include "party_photo_pick.h"

#include "core/services/entity_media_service.h"

namespace tv {

QCoro::Task<std::optional<QByteArray>> pickPartyPhoto()
{
    const std::optional<QByteArray> picked = co_await EntityMediaService::instance().pickImageBytesFromDevice();
    if (!picked || picked->isEmpty())
        co_return std::nullopt;
    co_return EntityMediaService::compressForCloud(*picked);
}

} // namespace tv
