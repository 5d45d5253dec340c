#pragma once
#include "core/utils/money.h"

#include <QtGui/QColor>
#include <QtWidgets/QFrame>

#include <optional>

class QLabel;
class QLineEdit;
class QAbstractButton;

namespace tv {

class AmountKeypadState;

// The large amount card at the top of the entry form: the pending operation in small grey text,
// then "Rs", the amount and a clear button. Without item lines the amount is a field the user
// may type in; with them it is their total, not editable. What it shows comes from the keypad
// state; what the user does comes back as signals.
class AmountCard : public QFrame {
    Q_OBJECT
public:
    explicit AmountCard(QWidget* parent = nullptr);

    // The form's money-in or money-out colour.
    void setThemeColor(const QColor& color);
    // The currency's symbol before the amount ("Rs" until set).
    void setPrefix(const QString& symbol);
    // Shows the keypad's sum, or the item lines' total when there are lines.
    void showAmount(const AmountKeypadState& keypad, std::optional<Money> itemsTotal = {});

    QLineEdit* amountField() const { return m_field; }
    QAbstractButton* clearButton() const { return m_clear; }

    // "#,##0.##": thousands grouped, at most two decimals (1,234.5).
    static QString groupedAmount(Money amount);

signals:
    // The user changed the field's text.
    void amountTyped(const QString& text);
    // A key to apply: "AC" from the clear button, operators and "=" typed in the field.
    void keyPressed(const QString& label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyle(bool empty);
    // The largest size, up to the card's own, at which the shown amount fits its width.
    void fitDigits();

    QLabel* m_expression;
    QLabel* m_prefix;
    QLineEdit* m_field;
    QLabel* m_itemsTotal;
    QAbstractButton* m_clear;
    QColor m_theme{0xC6, 0x28, 0x28};
    bool m_empty = true;
};

} // namespace tv
