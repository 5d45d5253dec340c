#pragma once
#include <QtWidgets/QWidget>

#include <array>

class QAbstractButton;

namespace tv {

// The on-screen PIN pad: 1 2 3 / 4 5 6 / 7 8 9 / fingerprint 0 backspace, round keys 72 px
// across. The fingerprint key can be left out (its cell stays empty), show a spinner while a
// check runs, and pulse.
class PinKeypad : public QWidget {
    Q_OBJECT
public:
    static constexpr int kKeyDiameter = 72;
    // A cell is a little larger than its key, so the pulsing key has room to grow.
    static constexpr int kCellSize = 80;

    explicit PinKeypad(QWidget* parent = nullptr);

    void setBiometricVisible(bool visible);
    void setBiometricRunning(bool running);
    // 0..1: the fingerprint key grows by up to 8% and its glow deepens.
    void setPulse(double value);

    QAbstractButton* digitKey(int digit) const { return m_digits.at(size_t(digit)); }
    QAbstractButton* backspaceKey() const { return m_backspace; }
    QAbstractButton* biometricKey() const { return m_biometric; }

signals:
    void digitPressed(int digit);
    void deletePressed();
    void biometricPressed();

private:
    std::array<QAbstractButton*, 10> m_digits{};
    QAbstractButton* m_backspace;
    QAbstractButton* m_biometric;
};

} // namespace tv
