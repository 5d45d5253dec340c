#pragma once
// Drawing helpers shared by the onboarding's illustration cards: their typeface, sample colours
// and the few shapes they repeat.
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>

class QPainter;
class QSizeF;

namespace tv::showcase {

namespace colour {
inline const QColor green{0x22, 0xC5, 0x5E};
inline const QColor paleGreen{0xBB, 0xF7, 0xD0};
inline const QColor red{0xF8, 0x71, 0x71};
inline const QColor indigo{0x81, 0x8C, 0xF8};
inline const QColor grey{0x94, 0xA3, 0xB8};
inline const QColor amber{0xF5, 0x9E, 0x0B};
inline const QColor paleAmber{0xFD, 0xE6, 0x8A};
inline const QColor sky{0x38, 0xBD, 0xF8};
inline const QColor paleSky{0xBA, 0xE6, 0xFD};
inline const QColor violet{0x8B, 0x5C, 0xF6};
inline const QColor slate{0x47, 0x55, 0x69};
inline const QColor ink{0x0F, 0x17, 0x2A};
inline const QColor navy{0x0B, 0x12, 0x20};
} // namespace colour

QColor withAlpha(QColor c, double alpha);
// The onboarding typeface at a pixel size and weight, optionally letter-spaced.
QFont cardFont(double pixelSize, int weight = QFont::Normal, double spacing = 0);
// One line of text in the box, elided at its end when it does not fit; answers its width.
double drawLine(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& colour,
                Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// One line shrunk until it fits the box's width.
void drawShrunk(QPainter& p, const QRectF& box, const QString& text, QFont font, const QColor& colour,
                Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter);
double textWidth(const QString& text, const QFont& font);
void fillRounded(QPainter& p, const QRectF& box, double radius, const QColor& fill, const QColor& outline = {},
                 double outlineWidth = 1);
// A pill sized to its text (and an optional leading dot), its right or left edge at x.
QRectF pill(QPainter& p, QPointF anchor, bool anchorRight, const QString& text, const QFont& font, const QColor& textColour,
            const QColor& fill, const QColor& dot = {});
// The application logo in a box, corners rounded.
void drawLogo(QPainter& p, const QRectF& box, double radius);

// The painters of the cards' small pictures, each on a canvas of the given size at the origin.
void paintBarcodeBars(QPainter& p, QSizeF size);
void paintSparkBars(QPainter& p, QSizeF size, double progress);
void paintPacketBridge(QPainter& p, QSizeF size, double phase);
void paintShieldArcs(QPainter& p, QSizeF size, double angle);

} // namespace tv::showcase
