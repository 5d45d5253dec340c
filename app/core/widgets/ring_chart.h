#pragma once
// A ring of coloured sections sized by their values (the profit and loss breakdown, the payment
// methods): painted, with a hole in the middle and a small gap between sections. Sections of 0
// or less are not drawn.
#include <QtCore/QList>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

namespace tv {

class RingChart : public QWidget {
    Q_OBJECT
public:
    struct Section {
        double value = 0;
        QColor color;
        bool operator==(const Section&) const = default;
    };

    explicit RingChart(QWidget* parent = nullptr);

    void setSections(QList<Section> sections);
    const QList<Section>& sections() const { return m_sections; }
    // The ring's width and the hole's radius, in logical pixels; the gap between sections in
    // degrees.
    void setGeometry(qreal thickness, qreal holeRadius, qreal gapDegrees);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Section> m_sections;
    qreal m_thickness = 18;
    qreal m_holeRadius = 25;
    qreal m_gapDegrees = 2;
};

} // namespace tv
