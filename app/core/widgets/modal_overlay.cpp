#include "modal_overlay.h"

#include "core/theme/app_theme.h"
#include "kit_theme.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

namespace tv {

void ModalOverlay::setAlwaysDark(bool alwaysDark)
{
    m_alwaysDark = alwaysDark;
    // The overlay's own style sheet outranks the application's, so its children turn dark too.
    setStyleSheet(alwaysDark ? AppTheme::darkTheme().styleSheet : QString());
    // Views drawn from the palette (a calendar's days) follow the same look.
    setPalette(alwaysDark ? AppTheme::darkTheme().palette : QPalette());
    update();
}

const ThemeColors& ModalOverlay::panelColors() const
{
    return m_alwaysDark ? AppTheme::darkTheme().colors : KitTheme::colors();
}

ModalOverlay::ModalOverlay(QWidget* parent)
    : QDialog(parent ? parent->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint), m_host(parent ? parent->window() : nullptr)
{
    setModal(true);
    setFocusPolicy(Qt::StrongFocus);
    if (m_host) {
        // A layer of the window itself, not a window over it.
        setWindowFlags(Qt::Widget);
        hide();
        m_host->installEventFilter(this);
        // Opened from a page: it goes with the page.
        if (parent != m_host)
            connect(parent, &QObject::destroyed, this, &QObject::deleteLater);
    }
    m_panel = new QWidget(this);
    m_panel->setObjectName("overlayPanel");
    // A panel whose content grows or shrinks is placed again.
    m_panel->installEventFilter(this);
}

void ModalOverlay::coverHost()
{
    if (!m_host) {
        if (!isVisible())
            resize(panelGeometry(QSize(640, 720)).size() + QSize(48, 48));
        return;
    }
    // The part of the window on its screen: a sheet's bottom edge stays where it can be seen.
    QRect area = m_host->rect();
    if (QScreen* screen = m_host->screen()) {
        const QRect onScreen(m_host->mapFromGlobal(screen->availableGeometry().topLeft()), screen->availableGeometry().size());
        if (const QRect seen = area.intersected(onScreen); seen.width() >= 200 && seen.height() >= 150)
            area = seen;
    }
    setGeometry(area);
    raise();
}

void ModalOverlay::focusPanel()
{
    // The keys belong to the layer now, never to the page under it.
    QWidget* focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused))
        return;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
    setFocus(Qt::PopupFocusReason);
}

void ModalOverlay::done(int result)
{
    // Two presses in one turn (Save twice, Save then Cancel) reach here before the first close is
    // handled: the second would announce a second answer to whoever awaits the first, and delete a
    // self-deleting layer twice. The first close stands until the overlay is shown again.
    if (m_closing)
        return;
    m_closing = true;
    // A layer inside the window goes once the stack that closed it has unwound, also when no event
    // loop runs yet to carry out the deleteLater of a close.
    const bool goes = m_host && testAttribute(Qt::WA_DeleteOnClose);
    QDialog::done(result);
    if (goes)
        QTimer::singleShot(0, this, [this] { delete this; });
}

bool ModalOverlay::focusNextPrevChild(bool next)
{
    if (!m_host)
        return QDialog::focusNextPrevChild(next);
    // Tab walks the layer's own controls round and round.
    QList<QWidget*> chain;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            chain << w;
    if (chain.isEmpty())
        return false;
    const qsizetype at = chain.indexOf(QApplication::focusWidget());
    const qsizetype to = at < 0 ? 0 : (at + (next ? 1 : chain.size() - 1)) % chain.size();
    chain[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ModalOverlay::placePanel()
{
    m_panel->setGeometry(panelGeometry(size()));
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        coverHost();
    if (watched == m_panel && event->type() == QEvent::LayoutRequest)
        placePanel();
    return QDialog::eventFilter(watched, event);
}

void ModalOverlay::showEvent(QShowEvent* event)
{
    m_closing = false;
    coverHost();
    placePanel();
    QDialog::showEvent(event);
    focusPanel();
}

void ModalOverlay::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placePanel();
}

void ModalOverlay::keyPressEvent(QKeyEvent* event)
{
    // QDialog closes on Escape by itself; a dialog that must be answered does not.
    if (event->key() == Qt::Key_Escape && !m_dismissible) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ModalOverlay::mousePressEvent(QMouseEvent* event)
{
    if (m_dismissible && !m_panel->geometry().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

void ModalOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Over a window: a dimmed page. Alone: the page colour around the panel, with no transparency
    // that a desktop without a compositor would paint black.
    p.fillRect(rect(), m_host ? QColor(0, 0, 0, 110) : panelColors().background);
    p.setRenderHint(QPainter::Antialiasing);
    paintPanel(p, QRectF(m_panel->geometry()));
}

} // namespace tv

#include "moc_modal_overlay.cpp"
