/*
 * Draws and wires the PIN pad. The constructor fills a four-row grid with keys of one private
 * class and turns their clicks into the pad's own signals, so the pad itself holds no PIN. A key
 * paints itself from its look, text or icon, hover and press state, and theme colours read at
 * paint time. The biometric key also depends on two values set from outside, pulse and running,
 * which the setters store on the key before asking for a repaint.
 */
#include "pin_keypad.h"

#include "core/theme/app_theme.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/spinner.h"
#include "l10n/translate.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGridLayout>

#include <optional>

namespace tv {

namespace {

// The look picks the base fill: digit is an opaque grey, plain has none until hovered or pressed,
// biometric is the translucent accent colour. Only biometric reacts to pulse.
enum class KeyLook { digit, plain, biometric };

// One round key; what it shows is its text or its icon.
class PadKey : public QAbstractButton {
public:
    PadKey(KeyLook look, QWidget* parent) : QAbstractButton(parent), m_look(look)
    {
        setFixedSize(PinKeypad::kCellSize, PinKeypad::kCellSize);
        setCursor(Qt::PointingHandCursor);
        // Without focus, a click on the pad leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        // Colours are looked up in paintEvent, so a theme change needs no more than a repaint.
        KitTheme::follow(this, [this] { update(); });
    }

    std::optional<IconKind> icon;
    double pulse = 0;
    // While true the icon is not painted, which leaves room for the spinner lying over the key.
    bool running = false;

protected:
    // Only the round key takes clicks, not the corners of its cell.
    bool hitButton(const QPoint& pos) const override
    {
        // Compares squared distances, so no root is needed. The limit is 72 * 72 / 4 = 1296: a
        // point 30 px right and 30 px below the centre gives 1800 and misses. The pulse does not
        // widen this area.
        const QPointF d = QPointF(pos) - QRectF(rect()).center();
        return d.x() * d.x() + d.y() * d.y() <= PinKeypad::kKeyDiameter * PinKeypad::kKeyDiameter / 4.0;
    }

    void enterEvent(QEnterEvent* event) override
    {
        QAbstractButton::enterEvent(event);
        // paintEvent reads underMouse(), so hover shows only after a repaint on entering and on
        // leaving.
        update();
    }
    void leaveEvent(QEvent* event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }

    void paintEvent(QPaintEvent*) override
    {
        const ThemeColors& c = KitTheme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QPointF centre = QRectF(rect()).center();
        // At full pulse the radius is 36 * 1.08 = 38.88, about 78 px across, which still fits the
        // 80 px cell. A larger factor needs a larger cell.
        const double scale = m_look == KeyLook::biometric ? 1 + 0.08 * pulse : 1.0;
        const double r = PinKeypad::kKeyDiameter / 2.0 * scale;

        QColor fill;
        if (m_look == KeyLook::biometric) {
            fill = c.primary;
            // The glow's alpha runs from 0.15 at rest to 0.35 at full pulse.
            fill.setAlphaF(float(0.15 + 0.2 * pulse));
        } else if (m_look == KeyLook::digit) {
            fill = c.dark ? QColor(0x27, 0x34, 0x49) : QColor(0xF1, 0xF5, 0xF9);
        } else {
            fill = Qt::transparent;
        }
        if (isDown() || underMouse()) {
            QColor tint = c.primary;
            tint.setAlphaF(isDown() ? 0.22f : 0.10f);
            // A transparent fill has no colour worth mixing, so the tint replaces it. Otherwise
            // each channel is a weighted mean: a pressed digit key is 78% grey and 22% accent.
            // Taking the larger alpha keeps digit keys opaque, and a press lifts the resting
            // biometric key from 0.15 to 0.22.
            fill = fill.alpha() == 0 ? tint : QColor::fromRgbF(float(fill.redF() * (1 - tint.alphaF()) + tint.redF() * tint.alphaF()),
                                                              float(fill.greenF() * (1 - tint.alphaF()) + tint.greenF() * tint.alphaF()),
                                                              float(fill.blueF() * (1 - tint.alphaF()) + tint.blueF() * tint.alphaF()),
                                                              std::max(fill.alphaF(), tint.alphaF()));
        }
        p.setBrush(fill);
        p.drawEllipse(centre, r, r);

        // A running biometric key falls through to the text branch and, having no text, draws only
        // its circle.
        if (icon && !running) {
            const double side = m_look == KeyLook::biometric ? 32 * scale : 28;
            const QColor tone = m_look == KeyLook::biometric ? c.primary : c.bodyLarge;
            paintIcon(p, *icon, QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), tone);
        } else if (!text().isEmpty()) {
            QFont f = font();
            f.setPixelSize(28);
            f.setWeight(QFont::DemiBold);
            p.setFont(f);
            p.setPen(c.bodyLarge);
            p.drawText(rect(), Qt::AlignCenter, text());
        }
    }

private:
    KeyLook m_look;
};

} // namespace

