#pragma once
// The camera behind the scanner sheet: it decodes the codes in its frames and says when it cannot
// run. Tests and other platforms put their own camera in through the factory.
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <functional>

namespace tv {

// One camera that reads codes, running from start() until it is deleted.
class CameraCodeSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void setTorch(bool on) = 0;
    // Moves to the device's next camera (front and back).
    virtual void switchCamera() = 0;

signals:
    // The codes of one frame, in the order found; a code without a text value comes as an empty text.
    void detected(const QStringList& codes);
    // The latest picture, for the live view.
    void frameReady(const QImage& frame);
    // The camera cannot run; errorName is the camera's own name for why ("unsupported").
    void failed(const QString& errorName);
};

// A new camera owned by parent, or none when none can be made.
using CameraCodeSourceFactory = std::function<CameraCodeSource*(QObject* parent)>;

// Replaces how cameras are made; an empty factory restores the built-in one.
void setCameraCodeSourceFactory(CameraCodeSourceFactory factory);
CameraCodeSource* createCameraCodeSource(QObject* parent);

} // namespace tv
