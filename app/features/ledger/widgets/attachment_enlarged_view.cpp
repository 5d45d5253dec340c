/*
 * Puts a picture into a panel over the window and keeps two scales for it: the fitted scale, set
 * by fit() at each resize, and the user's zoom on top of it. The constructor builds the header and
 * a graphics view holding a single pixmap. Wheel and keys both go through zoomBy(), the one place
 * that changes m_zoom after a fit. Opening outside the program is left to the callback given by
 * the caller.
 */
#include "attachment_enlarged_view.h"

#include "core/widgets/icons.h"
#include "l10n/translate.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QGraphicsPixmapItem>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace tv {

namespace {

constexpr int kEnlargedMaxWidth = 800;
constexpr int kEnlargedMaxHeight = 600;
constexpr int kEnlargedMargin = 40;

QToolButton* headerButton(IconKind icon, const QString& tip, const QColor& colour, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setIcon(makeIcon(icon, colour, 22));
    b->setIconSize(QSize(22, 22));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace

AttachmentEnlargedView::AttachmentEnlargedView(QImage picture, bool dark, std::function<void()> openExternally, QWidget* parent)
    : ModalOverlay(parent), m_picture(std::move(picture)), m_dark(dark)
{
    setObjectName(QStringLiteral("attachmentEnlargedView"));
    const QColor text = dark ? QColor(0xF1, 0xF5, 0xF9) : QColor(0x1E, 0x29, 0x3B);
    auto* column = new QVBoxLayout(panel());
    column->setContentsMargins(16, 12, 12, 16);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(panel());
    icon->setPixmap(makeIcon(IconKind::image, QColor(0x63, 0x66, 0xF1), 22).pixmap(22, 22));
    auto* title = new QLabel(translate(QStringLiteral("Attachment Preview")), panel());
    title->setObjectName(QStringLiteral("enlargedTitle"));
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; font-size: 15px;").arg(text.name()));
    m_external = headerButton(IconKind::download, translate(QStringLiteral("Open in External Viewer")), text, panel());
    m_external->setObjectName(QStringLiteral("enlargedExternal"));
    m_close = headerButton(IconKind::close, translate(QStringLiteral("Close")), text, panel());
    m_close->setObjectName(QStringLiteral("enlargedClose"));
    header->addWidget(icon);
    header->addWidget(title, 1);
    header->addWidget(m_external);
    header->addWidget(m_close);
    column->addLayout(header);

    auto* scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(scene, panel());
    m_view->setObjectName(QStringLiteral("enlargedPicture"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    m_view->setDragMode(QGraphicsView::ScrollHandDrag);
    m_view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    m_view->setBackgroundBrush(dark ? QColor(0x12, 0x10, 0x1C) : QColor(0xF1, 0xF5, 0xF9));
    // The viewport, not the view, receives the wheel first; filtering it lets the wheel zoom
    // before the view would scroll.
    m_view->viewport()->installEventFilter(this);
    if (m_picture.isNull()) {
        const QPixmap placeholder = makeIcon(IconKind::image, QColor(0x9C, 0xA3, 0xAF), 40).pixmap(40, 40);
        scene->addPixmap(placeholder);
        m_view->setDragMode(QGraphicsView::NoDrag);
    } else {
        // A pixmap item paints with its own transformation mode, which is fast by default, so the
        // view's smooth hint alone would leave a shrunken picture jagged.
        scene->addPixmap(QPixmap::fromImage(m_picture))->setTransformationMode(Qt::SmoothTransformation);
    }
    column->addWidget(m_view, 1);

    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    // An empty function is allowed and makes the button do nothing. The view stays open after the
    // call.
    connect(m_external, &QToolButton::clicked, this, [openExternally = std::move(openExternally)] {
        if (openExternally)
            openExternally();
    });
}

// An overlay of 1000 by 500 gives min(800, 920) = 800 by min(600, 420) = 420, placed at (100, 40).
// The lower limits of 200 and 160 win over the margin on a very small overlay.
QRect AttachmentEnlargedView::panelGeometry(const QSize& overlay) const
{
    const int w = std::max(200, std::min(kEnlargedMaxWidth, overlay.width() - 2 * kEnlargedMargin));
    const int h = std::max(160, std::min(kEnlargedMaxHeight, overlay.height() - 2 * kEnlargedMargin));
    return QRect((overlay.width() - w) / 2, (overlay.height() - h) / 2, w, h);
}

void AttachmentEnlargedView::paintPanel(QPainter& p, const QRectF& box)
{
    p.setPen(Qt::NoPen);
    p.setBrush(m_dark ? QColor(0x1E, 0x1B, 0x2E) : QColor(Qt::white));
    p.drawRoundedRect(box, 16, 16);
}

// A resize drops the user's zoom and position, because fit() starts again from the fitted scale.
void AttachmentEnlargedView::resizeEvent(QResizeEvent* event)
{
    ModalOverlay::resizeEvent(event);
    fit();
}

// Contain: the whole picture in view at the start, never enlarged beyond its own size.
void AttachmentEnlargedView::fit()
{
    if (!m_view || !m_view->scene())
        return;
    // scale() multiplies the current transform, so without the reset each resize would shrink the
    // picture further.
    m_view->resetTransform();
    m_zoom = 1;
    const QRectF item = m_view->scene()->itemsBoundingRect();
    const QSize room = m_view->viewport()->size();
    if (!m_picture.isNull() && item.width() > 0 && item.height() > 0 && room.width() > 0 && room.height() > 0) {
        // A picture of 1600 by 900 in a room of 772 by 500 gives min(1, 0.4825, 0.556) = 0.4825;
        // one of 300 by 200 stays at 1.
        const double scale = std::min({1.0, room.width() / item.width(), room.height() / item.height()});
        m_view->scale(scale, scale);
    }
    m_view->centerOn(item.center());
}

void AttachmentEnlargedView::zoomBy(double factor)
{
    if (m_picture.isNull())
        return;
    // The limits apply to the zoom over the fitted scale, not to the picture's pixels. From 2.4, a
    // factor of 1.25 asks for 3.0 and gets 2.5.
    const double next = std::clamp(m_zoom * factor, kMinZoom, kMaxZoom);
    if (next == m_zoom)
        return;
    // Scales by the step really taken, 2.5 / 2.4 in that case, so the view's transform stays the
    // fitted scale times m_zoom.
    m_view->scale(next / m_zoom, next / m_zoom);
    m_zoom = next;
}

bool AttachmentEnlargedView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_view && watched == m_view->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // The step is the same however large the wheel's delta is; 1 / 1.1 exactly undoes one step
        // in.
        zoomBy(wheel->angleDelta().y() > 0 ? 1.1 : 1 / 1.1);
        return true;
    }
    return ModalOverlay::eventFilter(watched, event);
}

void AttachmentEnlargedView::keyPressEvent(QKeyEvent* event)
{
    // The equals key counts as plus, since many keyboards have plus on the same key with Shift.
    if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal) {
        zoomBy(1.25);
        return;
    }
    if (event->key() == Qt::Key_Minus) {
        zoomBy(1 / 1.25);
        return;
    }
    ModalOverlay::keyPressEvent(event);
}

} // namespace tv

#include "moc_attachment_enlarged_view.cpp"
