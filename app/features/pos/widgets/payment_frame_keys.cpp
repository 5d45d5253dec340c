/*
 * Filters key presses for the whole application and turns those meant for the Cash tab into edits
 * of the draft's typed amount. eventFilter() drops other events and repeats, hears() decides
 * whether the key belongs to this screen, and handle() edits the draft or emits
 * proceedRequested(). The amount lives in the draft alone, so the draft must stay valid for as
 * long as the filter is installed.
 */
#include "payment_frame_keys.h"

#include "payment_draft.h"

#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/widgets/hardware_barcode_listener.h"
#include "core/widgets/modal_overlay.h"
#include "features/pos/services/cash_keypad.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

namespace tv {

namespace {

const QString kFramePaymentRoute = QStringLiteral("/pos_payment");

// A sheet or dialog open over the window's pages takes the keys.
bool frameOverlayOpen(const QWidget* window)
{
    if (QApplication::activePopupWidget())
        return true;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window)
        return true;
    const QList<ModalOverlay*> overlays = window->findChildren<ModalOverlay*>();
    return std::any_of(overlays.begin(), overlays.end(), [](const ModalOverlay* o) { return o->isVisible(); });
}

} // namespace

PaymentCashKeys::PaymentCashKeys(QWidget* screen, PaymentDraft* draft) : QObject(screen), m_screen(screen), m_draft(draft)
{
    qApp->installEventFilter(this);
}

PaymentCashKeys::~PaymentCashKeys()
{
    qApp->removeEventFilter(this);
}

std::optional<QChar> PaymentCashKeys::digitOrPoint(const QKeyEvent& key)
{
    const int k = key.key();
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return QChar(u'0' + (k - Qt::Key_0));
    // A comma counts as the point on the numeric keypad alone; the main row's comma gives none.
    if (k == Qt::Key_Period || (k == Qt::Key_Comma && key.modifiers().testFlag(Qt::KeypadModifier)))
        return QChar(u'.');
    // A key without a digit's own code still counts when the text it produces is one ASCII digit
    // or a point.
    const QString text = key.text();
    if (text.size() == 1 && (text.at(0) == u'.' || (text.at(0) >= u'0' && text.at(0) <= u'9')))
        return text.at(0);
    return std::nullopt;
}

bool PaymentCashKeys::hears(QObject* receiver) const
{
    if (!m_screen || !m_screen->isVisible() || m_draft->choice().tab != PaymentTab::cash)
        return false;
    // A page pushed above this one has the keys.
    if (routerProvider().location() != kFramePaymentRoute)
        return false;
    // The application filter also sees objects that are not widgets, such as native windows, and
    // the cast drops them.
    auto* w = qobject_cast<QWidget*>(receiver);
    if (!w || w->window() != m_screen->window() || frameOverlayOpen(w->window()))
        return false;
    // A key travels from the focused widget up to the window; it is heard once, where it starts.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == w->window())
        return w == focus && !isEditableTextWidget(focus);
    // With no focus widget in this window, the window itself is the one place where the key is
    // heard.
    return w == w->window();
}

bool PaymentCashKeys::handle(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Backspace:
        m_draft->change([](PaymentChoice& c) { c.enteredAmount = cash_keypad::backspaced(c.enteredAmount); });
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Escape:
        m_draft->change([](PaymentChoice& c) { c.enteredAmount = QStringLiteral("0"); });
        return true;
    // An amount equal to the bill is enough: 500 typed for a bill of 500 proceeds, 499 does not.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Too little typed: the key is taken and nothing happens.
        if (!(payment_bill::cashTyped(m_draft->choice()) < m_draft->grandTotal()))
            emit proceedRequested();
        return true;
    default:
        break;
    }
    if (const std::optional<QChar> typed = digitOrPoint(key)) {
        const QChar ch = *typed;
        m_draft->change([ch](PaymentChoice& c) { c.enteredAmount = cash_keypad::tapped(c.enteredAmount, ch); });
        return true;
    }
    return false;
}

bool PaymentCashKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat() || !hears(watched))
        return false;
    // True keeps the key from the focused widget, so Enter does not also press a button that has
    // the focus.
    return handle(*key);
}

} // namespace tv

#include "moc_payment_frame_keys.cpp"
