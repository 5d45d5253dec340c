#include "camera_code_source.h"

#include <QtCore/QTimer>

namespace tv {

namespace {

// The camera of a build without camera support: it fails as soon as it starts, so the sheet shows
// why and offers the manual field.
class UnsupportedCamera : public CameraCodeSource {
public:
    using CameraCodeSource::CameraCodeSource;

    void start() override
    {
        // Later, as a real camera reports, so the sheet is built before its veil shows.
        QTimer::singleShot(0, this, [this] { emit failed(QStringLiteral("unsupported")); });
    }
    void setTorch(bool) override {}
    void switchCamera() override {}
};

CameraCodeSourceFactory& factory()
{
    static CameraCodeSourceFactory made;
    return made;
}

} // namespace

void setCameraCodeSourceFactory(CameraCodeSourceFactory made)
{
    factory() = std::move(made);
}

CameraCodeSource* createCameraCodeSource(QObject* parent)
{
    if (factory())
        return factory()(parent);
    return new UnsupportedCamera(parent);
}

} // namespace tv

#include "moc_camera_code_source.cpp"
