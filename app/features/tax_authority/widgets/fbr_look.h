#pragma once
// The colours and the card frame the tax-authority screens share.
#include <QtGui/QColor>
#include <QtCore/QString>

class QAbstractButton;
class QFrame;
class QLabel;
class QWidget;

namespace tv::fbr_look {

inline const QColor kGreen{0x16, 0xA3, 0x4A};
inline const QColor kRose{0xE1, 0x1D, 0x48};
inline const QColor kAmber{0xD9, 0x77, 0x06};
inline const QColor kOrange{0xEA, 0x58, 0x0C};
inline const QColor kRed{0xDC, 0x26, 0x26};

// A rounded, bordered box in the colour given (its tint as the fill), or in the card colour.
QString boxStyle(const QString& objectName, const QColor& colour);
QString cardStyle(const QString& objectName);
// A small pill with the text in capitals' colour on its own tint.
QLabel* badge(const QString& text, const QColor& colour, QWidget* parent);
void paintBadge(QLabel* badge, const QColor& colour);
// A check box or radio button with its text as a wrapping label beside it (a button's own text
// never wraps, which would hold a phone-wide page open); a tap on the text taps the button.
QWidget* wrappingChoice(QAbstractButton* button, const QString& text, QWidget* parent);

} // namespace tv::fbr_look
