#include "voucher_attachment_viewer.h"

#include "core/widgets/icons.h"
#include "features/vouchers/widgets/voucher_attachment_image.h"
#include "l10n/translate.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace tv {

VoucherAttachmentViewer::VoucherAttachmentViewer(const QString& attachment, QWidget* window) : QDialog(window)
{
    setObjectName("voucherAttachmentViewer");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Opened without waiting for it: it goes when it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);

    m_image = new VoucherAttachmentImage(VoucherAttachmentImage::Fit::contain, this);
    m_image->setZoomable(true);
    m_image->setAttachment(attachment);

    m_caption = new QLabel(translate(QStringLiteral("Receipt Preview (Pinch to Zoom)")), this);
    m_caption->setObjectName("voucherAttachmentViewerCaption");
    m_caption->setStyleSheet(QStringLiteral("color: white; background: rgba(0, 0, 0, 140); border-radius: 8px; padding: 6px 10px; font-size: 13px;"));
    m_caption->adjustSize();

    m_close = new QToolButton(this);
    m_close->setObjectName("voucherAttachmentViewerClose");
    m_close->setIcon(makeIcon(IconKind::close, Qt::white, 28));
    m_close->setIconSize(QSize(28, 28));
    m_close->setAutoRaise(true);
    m_close->setToolTip(translate(QStringLiteral("Close")));
    m_close->setAccessibleName(m_close->toolTip());
    m_close->setStyleSheet(QStringLiteral("QToolButton { background: rgba(0, 0, 0, 140); border-radius: 18px; padding: 4px; }"));
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);

    if (window)
        setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
    m_image->setFocus();
}

QRect VoucherAttachmentViewer::panel() const
{
    return rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

void VoucherAttachmentViewer::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const QRect inner = panel();
    m_image->setGeometry(inner);
    m_caption->adjustSize();
    m_close->adjustSize();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int captionX = rtl ? inner.right() - 16 - m_caption->width() + 1 : inner.left() + 16;
    m_caption->move(captionX, inner.top() + 16);
    const int closeX = rtl ? inner.left() + 10 : inner.right() - 10 - m_close->width() + 1;
    m_close->move(closeX, inner.top() + 10);
    m_caption->raise();
    m_close->raise();
}

void VoucherAttachmentViewer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 140));
    p.fillRect(panel(), Qt::black);
}

void VoucherAttachmentViewer::mousePressEvent(QMouseEvent* event)
{
    if (!panel().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

} // namespace tv

#include "moc_voucher_attachment_viewer.cpp"
