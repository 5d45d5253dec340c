#pragma once
// The amount being typed on a money entry form: the number, at most one pending operation and a
// memory sum, changed one key at a time. A value type; the form keeps it in its state.
#include "core/utils/money.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

namespace tv {

class AmountKeypadState {
public:
    // The labels of the keys that are not digits.
    static inline const QString kClear = QStringLiteral("AC");
    static inline const QString kMemoryPlus = QStringLiteral("M+");
    static inline const QString kMemoryMinus = QStringLiteral("M-");
    static inline const QString kBackspace = QStringLiteral("⌫");
    static inline const QString kPercent = QStringLiteral("%");
    static inline const QString kDivide = QStringLiteral("÷");
    static inline const QString kMultiply = QStringLiteral("×");
    static inline const QString kMinus = QStringLiteral("-");
    static inline const QString kPlus = QStringLiteral("+");
    static inline const QString kEquals = QStringLiteral("=");
    static inline const QString kEnter = QStringLiteral("↵");
    static inline const QString kDot = QStringLiteral(".");

    // Applies one key by its label ("0".."9" and the labels above; "*" and "/" as typed on a
    // keyboard count as "×" and "÷"). A label of no key changes nothing.
    void press(QStringView key);
    // "=": works out the pending operation when both of its numbers are there.
    void evaluate();
    // Finishes the sum before the amount is used, so a save stores what the user worked out:
    // a pending operation is applied ("100 + 50" is 150), and an operator still waiting for
    // its right number gives back its left one ("100 +" is 100); one that cannot be worked out
    // (a division by zero) stays pending. Answers the amount.
    Money settle();

    // Typing in the amount field: the field's text becomes the number being typed.
    void setTypedText(const QString& text);
    // A number put in by the form itself (an edited entry's amount, an item total); drops any
    // pending operation.
    void setAmountText(const QString& text);

    // The number being typed as an amount; zero when it reads as none. A pending operation is
    // not applied here: settle() does that.
    Money amount() const;

    const QString& amountText() const { return m_amountText; }
    // The left number followed by its operator character ("+", "-", "*", "/", "%"), or empty.
    const QString& expression() const { return m_expression; }
    bool hasDot() const { return m_hasDot; }
    // The sum kept by M+ and M-.
    Money memory() const { return m_memory; }

    bool operator==(const AmountKeypadState&) const = default;

private:
    void operatorKey(QChar op);
    void digitKey(QChar digit);
    void dotKey();
    void backspace();
    void memoryKey(bool add);
    void show(const QString& text);

    QString m_amountText{};
    QString m_expression{};
    bool m_hasDot = false;
    Money m_memory{};
    // After M+ or M- the shown total is not typed on: the next digit starts a new number.
    bool m_startsAfresh = false;
};

} // namespace tv
