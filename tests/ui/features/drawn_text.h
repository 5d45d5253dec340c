#pragma once
// The texts a painter draws, caught where they are laid out: each run of glyphs with its
// characters, its box on the page and its direction, to tell what a painted row shows.
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QPaintDevice>

#include <memory>

namespace tv::test {

struct DrawnRun {
    QString text;
    QRectF box; // from the run's left end to its right end, ascent to descent
    bool rightToLeft = false;
};

// A page of the given size that keeps what is drawn on it instead of pixels; at the screen's 96
// dots per inch, so text measures as on the screen.
class DrawnTextPage : public QPaintDevice {
public:
    explicit DrawnTextPage(QSize size);
    ~DrawnTextPage() override;

    const QList<DrawnRun>& runs() const;
    // The runs whose characters contain the text.
    QList<DrawnRun> runsWith(const QString& text) const;
    // Whether the figure is drawn with a minus right before it, in one run or as a run of its own
    // (a word of another script beside them splits a text into runs).
    bool drawnWithMinus(const QString& figure) const;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QSize m_size;
    std::unique_ptr<Engine> m_engine;
};

// One line for each run of text that reaches outside the row or lies over another run.
QStringList textOverlapFaults(const DrawnTextPage& page, const QRectF& row);

// What is wrong with how a cut right-to-left text ends, or nothing: it is cut once, with the
// ellipsis read as part of it and standing at its left end, where its reading ends.
QStringList rightToLeftCutFaults(const DrawnTextPage& page);

} // namespace tv::test
