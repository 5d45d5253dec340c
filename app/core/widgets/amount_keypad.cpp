/*
 * Builds a fixed grid of self-painted calculator keys and turns a click on one into keyPressed
 * with that key's label. The label is a key's identity: it names the object, indexes m_keys, picks
 * the look and travels in the signal, while the button's text is just what is shown and may be
 * translated. The constructor fills m_keys once, and the later setters rely on finding the
 * backspace and enter keys there.
 */
#include "amount_keypad.h"

#include "core/widgets/icons.h"
#include "core/utils/amount_keypad_state.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGridLayout>

#include <optional>

namespace tv {

namespace {

// The form keeps its light look in either theme, so these colours are fixed.
const QColor kBand(0xCE, 0xD0, 0xD4);
const QColor kDigitKey(0xF9, 0xF9, 0xF9);
const QColor kOtherKey(0xBE, 0xC1, 0xC6);
const QColor kKeyText(0x21, 0x21, 0x21);
const QColor kClearText(0xD3, 0x2F, 0x2F);

enum class KeyLook { digit, other };

// One key: a rounded tile with a light shadow, showing its label or its icon.
class CalcKey : public QAbstractButton {
public:
    // The object name comes from the label and not from the shown text, so it stays the same when
    // setKeyTexts changes the language.
    CalcKey(const QString& label, KeyLook look, QWidget* parent) : QAbstractButton(parent), m_label(label), m_look(look)
    {
        setText(label);
        setObjectName(QStringLiteral("calcKey_") + label);
        setAccessibleName(text());
        setFixedHeight(AmountKeypad::kKeyHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        // The amount field keeps the focus while keys are tapped.
        setFocusPolicy(Qt::NoFocus);
    }

    // When set, it is drawn in place of the text; the text still gives the accessible name.
    std::optional<IconKind> icon;
    QColor iconColor = kKeyText;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // "M+" reads "M+" in Urdu too.
        p.setLayoutDirection(Qt::LeftToRight);
        // The tile stops 1.5 px above the widget's lower edge to leave room for its shadow: in a
        // key 52 px high it ends at 50.5, and the shadow, moved down by 1.5, ends at 52.
        const QRectF tile = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5);
        QColor shadow(0, 0, 0, 40);
        p.setPen(Qt::NoPen);
        p.setBrush(shadow);
        p.drawRoundedRect(tile.translated(0, 1.5), 7, 7);
        QColor fill = m_look == KeyLook::digit ? kDigitKey : kOtherKey;
        if (isDown())
            fill = fill.darker(112);
        p.setBrush(fill);
        p.drawRoundedRect(tile, 7, 7);

        if (icon) {
            const double side = 26;
            const QPointF c = tile.center();
            paintIcon(p, *icon, QRectF(c.x() - side / 2, c.y() - side / 2, side, side), iconColor);
            return;
        }
        // These tests compare the label, not text(), so a translated key keeps its size, weight
        // and colour.
        const bool small = m_label == AmountKeypadState::kMemoryPlus || m_label == AmountKeypadState::kMemoryMinus;
        const bool clear = m_label == AmountKeypadState::kClear;
        QFont f = font();
        f.setPixelSize(small ? 14 : 19);
        f.setWeight(clear ? QFont::Bold : QFont::Medium);
        p.setFont(f);
        p.setPen(clear ? kClearText : kKeyText);
        // The key's "-" is drawn as a true minus sign, as wide as the plus beside it.
        p.drawText(tile, Qt::AlignCenter, m_label == AmountKeypadState::kMinus ? QStringLiteral("\u2212") : text());
    }

private:
    QString m_label;
    KeyLook m_look;
};

struct KeySpot {
    const QString& label;
    int row;
    int column;
    int span;
};

} // namespace

AmountKeypad::AmountKeypad(QWidget* parent) : QWidget(parent)
{
    setObjectName("calculatorKeypad");
    setLayoutDirection(Qt::LeftToRight);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(kGap, kGap, kGap, kGap);
    grid->setSpacing(kGap);
    using S = AmountKeypadState;
    static const QString digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Label, row, column and column span. "0" spans three columns, which puts the dot in the
    // fourth, under the enter key.
    const KeySpot spots[] = {
        {S::kClear, 0, 0, 1},     {S::kMemoryPlus, 0, 1, 1}, {S::kMemoryMinus, 0, 2, 1}, {S::kBackspace, 0, 3, 1},
        {S::kPercent, 1, 0, 1},   {S::kDivide, 1, 1, 1},     {S::kMultiply, 1, 2, 1},    {S::kMinus, 1, 3, 1},
        {digits[7], 2, 0, 1},     {digits[8], 2, 1, 1},      {digits[9], 2, 2, 1},       {S::kPlus, 2, 3, 1},
        {digits[4], 3, 0, 1},     {digits[5], 3, 1, 1},      {digits[6], 3, 2, 1},       {S::kEquals, 3, 3, 1},
        {digits[1], 4, 0, 1},     {digits[2], 4, 1, 1},      {digits[3], 4, 2, 1},       {S::kEnter, 4, 3, 1},
        {digits[0], 5, 0, 3},     {S::kDot, 5, 3, 1},
    };
    for (const KeySpot& spot : spots) {
        const bool digitLike = spot.label == S::kDot || (spot.label.size() == 1 && spot.label[0].isDigit());
        auto* key = new CalcKey(spot.label, digitLike ? KeyLook::digit : KeyLook::other, this);
        if (spot.label == S::kBackspace) {
            key->icon = IconKind::backspace;
            key->setToolTip(QStringLiteral("Delete"));
        } else if (spot.label == S::kEnter) {
            key->icon = IconKind::check;
            key->setToolTip(QStringLiteral("Done"));
        }
        // A copy of the label for the lambda, which lives as long as the key and so outlasts this
        // table.
        const QString label = spot.label;
        connect(key, &QAbstractButton::clicked, this, [this, label] { emit keyPressed(label); });
        grid->addWidget(key, spot.row, spot.column, 1, spot.span);
        m_keys.insert(label, key);
    }
    // Equal stretch shares the width evenly among the four columns, whatever the keys in them
    // show.
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1);
    // The height is fixed by the rows: six keys of 52, five gaps of 6 between them and a margin of
    // 6 at top and bottom make 354 px.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Translates from the labels that index m_keys and not from the texts on show, so it can run again
// at each change of language. The signal keeps sending the untranslated label. The function passed
// in must be callable, as it is called without a test.
void AmountKeypad::setKeyTexts(const std::function<QString(const QString&)>& shown)
{
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it) {
        it.value()->setText(shown(it.key()));
        it.value()->setAccessibleName(it.value()->text());
    }
    m_keys.value(AmountKeypadState::kBackspace)->setToolTip(shown(QStringLiteral("Delete")));
    m_keys.value(AmountKeypadState::kEnter)->setToolTip(shown(QStringLiteral("Done")));
}

void AmountKeypad::setThemeColor(const QColor& color)
{
    // The cast holds because the constructor puts nothing but CalcKey objects into m_keys.
    // iconColor is a plain field, so the repaint has to be asked for.
    auto* enter = static_cast<CalcKey*>(m_keys.value(AmountKeypadState::kEnter));
    enter->iconColor = color;
    enter->update();
}

// Fills the whole widget; the band shows in the margins and gaps that the keys leave free.
void AmountKeypad::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), kBand);
}

} // namespace tv

#include "moc_amount_keypad.cpp"
