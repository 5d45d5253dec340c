#include "pin_code_field.h"

#include "core/widgets/kit_theme.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

namespace tv {

namespace {
constexpr int kBox = 56;
constexpr int kGap = 14;
// Longer codes get smaller boxes, so six of them still fit a phone-wide card.
constexpr int kLongBox = 44;
constexpr int kLongGap = 8;
constexpr int kShortCode = 4;
} // namespace

PinCodeField::PinCodeField(int length, QWidget* parent) : QWidget(parent), m_length(std::max(1, length))
{
    setObjectName("pinCodeField");
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
    KitTheme::follow(this, [this] { update(); });
}

int PinCodeField::boxSide() const
{
    return m_length > kShortCode ? kLongBox : kBox;
}

int PinCodeField::gap() const
{
    return m_length > kShortCode ? kLongGap : kGap;
}

QSize PinCodeField::sizeHint() const
{
    return {m_length * boxSide() + (m_length - 1) * gap() + 4, boxSide() + 8};
}

void PinCodeField::setMasked(bool masked)
{
    m_masked = masked;
    update();
}

void PinCodeField::append(const QString& text)
{
    const int before = int(m_pin.size());
    for (const QChar c : text) {
        if (m_pin.size() == m_length)
            break;
        // Eastern Arabic and other script digits count as the digit they stand for.
        if (c.isDigit())
            m_pin += QChar(u'0' + c.digitValue());
    }
    if (m_pin.size() != before) {
        update();
        emit pinChanged(m_pin);
    }
}

void PinCodeField::clear()
{
    if (m_pin.isEmpty())
        return;
    m_pin.clear();
    update();
    emit pinChanged(m_pin);
}

void PinCodeField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace) {
        if (!m_pin.isEmpty()) {
            m_pin.chop(1);
            update();
            emit pinChanged(m_pin);
        }
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit submitted();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // A code copied from the mail, spaces and all.
        append(QGuiApplication::clipboard()->text());
        return;
    }
    const QString text = event->text();
    if (text.size() == 1 && text[0].isDigit()) {
        append(text);
        return;
    }
    QWidget::keyPressEvent(event);
}

void PinCodeField::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void PinCodeField::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void PinCodeField::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void PinCodeField::paintEvent(QPaintEvent*)
{
    const ThemeColors& c = KitTheme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int side = boxSide();
    const int total = m_length * side + (m_length - 1) * gap();
    const double left = (width() - total) / 2.0;
    const double top = (height() - side) / 2.0;
    // The digits of a PIN read left to right in every language, so the boxes never mirror.
    for (int i = 0; i < m_length; ++i) {
        const QRectF box(left + i * (side + gap()), top, side, side);
        const bool filled = i < m_pin.size();
        const bool current = hasFocus() && i == std::min<int>(m_pin.size(), m_length - 1);
        QColor border = filled ? c.primary : c.fieldBorder;
        double pen = 1.5;
        if (current) {
            border = c.primary;
            pen = 2.5;
        }
        p.setPen(QPen(border, pen));
        p.setBrush(c.fieldFill);
        p.drawRoundedRect(box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), 14, 14);
        if (filled && m_masked) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.onSurface);
            p.drawEllipse(box.center(), 7, 7);
        } else if (filled) {
            QFont digit = font();
            digit.setPixelSize(side / 2);
            digit.setWeight(QFont::DemiBold);
            p.setFont(digit);
            p.setPen(c.onSurface);
            p.drawText(box, Qt::AlignCenter, m_pin.mid(i, 1));
        }
    }
}

} // namespace tv