PinKeypad::PinKeypad(QWidget* parent) : QWidget(parent)
{
    setObjectName("pinKeypad");
    // Phone pads keep 1 2 3 from the left also in right-to-left languages.
    setLayoutDirection(Qt::LeftToRight);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    for (int digit = 0; digit <= 9; ++digit) {
        auto* key = new PadKey(KeyLook::digit, this);
        key->setText(QString::number(digit));
        key->setObjectName(QStringLiteral("key%1").arg(digit));
        connect(key, &QAbstractButton::clicked, this, [this, digit] { emit digitPressed(digit); });
        m_digits[size_t(digit)] = key;
        // Digits 1 to 9 fill the rows in order: 8 gives row 7 / 3 = 2 and column 7 % 3 = 1. Zero
        // breaks the pattern and sits in the middle of the last row.
        if (digit == 0)
            grid->addWidget(key, 3, 1);
        else
            grid->addWidget(key, (digit - 1) / 3, (digit - 1) % 3);
    }

    auto* fingerprint = new PadKey(KeyLook::biometric, this);
    fingerprint->setObjectName("biometricKey");
    fingerprint->icon = IconKind::fingerprint;
    fingerprint->setToolTip(translate(QStringLiteral("Unlock with fingerprint")));
    QSizePolicy keep = fingerprint->sizePolicy();
    // The hidden key keeps its place in the grid, so showing it later does not move the others.
    keep.setRetainSizeWhenHidden(true);
    fingerprint->setSizePolicy(keep);
    fingerprint->hide();
    auto* spinner = new Spinner(24, fingerprint);
    // The spinner is a plain child with no layout, so it is centred by hand; this works because
    // the key's size is fixed.
    spinner->move((kCellSize - spinner->width()) / 2, (kCellSize - spinner->height()) / 2);
    spinner->hide();
    connect(fingerprint, &QAbstractButton::clicked, this, &PinKeypad::biometricPressed);
    grid->addWidget(fingerprint, 3, 0);
    m_biometric = fingerprint;

    auto* backspace = new PadKey(KeyLook::plain, this);
    backspace->setObjectName("backspaceKey");
    backspace->icon = IconKind::backspace;
    backspace->setToolTip(translate(QStringLiteral("Delete")));
    connect(backspace, &QAbstractButton::clicked, this, &PinKeypad::deletePressed);
    grid->addWidget(backspace, 3, 2);
    m_backspace = backspace;
}

void PinKeypad::setBiometricVisible(bool visible)
{
    m_biometric->setVisible(visible);
}

void PinKeypad::setBiometricRunning(bool running)
{
    // The cast holds because the constructor stores nothing but a PadKey in m_biometric. The key
    // stays enabled while running; only its look changes here.
    auto* key = static_cast<PadKey*>(m_biometric);
    key->running = running;
    if (auto* spinner = key->findChild<Spinner*>())
        spinner->setVisible(running);
    key->update();
}

void PinKeypad::setPulse(double value)
{
    auto* key = static_cast<PadKey*>(m_biometric);
    // The clamp keeps the grown circle inside its cell. The value is stored even while the key is
    // hidden, so it is painted correctly once shown.
    key->pulse = std::clamp(value, 0.0, 1.0);
    if (key->isVisible())
        key->update();
}

} // namespace tv

#include "moc_pin_keypad.cpp"
