/*
 * Collects a code digit by digit and paints it as a row of cells. Typed and pasted text both go
 * through append(), which keeps the digits, stops at the last cell and sends the signals. m_pin is
 * the only changing state of its own: painting derives the filled and the current cell from it and
 * from the focus, so each change to it is followed by update(). The look is fixed at construction,
 * and so is the widget's size.
 */
#include "pin_code_field.h"

#include "core/widgets/kit_theme.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

namespace tv {

namespace {
// At least one cell keeps the length - 1 in sizeHint() and paintEvent() from going negative. A
// length of 0 becomes 1, a cell size of 10 becomes 24 and a gap of -5 becomes 0.
PinCodeField::Look sane(PinCodeField::Look look)
{
    look.length = std::max(1, look.length);
    look.cellSize = std::max(24, look.cellSize);
    look.gap = std::max(0, look.gap);
    return look;
}
} // namespace

PinCodeField::PinCodeField(int length, QWidget* parent) : PinCodeField(Look{.length = length}, parent) {}

PinCodeField::PinCodeField(Look look, QWidget* parent) : QWidget(parent), m_look(sane(look))
{
    setObjectName("pinCodeField");
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
    KitTheme::follow(this, [this] { update(); });
}

// The extra pixels leave a margin around the cells. With the default look the width is 4 * 56 + 3
// * 14 + 4 = 270 and the height 64, so paintEvent() starts 2 px from the left and 4 px from the
// top.
QSize PinCodeField::sizeHint() const
{
    return {m_look.length * m_look.cellSize + (m_look.length - 1) * m_look.gap + 4, m_look.cellSize + 8};
}

void PinCodeField::clear()
{
    if (m_pin.isEmpty())
        return;
    m_pin.clear();
    update();
    emit pinChanged(m_pin);
}

// With four cells, "12-345" gives 1234: other characters are skipped and surplus digits dropped. A
// paste sends pinChanged once, not once per digit.
void PinCodeField::append(const QString& text)
{
    const int before = m_pin.size();
    for (const QChar ch : text) {
        if (m_pin.size() >= m_look.length)
            break;
        // Eastern Arabic and other script digits count as the digit they stand for.
        if (ch.isDigit())
            m_pin += QChar(u'0' + ch.digitValue());
    }
    // Nothing was added, for instance because the cells were already full; this keeps completed
    // from being sent again for the same code.
    if (m_pin.size() == before)
        return;
    update();
    emit pinChanged(m_pin);
    // Asked after pinChanged was sent: a receiver that clears the field there also prevents
    // completed.
    if (isComplete())
        emit completed(m_pin);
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
    // A code copied from the e-mail goes in whole.
    if (event->matches(QKeySequence::Paste)) {
        if (const QClipboard* clipboard = QGuiApplication::clipboard())
            append(clipboard->text());
        return;
    }
    const QString text = event->text();
    if (text.size() == 1 && text[0].isDigit()) {
        append(text);
        return;
    }
    // Keys without a use here go to the base class, which lets them pass on to the parent.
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
    const int cell = m_look.cellSize;
    const int total = m_look.length * cell + (m_look.length - 1) * m_look.gap;
    const double left = (width() - total) / 2.0;
    const double top = (height() - cell) / 2.0;
    QFont digitFont = font();
    digitFont.setPixelSize(std::max(14, cell * 2 / 5));
    digitFont.setWeight(QFont::Bold);
    p.setFont(digitFont);
    // The digits of a code read left to right in every language, so the cells never mirror.
    for (int i = 0; i < m_look.length; ++i) {
        const QRectF box(left + i * (cell + m_look.gap), top, cell, cell);
        const bool filled = i < m_pin.size();
        // The next cell to fill is marked: with two digits of four it is index 2. When all are
        // full the minimum keeps the mark on the last cell.
        const bool current = hasFocus() && i == std::min<int>(m_pin.size(), m_look.length - 1);
        QColor border = filled ? c.primary : c.fieldBorder;
        double pen = 1.5;
        if (current) {
            border = c.primary;
            pen = 2.5;
        }
        p.setPen(QPen(border, pen));
        p.setBrush(c.fieldFill);
        // A pen paints half its width to either side of the outline; moving in by that half keeps
        // the border inside the cell, thick or thin.
        const QRectF inner = box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
        if (m_look.shape == CellShape::circle)
            p.drawEllipse(inner);
        else
            p.drawRoundedRect(inner, cell / 4.0, cell / 4.0);
        if (!filled)
            continue;
        if (m_look.showDigits) {
            p.setPen(c.onSurface);
            p.drawText(box, Qt::AlignCenter, QString(m_pin[i]));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(c.onSurface);
            p.drawEllipse(box.center(), cell / 8.0, cell / 8.0);
        }
    }
}

} // namespace tv

#include "moc_pin_code_field.cpp"
