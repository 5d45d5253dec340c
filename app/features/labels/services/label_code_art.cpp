#include "label_code_art.h"

#include <QtCore/QRectF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

namespace tv {

namespace {

// White modules each side that the symbology's scanners expect: the EAN family's own, ten for
// the others, four around a QR code (its image already carries one).
struct Quiet {
    int left, right;
};

Quiet quietOf(CodeFormat format)
{
    switch (format) {
    case CodeFormat::ean13: return {11, 7};
    case CodeFormat::ean8: return {7, 7};
    case CodeFormat::upcA: return {9, 9};
    case CodeFormat::qrCode: return {3, 3};
    case CodeFormat::code128:
    case CodeFormat::code39: break;
    }
    return {10, 10};
}

bool dark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

} // namespace

LabelCodeArt LabelCodeArt::of(CodeFormat format, const QString& text)
{
    LabelCodeArt art;
    art.m_format = format;
    art.m_modules = CodeImages::encode(format, text);
    const Quiet quiet = quietOf(format);
    art.m_quietLeft = quiet.left;
    art.m_quietRight = quiet.right;
    return art;
}

int LabelCodeArt::modulesAcross() const
{
    return isNull() ? 0 : m_quietLeft + int(m_modules.width()) + m_quietRight;
}

void LabelCodeArt::paint(QPainter& painter, const QRectF& box, double whiteAround) const
{
    if (isNull() || box.width() <= 0 || box.height() <= 0)
        return;
    QRectF field = box;
    qreal moduleWidth = 0;
    if (isSquare()) {
        const qreal side = std::min(box.width(), box.height());
        field = QRectF(0, 0, side, side);
        field.moveCenter(box.center());
        moduleWidth = side / modulesAcross();
    } else {
        // As wide as the bars fit the box and the bars with their quiet zones fit the box and
        // the white beside it.
        const int bars = int(m_modules.width());
        moduleWidth = std::min(box.width() / bars, (box.width() + 2 * std::max(0.0, whiteAround)) / modulesAcross());
        field = QRectF(0, box.top(), moduleWidth * modulesAcross(), box.height());
        field.moveLeft(box.center().x() - field.width() / 2);
    }
    // A linear code is one row of modules as tall as the box; a QR code's modules are square.
    const int rows = isSquare() ? int(m_modules.height()) : 1;
    const qreal moduleHeight = isSquare() ? moduleWidth : field.height();
    const qreal top = isSquare() ? field.top() + m_quietLeft * moduleWidth : field.top();
    const qreal left = field.left() + m_quietLeft * moduleWidth;

    // One filled path of every dark run: no seams between neighbouring modules, no outline.
    QPainterPath bars;
    for (int y = 0; y < rows; ++y) {
        const int width = int(m_modules.width());
        for (int x = 0; x < width;) {
            if (!dark(m_modules, x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && dark(m_modules, x, y))
                ++x;
            bars.addRect(QRectF(left + start * moduleWidth, top + y * moduleHeight, (x - start) * moduleWidth, moduleHeight));
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.fillRect(field, Qt::white);
    painter.setBrush(Qt::black);
    painter.drawPath(bars);
    painter.restore();
}

} // namespace tv
