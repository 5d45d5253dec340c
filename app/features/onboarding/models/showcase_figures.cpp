/*
 * Turns a clock value or a canvas size into the texts, offsets and rectangles of the illustration
 * cards. The functions keep no state beyond constant tables and curves, so the same input gives
 * the same picture. The two easing functions clamp their input to 0..1; the figure functions take
 * t as it comes.
 */
#include "showcase_figures.h"

#include "l10n/translate.h"

#include <QtCore/QEasingCurve>

#include <algorithm>
#include <array>
#include <cmath>

namespace tv::showcase {

namespace {
QEasingCurve bezier(double x1, double y1, double x2, double y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The spline starts at (0, 0) by itself; the segment has to end at (1, 1) to make a complete
    // curve.
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

qint64 roundedBetween(double from, double span, double t)
{
    return std::llround(from + span * t);
}
} // namespace

double easeInOut(double t)
{
    static const QEasingCurve curve = bezier(0.42, 0, 0.58, 1);
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

double easeOutCubic(double t)
{
    static const QEasingCurve curve = bezier(0.215, 0.61, 0.355, 1);
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

QString groupedRupees(qint64 value)
{
    const QString digits = QString::number(std::abs(value));
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        // A comma goes in where the figures still to come are a multiple of three: for 138500 that
        // is at i = 3, as 6 - 3 = 3. The test for i > 0 keeps a comma from leading.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return value < 0 ? u'-' + out : out;
}

QString ledgerTotal(double t)
{
    return QStringLiteral("Rs. ") + groupedRupees(roundedBetween(138500, 4350, t));
}

QString profitFigure(double t)
{
    return translate(QStringLiteral("+ Rs. %1 Net")).arg(roundedBetween(82400, 6200, t));
}

QString growthChip(double t)
{
    return u'+' + QString::number(roundedBetween(18, 10, t)) + u'%';
}

QList<double> ledgerRowOffsets(double t)
{
    return {4 * (1 - t), 3 * t, 2 * (1 - t)};
}

double scanLineTop(double t)
{
    return 10 + 68 * t;
}

QList<QRectF> barcodeBars(QSizeF size)
{
    static constexpr std::array<double, 15> widths{3.0, 1.5, 4.0, 2.0, 1.5, 3.5, 2.0, 4.0, 1.5, 2.5, 3.0, 1.5, 4.0, 2.0, 3.0};
    QList<QRectF> bars;
    double x = 8;
    for (size_t i = 0; i < widths.size(); ++i) {
        // Stops at the first bar that would start in the right margin. The left edges run 8, then
        // 8 + 3 + 3.5 = 14.5, then 14.5 + 1.5 + 2.5 = 18.5.
        if (x >= size.width() - 8)
            break;
        bars << QRectF(QPointF(x, 6), QPointF(x + widths[i], size.height() - 6));
        x += widths[i] + (i % 2 == 0 ? 3.5 : 2.5);
    }
    return bars;
}

QList<SparkBar> sparkBars(QSizeF size, double progress)
{
    static constexpr std::array<double, 7> shares{0.36, 0.52, 0.44, 0.68, 0.6, 0.85, 0.96};
    static const QStringList days{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const double slot = size.width() / 7;
    const double barWidth = std::clamp(slot * 0.48, 14.0, 28.0);
    const double baseline = size.height() - 18;
    QList<SparkBar> bars;
    for (int i = 0; i < 7; ++i) {
        const double centre = slot * i + slot / 2;
        // With a height of 118 the baseline is 100, so the last bar ends up 0.96 * 90 = 86.4 high.
        const double height = std::max(0.0, shares[size_t(i)] * (baseline - 10) * progress);
        bars << SparkBar{QRectF(centre - barWidth / 2, baseline - height, barWidth, height), QPointF(centre, baseline + 4),
                         days[i], i == 6};
    }
    return bars;
}

QList<QPointF> packetDots(QSizeF size, double phase)
{
    QList<QPointF> dots;
    for (int i = 0; i < 3; ++i) {
        // Only the fraction of f counts, so a dot leaving on the right comes back on the left: i =
        // 2 at phase 0.5 gives 1.167, drawn at 0.167 of the way.
        const double f = i / 3.0 + phase;
        dots << QPointF(4 + (f - std::floor(f)) * (size.width() - 8), size.height() / 2);
    }
    return dots;
}

} // namespace tv::showcase
