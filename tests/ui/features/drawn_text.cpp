/*
 * Records the text painted on a fake paint device and checks its layout. A QPainter opened on the
 * page is handed the page's engine, which ignores pixmaps, paths and polygons but appends a run
 * for each text item, its box already mapped to page coordinates. The queries and the two fault
 * functions read that list, so painting has to come first. Runs accumulate in drawing order and
 * are not cleared when painting begins again.
 */
#include "drawn_text.h"

#include <QtGui/QPaintEngine>
#include <QtGui/QTransform>

#include <algorithm>

namespace tv::test {

class DrawnTextPage::Engine : public QPaintEngine {
public:
    // Claiming every feature makes QPainter leave transforms to the engine, so text positions
    // arrive unmapped and the engine has to apply the transform itself.
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        // The transform is valid in the state only when its dirty flag is set; otherwise the
        // stored one still applies.
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // The point lies on the baseline, so the top is found by subtracting the ascent: y 20,
        // ascent 12 and descent 3 give a box from 8 to 23.
        const QRectF local(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        runs.append({item.text(), m_transform.mapRect(local), bool(item.renderFlags() & QTextItem::RightToLeft)});
    }
    Type type() const override { return QPaintEngine::User; }

    QList<DrawnRun> runs;

private:
    QTransform m_transform;
};

DrawnTextPage::DrawnTextPage(QSize size) : m_size(size), m_engine(std::make_unique<Engine>()) {}

DrawnTextPage::~DrawnTextPage() = default;

const QList<DrawnRun>& DrawnTextPage::runs() const
{
    return m_engine->runs;
}

bool DrawnTextPage::drawnWithMinus(const QString& figure) const
{
    for (const DrawnRun& shown : runsWith(figure)) {
        if (shown.text.contains(QLatin1Char('-') + figure))
            return true;
        // A separate minus counts only if its right edge is less than one unit from the figure's
        // left edge.
        for (const DrawnRun& minus : runs())
            if (minus.text.trimmed() == QLatin1String("-") && qAbs(minus.box.right() - shown.box.left()) < 1.0)
                return true;
    }
    return false;
}

QList<DrawnRun> DrawnTextPage::runsWith(const QString& text) const
{
    QList<DrawnRun> found;
    for (const DrawnRun& run : m_engine->runs)
        if (run.text.contains(text))
            found.append(run);
    return found;
}

QPaintEngine* DrawnTextPage::paintEngine() const
{
    return m_engine.get();
}

int DrawnTextPage::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_size.width();
    case PdmHeight: return m_size.height();
    // 254 / 960 is 25.4 mm per inch over 96 dots in whole numbers: 960 pixels give 254 mm.
    case PdmWidthMM: return m_size.width() * 254 / 960;
    case PdmHeightMM: return m_size.height() * 254 / 960;
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: break;
    }
    return 0;
}

QStringList textOverlapFaults(const DrawnTextPage& page, const QRectF& row)
{
    QStringList faults;
    const QList<DrawnRun>& runs = page.runs();
    const auto quoted = [](const DrawnRun& run) { return u'"' + run.text + u'"'; };
    for (int i = 0; i < runs.size(); ++i) {
        const QRectF& a = runs[i].box;
        if (a.left() < row.left() - 0.5 || a.right() > row.right() + 1.5)
            faults << quoted(runs[i]) + QStringLiteral(" reaches outside the row");
        // Starting after i reports each pair once and never compares a run with itself.
        for (int j = i + 1; j < runs.size(); ++j) {
            const QRectF overlap = a.intersected(runs[j].box);
            // Runs that merely touch, or overlap by up to one unit in either direction, pass.
            if (overlap.width() > 1 && overlap.height() > 1)
                faults << quoted(runs[i]) + QStringLiteral(" lies over ") + quoted(runs[j]);
        }
    }
    return faults;
}

QStringList rightToLeftCutFaults(const DrawnTextPage& page)
{
    const QList<DrawnRun> cut = page.runsWith(QStringLiteral("\u2026"));
    // Returning here also guards the cut[0] reads below against an empty list.
    if (cut.size() != 1)
        return {QStringLiteral("%1 ellipses instead of one").arg(cut.size())};
    QStringList faults;
    if (!cut[0].rightToLeft)
        faults << QStringLiteral("the ellipsis is laid out left to right, apart from the text it cuts");
    // Starting from the ellipsis's own edge means that without any right-to-left letters the
    // position check passes.
    double textLeft = cut[0].box.left();
    for (const DrawnRun& run : page.runs())
        if (std::any_of(run.text.cbegin(), run.text.cend(), [](QChar c) { return c.direction() == QChar::DirAL || c.direction() == QChar::DirR; }))
            textLeft = std::min(textLeft, run.box.left());
    if (cut[0].box.left() > textLeft + 0.5)
        faults << QStringLiteral("the ellipsis stands at %1, right of the text's left end at %2").arg(cut[0].box.left()).arg(textLeft);
    return faults;
}

} // namespace tv::test
