#pragma once
// A picture chosen on this device (camera or files) and made small enough to upload, or why
// there is none; the one way the profile, sign-up and business pages take a picture.
#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>

namespace tv {

struct PicturePick {
    enum class Outcome { picked, cancelled, unsupported, failed };
    Outcome outcome = Outcome::cancelled;
    QByteArray bytes{}; // the compressed picture when picked

    bool picked() const { return outcome == Outcome::picked; }
};

// Never throws: a failing picker is a notice line and Outcome::failed.
QCoro::Task<PicturePick> pickPictureForUpload(bool preferCamera = false);

} // namespace tv
