#pragma once
#include <QtWidgets/QWidget>

namespace tv {

// The PIN entry of the lock screens: a row of boxes, one per digit, each filled with a dot once
// its digit is typed. Digits come from the keyboard; Backspace takes the last one back.
class PinCodeField : public QWidget {
    Q_OBJECT
public:
    explicit PinCodeField(int length = 4, QWidget* parent = nullptr);

    QString pin() const { return m_pin; }
    int length() const { return m_length; }
    bool isComplete() const { return m_pin.size() == m_length; }
    void clear();

    QSize sizeHint() const override;

signals:
    void pinChanged(const QString& pin);
    // Enter was pressed.
    void submitted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const int m_length;
    QString m_pin;
};

} // namespace tv
