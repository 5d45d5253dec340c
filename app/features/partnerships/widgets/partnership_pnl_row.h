#pragma once
// What the profit and loss tab and its dialogs share: one row of a statement (the label at the
// leading edge, the figure at the trailing edge) and the tones its figures take.
#include <QtGui/QColor>
#include <QtCore/QString>

class QWidget;

namespace tv {


// What a figure says: a profit, a loss, what the partners share, something still to be done.
enum class PnlTone { plain, profit, loss, distributable, pending };

// The tone's colour in the current theme (the plain tone: the theme's text colour).
QColor pnlToneColor(PnlTone tone);
// "profit", "loss", …: kept on a figure as its "tone" property, so what it says can be read back.
QString pnlToneName(PnlTone tone);

// A row named objectName holding the labels "pnlRowLabel" and "pnlRowValue". A bold row is drawn
// larger and heavier. The label wraps on a narrow window; the figure never does. Its weight and
// colour come from pnlStyleSheet() on a widget that holds it.
QWidget* pnlRow(const QString& objectName, const QString& label, const QString& value, bool bold, PnlTone tone, QWidget* parent);
// Makes a row's figure bold, as a bold row's is.
void setPnlFigureBold(QWidget* row, bool bold);

// The look of the rows, the statement cards ("pnlCard"), their status pills ("pnlCardStatus",
// by tone) and dividers ("pnlDivider") in the current theme, set once on the widget holding them:
// a style sheet of its own on every label made a list of three years' cards slow to show.
QString pnlStyleSheet();

} // namespace tv
