#pragma once
#include <QtWidgets/QWidget>

namespace tv {

// The PIN entry of the lock screens and the code entry of the sign-in: a row of boxes, one per
// digit, each filled with a dot (or, unmasked, the digit) once its digit is typed. Digits come
// from the keyboard or a pasted text; Backspace takes the last one back.
class PinCodeField : public QWidget {
    Q_OBJECT
public:
    explicit PinCodeField(int length = 4, QWidget* parent = nullptr);

    // Off: the digits are shown, as for a code read from an e-mail.
    void setMasked(bool masked);
    bool isMasked() const { return m_masked; }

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
    void append(const QString& text);
    int boxSide() const;
    int gap() const;

    const int m_length;
    QString m_pin;
    bool m_masked = true;
};

} // namespace tv
