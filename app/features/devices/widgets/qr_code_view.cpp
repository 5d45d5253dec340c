/*
 * Turns a text into a QR image once in setText and scales that image on each paint. The widget is
 * a fixed square, and without a code it stays plain white.
 */
#include "features/devices/widgets/qr_code_view.h"

#include "core/documents/code_images.h"

#include <QtGui/QPainter>

namespace tv {

QrCodeView::QrCodeView(int side, QWidget* parent) : QWidget(parent)
{
    setObjectName("qrCodeView");
    setFixedSize(side, side);
}

void QrCodeView::setText(const QString& text)
{
    m_text = text;
    m_code = CodeImages::qrCode(text);
    update();
}

void QrCodeView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_code.isNull())
        return;
    // Whole pixels per module keep the code readable by a camera.
    const int modules = m_code.width();
    // At least 8 pixels are set aside for the white border, and rounding down adds to it. With a
    // side of 170 and 29 modules, 162 / 29 gives 5, so 145 pixels are drawn from offset 12.
    const int scale = qMax(1, (width() - 8) / modules);
    const int drawn = modules * scale;
    const QRect target((width() - drawn) / 2, (height() - drawn) / 2, drawn, drawn);
    // Smoothing would blur the edges between modules.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(target, m_code);
}

} // namespace tv

#include "moc_qr_code_view.cpp"
