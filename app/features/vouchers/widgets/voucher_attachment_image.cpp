#include "voucher_attachment_image.h"

#include "core/documents/report_background.h"
#include "core/services/entity_media_service.h"
#include "core/utils/async.h"
#include "core/widgets/icons.h"
#include "features/vouchers/services/voucher_attachments.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QNativeGestureEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QWheelEvent>

#include <algorithm>
#include <functional>
#include <cmath>

namespace tv {

namespace {

const QColor kAttachmentFallbackFill(0x42, 0x42, 0x42);

// What an attachment text comes to once read: a picture, no picture, or an address to fetch.
struct ReadAttachment {
    VoucherAttachmentSource::Kind kind = VoucherAttachmentSource::Kind::fallback;
    QImage picture;
    QString address;
};

// A kept file is read and a photo of several megabytes decoded off the GUI thread, so opening a
// voucher with its bill photo never holds up the screen.
QCoro::Task<> loadAttachmentPicture(QPointer<VoucherAttachmentImage> image, QString attachment, std::function<void(QImage)> show)
{
    // The folder is read here: the worker never asks the application context, which may be
    // closing while it reads.
    auto readLocally = [attachment, keptDir = voucherAttachmentsDir()] {
        VoucherAttachmentSource source = resolveVoucherAttachment(attachment, keptDir);
        ReadAttachment read{.kind = source.kind, .address = source.address};
        if (source.kind == VoucherAttachmentSource::Kind::bytes)
            read.picture = decodeVoucherAttachmentImage(source.bytes);
        return read;
    };
    QCoro::Task<ReadAttachment> reading = runInBackground(std::move(readLocally));
    ReadAttachment read = co_await std::move(reading);
    if (!image)
        co_return;
    if (read.kind != VoucherAttachmentSource::Kind::webAddress) {
        show(std::move(read.picture));
        co_return;
    }
    auto load = EntityMediaService::instance().resolveBytes(read.address);
    const std::optional<QByteArray> bytes = co_await std::move(load);
    if (!image)
        co_return;
    if (!bytes) {
        show({});
        co_return;
    }
    auto decode = [data = *bytes] { return decodeVoucherAttachmentImage(data); };
    QCoro::Task<QImage> decoding = runInBackground(std::move(decode));
    QImage picture = co_await std::move(decoding);
    if (image)
        show(std::move(picture));
}

} // namespace

VoucherAttachmentImage::VoucherAttachmentImage(Fit fit, QWidget* parent) : QWidget(parent), m_fit(fit)
{
    setObjectName("voucherAttachmentImage");
    setCursor(Qt::PointingHandCursor);
}

void VoucherAttachmentImage::setAttachment(const QString& attachment)
{
    const quint64 generation = ++m_generation;
    m_zoom = 1.0;
    m_pan = {};
    m_loading = true;
    m_picture = {};
    m_scaled = {};
    update();
    QPointer<VoucherAttachmentImage> self(this);
    startDetached(loadAttachmentPicture(self, attachment, [self, generation](QImage picture) {
        if (self && self->m_generation == generation)
            self->showPicture(std::move(picture));
    }));
}

void VoucherAttachmentImage::showPicture(QImage picture)
{
    m_loading = false;
    m_picture = std::move(picture);
    m_scaled = {};
    setAccessibleName(m_picture.isNull() ? translate(QStringLiteral("Attached Receipt Document")) : QString());
    update();
    emit settled();
}

void VoucherAttachmentImage::setLowerCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void VoucherAttachmentImage::setZoomable(bool zoomable)
{
    m_zoomable = zoomable;
    setFocusPolicy(zoomable ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(zoomable ? Qt::OpenHandCursor : Qt::PointingHandCursor);
}

void VoucherAttachmentImage::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (m_zoom <= 1.0)
        m_pan = {};
    update();
}

QRectF VoucherAttachmentImage::pictureRect() const
{
    const QSizeF area = size();
    QSizeF shown = QSizeF(m_picture.size()).scaled(area, m_fit == Fit::cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    shown *= m_zoom;
    const QPointF centre = QRectF(QPointF(), area).center() + m_pan;
    return QRectF(centre - QPointF(shown.width() / 2, shown.height() / 2), shown);
}

void VoucherAttachmentImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(area, m_radius, m_radius);
        clip.addRect(QRectF(area.left(), area.top(), area.width(), area.height() / 2));
        clip.setFillRule(Qt::WindingFill);
        p.setClipPath(clip);
    }
    if (m_loading) {
        p.fillRect(area, kAttachmentFallbackFill);
        return;
    }
    if (m_picture.isNull()) {
        paintFallback(p, area);
        return;
    }
    const QRectF target = pictureRect();
    // Zoomed in, only the part in sight is drawn; a copy at that size would be huge.
    if (m_zoom > 1.0) {
        p.drawImage(target, m_picture);
        return;
    }
    // A photo from a phone is many times the card's size: it is scaled once per size, not per paint.
    const QSize want = (target.size() * devicePixelRatioF()).toSize();
    if (m_scaled.size() != want) {
        m_scaled = QPixmap::fromImage(m_picture.scaled(want, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_scaled.setDevicePixelRatio(devicePixelRatioF());
    }
    p.drawPixmap(target.topLeft(), m_scaled);
}

void VoucherAttachmentImage::paintFallback(QPainter& p, const QRectF& area)
{
    p.fillRect(area, kAttachmentFallbackFill);
    QFont f = font();
    f.setPixelSize(12);
    const QFontMetricsF metrics(f);
    const qreal block = 36 + 8 + metrics.height();
    const qreal top = area.center().y() - block / 2;
    paintIcon(p, IconKind::brokenImage, QRectF(area.center().x() - 18, top, 36, 36), QColor(255, 255, 255, 153));
    p.setFont(f);
    p.setPen(QColor(255, 255, 255, 179));
    p.drawText(QRectF(area.left() + 8, top + 44, area.width() - 16, metrics.height()), Qt::AlignCenter,
               metrics.elidedText(translate(QStringLiteral("Attached Receipt Document")), Qt::ElideRight, area.width() - 16));
}

void VoucherAttachmentImage::mousePressEvent(QMouseEvent* event)
{
    m_pressedAt = event->position();
    m_panAtPress = m_pan;
    m_dragged = false;
    event->accept();
}

void VoucherAttachmentImage::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPointF moved = event->position() - m_pressedAt;
    if (moved.manhattanLength() > 4)
        m_dragged = true;
    if (m_zoomable && m_dragged && !m_picture.isNull()) {
        m_pan = m_panAtPress + moved;
        update();
    }
}

void VoucherAttachmentImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !m_dragged && rect().contains(event->position().toPoint()))
        emit tapped();
}

void VoucherAttachmentImage::wheelEvent(QWheelEvent* event)
{
    if (!m_zoomable || m_picture.isNull()) {
        QWidget::wheelEvent(event);
        return;
    }
    const double steps = event->angleDelta().y() / 120.0;
    setZoom(m_zoom * std::pow(1.25, steps));
    event->accept();
}

void VoucherAttachmentImage::keyPressEvent(QKeyEvent* event)
{
    if (m_zoomable && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal)) {
        setZoom(m_zoom * 1.25);
        return;
    }
    if (m_zoomable && event->key() == Qt::Key_Minus) {
        setZoom(m_zoom / 1.25);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool VoucherAttachmentImage::event(QEvent* event)
{
    // A touchpad's pinch.
    if (event->type() == QEvent::NativeGesture && m_zoomable) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            setZoom(m_zoom * (1.0 + gesture->value()));
            return true;
        }
    }
    return QWidget::event(event);
}

} // namespace tv

#include "moc_voucher_attachment_image.cpp"
