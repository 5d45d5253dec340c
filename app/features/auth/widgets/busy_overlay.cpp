/*
 * Dims the parent widget and swallows mouse input over it while work is under way. The overlay
 * starts hidden; setActive fits it to the parent and raises it, and an event filter on the parent
 * keeps it fitted afterwards. The status line can be changed at any time through setStatus.
 */
#include "busy_overlay.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtCore/QEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

namespace tv {

BusyOverlay::BusyOverlay(const QString& title, const QString& status, QWidget* parent) : QWidget(parent)
{
    setObjectName("busyOverlay");
    auto* centre = new QVBoxLayout(this);
    centre->setContentsMargins(24, 24, 24, 24);
    auto* card = new QFrame(this);
    card->setProperty("tvRole", "card");
    card->setFixedWidth(280);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 28, 24, 24);
    column->setSpacing(12);
    column->addWidget(new Spinner(40, card), 0, Qt::AlignHCenter);
    column->addSpacing(4);
    auto* heading = textLabel(translate(title), "title", card, Qt::AlignHCenter);
    heading->setObjectName("busyTitle");
    column->addWidget(heading);
    m_status = textLabel(translate(status), "bodyMedium", card, Qt::AlignHCenter);
    m_status->setObjectName("busyStatus");
    column->addWidget(m_status);
    centre->addWidget(card, 0, Qt::AlignCenter);
    // A child is not told when its parent resizes, so the parent is watched. It must not be null:
    // it is used here unchecked.
    parent->installEventFilter(this);
    hide();
}

void BusyOverlay::setStatus(const QString& status)
{
    m_status->setText(translate(status));
}

void BusyOverlay::setActive(bool active)
{
    if (active) {
        setGeometry(parentWidget()->rect());
        // Siblings added after the overlay would otherwise be drawn above it and stay clickable.
        raise();
    }
    setVisible(active);
}

bool BusyOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The event is observed, not consumed, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void BusyOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, KitTheme::isDark() ? 150 : 110));
}

void BusyOverlay::mousePressEvent(QMouseEvent* e)
{
    // An ignored mouse event travels on to the parent; accepting it ends it here, as in the
    // handlers below.
    e->accept();
}

void BusyOverlay::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
}

void BusyOverlay::mouseDoubleClickEvent(QMouseEvent* e)
{
    e->accept();
}

void BusyOverlay::wheelEvent(QWheelEvent* e)
{
    e->accept();
}

} // namespace tv

#include "moc_busy_overlay.cpp"
