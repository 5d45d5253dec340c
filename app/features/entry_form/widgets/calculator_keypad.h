#pragma once
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <QtCore/QHash>

class QAbstractButton;

namespace tv {

// The entry form's calculator keypad: six rows of equal-width keys on a
// light grey band (AC M+ M- ⌫ / % ÷ × - / 7 8 9 + / 4 5 6 = / 1 2 3 ↵ / 0 .). It only reports
// which key was tapped; the sum is the keypad state's. Keeps its left-to-right order in
// right-to-left languages, as calculators do.
class CalculatorKeypad : public QWidget {
    Q_OBJECT
public:
    static constexpr int kKeyHeight = 52;
    static constexpr int kGap = 6;

    explicit CalculatorKeypad(QWidget* parent = nullptr);

    // The colour of the ↵ key's check mark: the form's money-in or money-out colour.
    void setThemeColor(const QColor& color);
    // The key with this label, or null.
    QAbstractButton* key(const QString& label) const { return m_keys.value(label); }

signals:
    void keyPressed(const QString& label);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHash<QString, QAbstractButton*> m_keys;
};

} // namespace tv
