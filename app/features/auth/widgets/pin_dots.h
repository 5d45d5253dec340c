#pragma once
#include <QtWidgets/QWidget>

#include <array>

class QVariantAnimation;

namespace tv {

// The row of four dots that shows how many PIN digits are in, and shakes after a wrong PIN.
class PinDots : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCount = 4;

    explicit PinDots(QWidget* parent = nullptr);

    // Dots below count take the accent colour; each change fades in 200 ms.
    void setFilled(int count);
    int filled() const { return m_filled; }
    // A short horizontal shake (350 ms).
    void shake();
    bool isShaking() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_filled = 0;
    std::array<QVariantAnimation*, kCount> m_fade{};
    QVariantAnimation* m_shake;
};

} // namespace tv
