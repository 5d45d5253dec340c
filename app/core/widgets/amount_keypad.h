#pragma once
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <QtCore/QHash>

#include <functional>

class QAbstractButton;

namespace tv {

// The calculator keypad of the money entry forms: six rows of equal-width keys on a light grey
// band (AC M+ M- ⌫ / % ÷ × - / 7 8 9 + / 4 5 6 = / 1 2 3 ↵ / 0 .). It only reports which key
// was tapped; the sum is the keypad state's. Keeps its left-to-right order in
// right-to-left languages, as calculators do.
class AmountKeypad : public QWidget {
    Q_OBJECT
public:
    static constexpr int kKeyHeight = 52;
    static constexpr int kGap = 6;

    explicit AmountKeypad(QWidget* parent = nullptr);

    // The keys' texts in the language shown: each label, and "Delete" and "Done" for the two
    // keys drawn as icons, as shown() turns them.
    void setKeyTexts(const std::function<QString(const QString&)>& shown);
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
