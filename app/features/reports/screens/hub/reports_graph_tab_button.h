#pragma once
// A tab of the analytics card: a pill with its label that, once chosen, is tinted and outlined in
// the tab's colour with its label in bold; the highlight comes and goes over 200 ms.
#include <QtGui/QColor>
#include <QtWidgets/QAbstractButton>

class QVariantAnimation;

namespace tv {

class ReportsGraphTabButton : public QAbstractButton {
    Q_OBJECT
public:
    ReportsGraphTabButton(const QString& label, const QColor& colour, QWidget* parent = nullptr);

    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    QColor colour() const { return m_colour; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
    bool m_chosen = false;
    double m_highlight = 0;
    QVariantAnimation* m_animation;
};

} // namespace tv
