/*
 * Lays out the amount area of the form and switches it between an editable field and a read-only
 * total. Data comes in through showAmount, which sets texts and visibility, then has restyle pick
 * colours and fitDigits pick the digit size from what is now shown. User actions go out as
 * signals: typed text through amountTyped, the clear button and typed operators through
 * keyPressed. The card does no arithmetic itself. The event filter on the field and the total also
 * reruns fitDigits when either is resized.
 */
#include "amount_card.h"

#include "core/widgets/fitted_text.h"
#include "core/widgets/icons.h"
#include "core/utils/keypad_arithmetic.h"
#include "core/utils/amount_keypad_state.h"
#include "l10n/translate.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// The form keeps its light look in either theme, so these colours are fixed.
const QColor kHint(0xBD, 0xBD, 0xBD);
const QColor kExpression(0x75, 0x75, 0x75);
const QColor kClearFill(0xE0, 0xE0, 0xE0);
const QColor kClearCross(0x61, 0x61, 0x61);
constexpr int kAmountPixels = 46;
constexpr int kLeastAmountPixels = 18;

QString colorName(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

// The small round grey button with a cross.
class ClearButton : public QAbstractButton {
public:
    explicit ClearButton(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName("amountClear");
        setFixedSize(28, 28);
        setCursor(Qt::PointingHandCursor);
        setToolTip(translate(QStringLiteral("Clear")));
        // Clicking the button must not take the focus, so the user can clear the amount and go on
        // typing in the field.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? kClearFill.darker(110) : kClearFill);
        // The circle is drawn one pixel inside the button so that its smoothed edge is not cut
        // off.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        // An inset of 7 on each side of the 28 pixel button leaves a 14 pixel cross.
        paintIcon(p, IconKind::close, QRectF(rect()).adjusted(7, 7, -7, -7), kClearCross);
    }
};

// The expression as it reads: the stored "*" and "/" shown as × and ÷.
QString shownExpression(QString expression)
{
    // An empty string has no last character for back() to refer to, so it must leave here.
    if (expression.isEmpty())
        return expression;
    // The reference points into the by-value copy, so the swap changes this string and not the
    // caller's.
    QChar& op = expression.back();
    if (op == u'*')
        op = QChar(0x00D7);
    else if (op == u'/')
        op = QChar(0x00F7);
    // Sets the last character apart with a space: "12*" has become "12×" by now and is returned as
    // "12 ×".
    return expression.chopped(1) + u' ' + expression.back();
}

} // namespace

