#pragma once
#include <QtWidgets/QAbstractButton>

class QVariantAnimation;

namespace tv {

// The on/off switch of the settings rows: a rounded track with a knob that slides across.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {46, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    QVariantAnimation* m_slide;
    double m_position = 0; // 0: off, 1: on
};

} // namespace tv
