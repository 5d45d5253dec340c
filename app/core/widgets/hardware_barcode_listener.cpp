/*
 * Watches the application's key presses for a scan and emits scanned when one is complete. The
 * event filter sits on the QApplication, so each key press is first narrowed by listensTo to one
 * delivery in the scope's window, outside editable fields. Accepted keys go to m_buffer with the
 * time they were heard, and Return or Enter asks the buffer whether the keys so far make a code.
 * Only an Enter that completes a code is swallowed; the other keys still reach the focused widget.
 */
#include "hardware_barcode_listener.h"

#include "core/utils/clock.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

namespace tv {

bool isEditableTextWidget(const QWidget* w)
{
    if (!w)
        return false;
    if (auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

// The scope is also the QObject parent, so the listener dies with it. A QApplication must already
// exist, because the filter is installed on it.
HardwareBarcodeListener::HardwareBarcodeListener(QWidget* scope) : QObject(scope), m_scope(scope)
{
    qApp->installEventFilter(this);
}

HardwareBarcodeListener::~HardwareBarcodeListener()
{
    qApp->removeEventFilter(this);
}

void HardwareBarcodeListener::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Drops a half-read code, so characters from before the pause cannot join a scan made after
    // it.
    if (!enabled)
        m_buffer = {};
}

bool HardwareBarcodeListener::listensTo(QObject* receiver) const
{
    if (!m_enabled || !m_scope || !m_scope->isVisible())
        return false;
    // Qt also delivers key presses to the native window object, which is no QWidget; the cast
    // turns that delivery away, so the key is not counted twice.
    auto* w = qobject_cast<QWidget*>(receiver);
    if (!w || w->window() != m_scope->window())
        return false;
    // A key travels from the focused widget up to the window; it is heard once, where it starts.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == w->window())
        return w == focus && !isEditableTextWidget(focus);
    // With no focused widget in this window, keys are heard at the window itself.
    return w == w->window();
}

bool HardwareBarcodeListener::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !listensTo(watched))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A key held down counts once; its repeats neither fill the buffer nor finish it.
    if (key->isAutoRepeat())
        return false;
    const QDateTime now = Clock::instance().now();
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (auto code = m_buffer.finish(now)) {
            // The click that tells the cashier the scan was read; this desktop has no vibration.
            QApplication::beep();
            emit scanned(*code);
            // Consumed, so the scanner's Enter does not also press a focused button.
            return true;
        }
        return false;
    }
    // Shift has empty text and Tab a control character, so both go to addOtherKey.
    const QString text = key->text();
    if (!text.isEmpty() && text.at(0).isPrint())
        m_buffer.addCharacter(text, now);
    else
        m_buffer.addOtherKey(now);
    return false;
}

} // namespace tv

#include "moc_hardware_barcode_listener.cpp"