AmountCard::AmountCard(QWidget* parent) : QFrame(parent)
{
    setObjectName("amountCard");
    // An amount and its sum read left to right in every language, like the keypad under it.
    setLayoutDirection(Qt::LeftToRight);
    setAttribute(Qt::WA_StyledBackground);
    // The rule names this object because QLabel is a QFrame too; a plain QFrame rule would also
    // give the labels inside a white rounded box.
    setStyleSheet(QStringLiteral("QFrame#amountCard { background: white; border-radius: 14px; }"));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 28));
    setGraphicsEffect(shadow);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 12, 14, 12);
    column->setSpacing(2);

    m_expression = new QLabel(this);
    m_expression->setObjectName("amountExpression");
    QFont small = font();
    small.setPixelSize(14);
    m_expression->setFont(small);
    m_expression->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colorName(kExpression)));
    m_expression->hide();
    column->addWidget(m_expression);

    auto* rowBox = new QWidget(this);
    // The same height with the field or the item lines' total, so the card never jumps.
    rowBox->setFixedHeight(64);
    auto* row = new QHBoxLayout(rowBox);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_prefix = new QLabel(QStringLiteral("Rs"), this);
    m_prefix->setObjectName("amountPrefix");
    QFont prefix = font();
    prefix.setPixelSize(24);
    prefix.setWeight(QFont::Bold);
    m_prefix->setFont(prefix);
    row->addWidget(m_prefix, 0, Qt::AlignVCenter);

    QFont large = font();
    large.setPixelSize(kAmountPixels);
    large.setWeight(QFont::Bold);
    m_field = new QLineEdit(this);
    m_field->setObjectName("amountField");
    m_field->setFrame(false);
    m_field->setPlaceholderText(QStringLiteral("0"));
    m_field->setFont(large);
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_field->setAccessibleName(translate(QStringLiteral("Amount")));
    // Digits with one point; a minus only where a worked-out sum put one, so it stays editable.
    m_field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?\\d{0,%1}(\\.\\d{0,%2})?").arg(KeypadArithmetic::kMaxWholeDigits).arg(KeypadArithmetic::kMaxDecimals)),
        m_field));
    m_field->installEventFilter(this);
    // textEdited fires for the user's edits but not for setText, so showAmount can write to the
    // field without its own text coming back as typing.
    connect(m_field, &QLineEdit::textEdited, this, &AmountCard::amountTyped);
    row->addWidget(m_field, 1);

    m_itemsTotal = new QLabel(this);
    m_itemsTotal->setObjectName("amountItemsTotal");
    m_itemsTotal->setFont(large);
    m_itemsTotal->hide();
    m_itemsTotal->installEventFilter(this);
    // Its width is the row's to give; the digits shrink to fit it rather than widen the form.
    m_itemsTotal->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Shares the row with the field at the same stretch; showAmount shows one of the two at a
    // time, and that one gets the spare width.
    row->addWidget(m_itemsTotal, 1);

    m_clear = new ClearButton(this);
    // Clearing goes out as a key label, on the same path as the typed operators, and the field is
    // left alone until showAmount is called again.
    connect(m_clear, &QAbstractButton::clicked, this, [this] { emit keyPressed(AmountKeypadState::kClear); });
    row->addWidget(m_clear, 0, Qt::AlignVCenter);
    column->addWidget(rowBox);

    restyle(true);
}

void AmountCard::setPrefix(const QString& symbol)
{
    m_prefix->setText(symbol);
}

void AmountCard::setThemeColor(const QColor& color)
{
    m_theme = color;
    // Repaints with the last known empty state, so a colour change needs no new amount.
    restyle(m_empty);
}

// Brings the whole card in line with the given state. A present itemsTotal takes precedence over
// the keypad's amount, even when it is zero; the expression line follows the keypad in both cases.
void AmountCard::showAmount(const AmountKeypadState& keypad, std::optional<Money> itemsTotal)
{
    const QString expression = shownExpression(keypad.expression());
    m_expression->setText(expression);
    m_expression->setVisible(!expression.isEmpty());

    const bool items = itemsTotal.has_value();
    m_field->setVisible(!items);
    // A hidden field keeps the focus when nothing else in the window takes it, and would go on
    // taking keys the user cannot see: let it go.
    if (items && m_field->window()->focusWidget() == m_field)
        m_field->clearFocus();
    m_itemsTotal->setVisible(items);
    QString shown;
    if (items) {
        shown = groupedAmount(*itemsTotal);
        m_itemsTotal->setText(shown);
    } else {
        shown = keypad.amountText();
        // setText moves the cursor to the end and drops the undo history. Skipping it for equal
        // text keeps the cursor in place when the user's own typing comes back through the state.
        if (m_field->text() != shown)
            m_field->setText(shown);
    }
    // There is nothing to clear in an empty or "0" field, and a total of item lines cannot be
    // cleared from here.
    m_clear->setVisible(!items && !shown.isEmpty() && shown != u"0");
    // A "0" does not count as empty, so it gets the theme colour; the items' total has at least
    // one digit and is never empty.
    m_empty = shown.isEmpty();
    restyle(m_empty);
    // Must come after the texts and visibility are set, since the size is worked out from both.
    fitDigits();
}

