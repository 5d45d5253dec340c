#include "core/utils/amount_keypad_state.h"

#include "core/utils/keypad_arithmetic.h"

namespace tv {

void AmountKeypadState::press(QStringView key)
{
    if (key == kClear) {
        m_amountText.clear();
        m_expression.clear();
        m_hasDot = false;
        m_memory = {};
        m_startsAfresh = false;
    } else if (key == kBackspace) {
        backspace();
    } else if (key == kDot) {
        dotKey();
    } else if (key == kEquals || key == kEnter) {
        evaluate();
    } else if (key == kMemoryPlus || key == kMemoryMinus) {
        memoryKey(key == kMemoryPlus);
    } else if (key == kPlus || key == kMinus || key == kPercent) {
        operatorKey(key[0]);
    } else if (key == kMultiply || key == u"*") {
        operatorKey(u'*');
    } else if (key == kDivide || key == u"/") {
        operatorKey(u'/');
    } else if (key.size() == 1 && key[0] >= u'0' && key[0] <= u'9') {
        digitKey(key[0]);
    }
}

void AmountKeypadState::evaluate()
{
    if (m_expression.isEmpty() || m_amountText.isEmpty())
        return;
    const QStringView left = QStringView(m_expression).chopped(1);
    const auto result = KeypadArithmetic::apply(left, m_expression.back(), m_amountText);
    if (!result)
        return;
    m_expression.clear();
    show(KeypadArithmetic::resultText(*result));
}

Money AmountKeypadState::settle()
{
    if (!m_expression.isEmpty()) {
        if (m_amountText.isEmpty()) {
            const QString left = m_expression.chopped(1);
            m_expression.clear();
            show(left);
        } else {
            evaluate();
        }
    }
    return amount();
}

void AmountKeypadState::setTypedText(const QString& text)
{
    m_amountText = text;
    m_hasDot = text.contains(u'.');
    m_startsAfresh = false;
}

void AmountKeypadState::setAmountText(const QString& text)
{
    m_expression.clear();
    setTypedText(text);
}

Money AmountKeypadState::amount() const
{
    return Money::fromText(m_amountText).value_or(Money{});
}

void AmountKeypadState::operatorKey(QChar op)
{
    if (m_amountText.isEmpty())
        return;
    // A pending operation is replaced, not worked out: "100 + 50 +" leaves "50+".
    m_expression = m_amountText + op;
    m_amountText.clear();
    m_hasDot = false;
    m_startsAfresh = false;
}

void AmountKeypadState::digitKey(QChar digit)
{
    if (m_startsAfresh || m_amountText == u"0") {
        show(QString(digit));
        return;
    }
    const QString longer = m_amountText + digit;
    // A digit past the longest number the keypad can work with is not taken.
    if (KeypadArithmetic::isNumber(longer))
        m_amountText = longer;
}

void AmountKeypadState::dotKey()
{
    if (m_startsAfresh) {
        show(QStringLiteral("0."));
        return;
    }
    if (m_hasDot)
        return;
    m_amountText += m_amountText.isEmpty() ? QStringLiteral("0.") : kDot;
    m_hasDot = true;
}

void AmountKeypadState::backspace()
{
    m_startsAfresh = false;
    if (!m_amountText.isEmpty()) {
        if (m_amountText.back() == u'.')
            m_hasDot = false;
        m_amountText.chop(1);
    } else {
        m_expression.clear();
    }
}

// M+ and M- keep a running sum, as on a shop calculator: the number (with any pending operation
// worked out first) is added to or taken from it, and the sum is shown as the amount, so a save
// stores it. With nothing typed since, they show the sum again.
void AmountKeypadState::memoryKey(bool add)
{
    settle();
    if (!m_amountText.isEmpty() && !m_startsAfresh) {
        const auto typed = Money::fromText(m_amountText);
        if (!typed)
            return;
        m_memory = add ? m_memory + *typed : m_memory - *typed;
    } else if (m_memory.isZero()) {
        return;
    }
    show(KeypadArithmetic::resultText(m_memory));
    m_startsAfresh = true;
}

void AmountKeypadState::show(const QString& text)
{
    m_amountText = text;
    m_hasDot = text.contains(u'.');
    m_startsAfresh = false;
}

} // namespace tv
