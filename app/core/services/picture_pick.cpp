/*
 * Asks the device for a picture, compresses it for upload and turns each way this can end into a
 * PicturePick outcome; one catch around both steps keeps exceptions from the caller.
 */
#include "picture_pick.h"

#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "entity_media_service.h"

namespace tv {

QCoro::Task<PicturePick> pickPictureForUpload(bool preferCamera)
{
    try {
        const auto picked = co_await EntityMediaService::instance().pickImageBytesFromDevice(preferCamera);
        // No result and empty bytes both count as cancelled, the default outcome.
        if (!picked || picked->isEmpty())
            co_return PicturePick{};
        const auto compressed = EntityMediaService::compressForCloud(*picked);
        if (!compressed || compressed->isEmpty())
            co_return PicturePick{.outcome = PicturePick::Outcome::unsupported};
        co_return PicturePick{.outcome = PicturePick::Outcome::picked, .bytes = *compressed};
    } catch (...) {
        notice(QStringLiteral("pickPictureForUpload error: "), error_hooks::currentExceptionText());
        co_return PicturePick{.outcome = PicturePick::Outcome::failed};
    }
}

} // namespace tv
