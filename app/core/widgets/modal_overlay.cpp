#include "modal_overlay.h"

#include "core/theme/app_theme.h"
#include "kit_theme.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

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

ModalOverlay::ModalOverlay(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    m_panel = new QWidget(this);
    m_panel->setObjectName("overlayPanel");
    m_host = parent ? parent->window() : nullptr;
    if (m_host)
        m_host->installEventFilter(this);
    // A panel whose content grows or shrinks is placed again.
    m_panel->installEventFilter(this);
}

void ModalOverlay::coverHost()
{
    if (m_host)
        setGeometry(QRect(m_host->mapToGlobal(QPoint(0, 0)), m_host->size()));
    else if (!isVisible())
        resize(panelGeometry(QSize(640, 720)).size() + QSize(48, 48));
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
    coverHost();
    placePanel();
    QDialog::showEvent(event);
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
    p.fillRect(rect(), QColor(0, 0, 0, m_host ? 110 : 0));
    p.setRenderHint(QPainter::Antialiasing);
    paintPanel(p, QRectF(m_panel->geometry()));
}

} // namespace tv
