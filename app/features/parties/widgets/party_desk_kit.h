#pragma once
// The small pieces the desktop customer and supplier views are drawn with: the colours that carry
// a balance's meaning, tinted pills and coloured main buttons, and the few marks the icon set
// lacks (arrows, paper clip).
#include "core/widgets/icons.h"
#include "features/parties/services/party_desk.h"

#include <QtGui/QColor>

#include <optional>

class QPainter;
class QPushButton;
class QRectF;
class QWidget;

namespace tv {

namespace desk_kit {

enum class Mark { arrowUp, arrowDown, paperClip };

inline const QColor kGet{0x16, 0xA3, 0x4A};
inline const QColor kGive{0xDC, 0x26, 0x26};
inline const QColor kOrange{0xEA, 0x58, 0x0C};
inline const QColor kIndigo{0x4F, 0x46, 0xE5};
inline const QColor kBlue{0x25, 0x63, 0xEB};

// Green, red or the theme's muted text colour.
QColor toneColour(DeskTone tone);
void paintMark(QPainter& p, Mark mark, const QRectF& box, const QColor& colour);

// A rounded pill tinted with the colour, its icon and bold label in the colour.
QPushButton* pill(const QString& label, const QColor& colour, IconKind icon, QWidget* parent);
// A full-width main button filled with the colour, white bold text, an arrow before it.
QPushButton* mainButton(const QString& label, const QColor& colour, Mark arrow, QWidget* parent);
// Restyles a pill or main button after a change of theme.
void restyle(QPushButton* button);

} // namespace desk_kit

} // namespace tv
