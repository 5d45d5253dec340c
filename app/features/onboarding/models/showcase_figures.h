#pragma once
// The moving sample figures and the geometry of the onboarding's illustration cards, as plain
// functions of the clock values, so the drawing code only paints what these answer.
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

namespace tv::showcase {

// The curves the cards lay over the raw pulse value.
double easeInOut(double t);
double easeOutCubic(double t);

// Whole rupees with a comma between every three digits from the right ("138,500").
QString groupedRupees(qint64 value);
// "Rs. 138,500" at t = 0 up to "Rs. 142,850" at t = 1.
QString ledgerTotal(double t);
// "+ Rs. 82400 Net" up to "+ Rs. 88600 Net": never grouped.
QString profitFigure(double t);
// "+18%" up to "+28%".
QString growthChip(double t);
// How far each of the three ledger rows is pushed down, so they bob out of step.
QList<double> ledgerRowOffsets(double t);
// Top of the scanner's sweep line below the window's inner top edge.
double scanLineTop(double t);

// The fifteen barcode bars that fit a canvas of this size, left to right.
QList<QRectF> barcodeBars(QSizeF size);

struct SparkBar {
    QRectF bar;
    QPointF labelTop; // centre of the day label's top edge
    QString day;
    bool today; // the last, solid bar
};
// Seven weekday bars grown to the given share of their height.
QList<SparkBar> sparkBars(QSizeF size, double progress);

// Centres of the three packets travelling over the device bridge at this phase.
QList<QPointF> packetDots(QSizeF size, double phase);

} // namespace tv::showcase
