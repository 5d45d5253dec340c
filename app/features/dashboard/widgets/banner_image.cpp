#include "banner_image.h"

namespace tv {

BannerImage::BannerImage(const QString&, BannerPictureCache*, QWidget* parent) : QWidget(parent) {}

} // namespace tv
