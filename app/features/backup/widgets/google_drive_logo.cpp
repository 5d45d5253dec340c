#include "google_drive_logo.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace tv {

namespace {

// An upward triangle over its whole box: the base along the bottom, the apex at the top's middle.
void fillTriangle(QPainter& p, const QRectF& box, const QColor& colour)
{
    QPainterPath path;
    path.moveTo(box.left(), box.bottom());
    path.lineTo(box.right(), box.bottom());
    path.lineTo(box.center().x(), box.top());
    path.closeSubpath();
    p.fillPath(path, colour);
}

} // namespace

GoogleDriveLogo::GoogleDriveLogo(QWidget* parent) : QWidget(parent)
{
    setFixedSize(40, 40);
}

void GoogleDriveLogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A mark, not writing: it keeps its look in a right-to-left window.
    fillTriangle(p, QRectF(10, 4, 20, 22), QColor(0x0F, 0x9D, 0x58));
    fillTriangle(p, QRectF(0, 26, 22, 12), QColor(0x42, 0x85, 0xF4));
    fillTriangle(p, QRectF(18, 26, 22, 12), QColor(0xDB, 0x44, 0x37));
}

} // namespace tv

#include "moc_google_drive_logo.cpp"
