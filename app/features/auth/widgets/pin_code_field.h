#pragma once
#include <QtWidgets/QWidget>

namespace tv {

// The code entry of the lock and verification screens: a row of cells, one per digit. A PIN
// hides its digits behind dots; a one-time code shows them. Digits come from the keyboard or a
// paste; Backspace takes the last one back.
class PinCodeField : public QWidget {
    Q_OBJECT
public:
    enum class CellShape { roundedBox, circle };
    struct Look {
        int length = 4;
        CellShape shape = CellShape::roundedBox;
        bool showDigits = false;
        int cellSize = 56;
        int gap = 14;
    };

    explicit PinCodeField(int length = 4, QWidget* parent = nullptr);
    explicit PinCodeField(Look look, QWidget* parent = nullptr);

    QString pin() const { return m_pin; }
    int length() const { return m_look.length; }
    const Look& look() const { return m_look; }
    bool isComplete() const { return m_pin.size() == m_look.length; }
    void clear();

    QSize sizeHint() const override;

signals:
    void pinChanged(const QString& pin);
    // The last cell was just filled.
    void completed(const QString& pin);
    // Enter was pressed.
    void submitted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Adds the digits of text (any script) until the cells are full.
    void append(const QString& text);

    const Look m_look;
    QString m_pin;
};

} // namespace tv
