#pragma once
// A code encoded once and painted as vector modules, so a label printed at any resolution keeps
// sharp black bars on a white quiet zone that no viewer or driver smooths.
#include "core/documents/code_images.h"

#include <QtCore/QString>
#include <QtGui/QImage>

class QPainter;
class QRectF;

namespace tv {

class LabelCodeArt {
public:
    LabelCodeArt() = default;
    // Nothing to paint when the encoder refuses the text.
    static LabelCodeArt of(CodeFormat format, const QString& text);

    bool isNull() const { return m_modules.isNull(); }
    bool isSquare() const { return m_format == CodeFormat::qrCode; }
    // Modules across, the quiet zones included.
    int modulesAcross() const;

    // Paints the code black on white in the box. A linear code's bars stay within the box at
    // its full height, centred; its quiet zones may reach into whiteAround, the white the caller
    // keeps on each side of the box, so a dense code is not squeezed for white already there.
    // A QR code is the largest centred square, its quiet zone within that square.
    void paint(QPainter& painter, const QRectF& box, double whiteAround = 0) const;

private:
    CodeFormat m_format = CodeFormat::code128;
    QImage m_modules;
    int m_quietLeft = 0;
    int m_quietRight = 0;
};

} // namespace tv
