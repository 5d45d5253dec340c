#pragma once
#include <QtGui/QColor>
#include <QtWidgets/QAbstractButton>

#include <optional>

class QVariantAnimation;

namespace tv {

// The voice entry's round microphone button. While listening it is red and pulses with its
// one-second clock (opacity and glow), otherwise the application's indigo without glow.
class MicButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kDiameter = 100;
    static constexpr int kGlowRoom = 24;
    static inline const QColor kIdle{0x5F, 0x5A, 0xF6};
    static inline const QColor kListening{0xEF, 0x44, 0x44};

    explicit MicButton(QWidget* parent = nullptr);

    void setListening(bool listening);
    bool isListening() const { return m_listening; }
    double clockValue() const;
    // Stops the clock at a value, for pictures of one moment.
    void freezeClock(double value);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QVariantAnimation* m_clock;
    bool m_listening = false;
    std::optional<double> m_frozen;
};

} // namespace tv
