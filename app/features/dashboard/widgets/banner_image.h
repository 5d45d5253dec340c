#pragma once
// A banner's picture from an address: a "data:image" address decoded on the device (once, when a
// cache is given), a web address loaded with a disk cache; the placeholder when neither works.
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtWidgets/QWidget>

namespace tv {

// Decoded pictures by their whole address, kept for the run.
using BannerPictureCache = QHash<QString, QByteArray>;

class BannerImage : public QWidget {
    Q_OBJECT
public:
    BannerImage(const QString& address, BannerPictureCache* cache, QWidget* parent = nullptr);
};

} // namespace tv