void AmountCard::fitDigits()
{
    // isVisibleTo asks whether the label would show if the card did. isVisible would be false
    // until the window is on screen and would pick the field by mistake.
    QWidget* shown = m_itemsTotal->isVisibleTo(this) ? static_cast<QWidget*>(m_itemsTotal) : m_field;
    const QString text = shown == m_field ? m_field->text() : m_itemsTotal->text();
    // The field keeps a little room for its cursor and its inner margins.
    const int room = shown->contentsRect().width() - 8;
    // The size is worked out afresh between 18 and 46 pixels each time, so digits shrunk for a
    // long amount can grow back when it gets shorter.
    const int pixels = fittingPixelSize(shown->font(), text, room, kAmountPixels, kLeastAmountPixels);
    // A new font can make the layout resize the widget, which leads back here through eventFilter;
    // setting it only when the size differs lets that come to rest.
    if (shown->font().pixelSize() != pixels) {
        QFont f = shown->font();
        f.setPixelSize(pixels);
        shown->setFont(f);
    }
}

// Colours the prefix and the field grey while there is no amount and in the theme colour
// otherwise. The items' total has no empty state and stays in the theme colour.
void AmountCard::restyle(bool empty)
{
    const QString theme = colorName(m_theme);
    m_prefix->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(empty ? colorName(kHint) : theme));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: transparent; border: none; padding: 0; selection-background-color: %2; }")
                               .arg(empty ? colorName(kHint) : theme, theme));
    // The placeholder has a palette role of its own, so its grey is set here apart from the text
    // colour in the style sheet.
    QPalette hint = m_field->palette();
    hint.setColor(QPalette::PlaceholderText, kHint);
    m_field->setPalette(hint);
    m_itemsTotal->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(theme));
}

// Handles resizes of both amount widgets and operator keys in the field. A resize is passed on
// after the digits are fitted, as the widget still needs it.
bool AmountCard::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_field || watched == m_itemsTotal) && event->type() == QEvent::Resize)
        fitDigits();
    // Operators typed on a keyboard work like the keypad's keys; Enter is left to the form.
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        // The typed text is compared rather than the key code, so Shift and the keyboard layout do
        // not matter. Keys without text, such as the arrows, fail the size check and reach the
        // field as usual.
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        static const QString operators = QStringLiteral("+-*/%=xX");
        if (typed.size() == 1 && operators.contains(typed[0])) {
            const QChar c = typed[0];
            // Both "x" and "X" are sent as the multiply key's label; the other operators go out as
            // typed.
            emit keyPressed(c == u'x' || c == u'X' ? AmountKeypadState::kMultiply : QString(c));
            // Returning true keeps the character out of the field. This matters for "-", which the
            // validator would accept at the start: typed there it is an operator, not a sign.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Works on whole paisas, without floating point. 123450 gives whole "1234", grouped to "1,234",
// and cents 50, which add ".50" cut to ".5": "1,234.5".
QString AmountCard::groupedAmount(Money amount)
{
    const qint64 p = amount.paisas();
    // The sign is put back as text at the end, because dividing would lose it for small amounts:
    // -5 paisas has a whole part of 0 but must read "-0.05".
    const qint64 magnitude = p < 0 ? -p : p;
    QString whole = QString::number(magnitude / 100);
    // Commas go in from the right, so positions further left stay valid: "1234567" gets one at 4,
    // then one at 1. Stopping at 0 keeps "123" from becoming ",123".
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u',');
    QString text = (p < 0 ? QStringLiteral("-") : QString()) + whole;
    const qint64 cents = magnitude % 100;
    if (cents != 0) {
        // Padded to two digits, so 5 paisas reads ".05" and not ".5".
        text += u'.' + QStringLiteral("%1").arg(cents, 2, 10, QChar(u'0'));
        // Cents are not zero here, so at most one zero can be at the end and the point is never
        // left bare.
        if (text.endsWith(u'0'))
            text.chop(1);
    }
    return text;
}

} // namespace tv

#include "moc_amount_card.cpp"
