#include "pin_code_field.h"

#include "core/widgets/kit_theme.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

namespace tv {

namespace {
constexpr int kBox = 56;
constexpr int kGap = 14;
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

QSize PinCodeField::sizeHint() const
{
    return {m_length * kBox + (m_length - 1) * kGap + 4, kBox + 8};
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
    const QString text = event->text();
    if (text.size() == 1 && text[0].isDigit()) {
        if (m_pin.size() < m_length) {
            // Eastern Arabic and other script digits count as the digit they stand for.
            m_pin += QChar(u'0' + text[0].digitValue());
            update();
            emit pinChanged(m_pin);
        }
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
    const int total = m_length * kBox + (m_length - 1) * kGap;
    const double left = (width() - total) / 2.0;
    const double top = (height() - kBox) / 2.0;
    // The digits of a PIN read left to right in every language, so the boxes never mirror.
    for (int i = 0; i < m_length; ++i) {
        const QRectF box(left + i * (kBox + kGap), top, kBox, kBox);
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
        if (filled) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.onSurface);
            p.drawEllipse(box.center(), 7, 7);
        }
    }
}

} // namespace tv
