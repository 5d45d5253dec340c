#include "voucher_attachment_preview.h"

#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/vouchers/widgets/voucher_attachment_image.h"
#include "features/vouchers/widgets/voucher_attachment_viewer.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {
const QColor kPreviewTeal(0x0F, 0x76, 0x6E);
constexpr int kPreviewCornerRadius = 12;
} // namespace

VoucherAttachmentPreview::VoucherAttachmentPreview(const QString& attachment, bool editable, QWidget* parent)
    : QFrame(parent), m_attachment(attachment.trimmed())
{
    setObjectName("voucherAttachmentPreview");
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    auto* title = new QHBoxLayout;
    title->setContentsMargins(12, 8, 8, 8);
    title->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setObjectName("voucherAttachmentIcon");
    icon->setPixmap(makeIcon(IconKind::receipt, kPreviewTeal, 18).pixmap(18, 18));
    title->addWidget(icon);
    auto* caption = new QLabel(translate(QStringLiteral("Attached Receipt / Bill Photo")), this);
    caption->setObjectName("voucherAttachmentTitle");
    QFont bold = caption->font();
    bold.setPixelSize(13);
    bold.setWeight(QFont::DemiBold);
    caption->setFont(bold);
    title->addWidget(caption, 1);
    if (editable) {
        m_remove = new QToolButton(this);
        m_remove->setObjectName("voucherAttachmentRemove");
        m_remove->setIcon(makeIcon(IconKind::bin, QColor(0xDC, 0x26, 0x26), 18));
        m_remove->setIconSize(QSize(18, 18));
        m_remove->setToolTip(translate(QStringLiteral("Remove Photo")));
        m_remove->setAccessibleName(m_remove->toolTip());
        m_remove->setAutoRaise(true);
        m_remove->setCursor(Qt::PointingHandCursor);
        connect(m_remove, &QToolButton::clicked, this, &VoucherAttachmentPreview::removeRequested);
        title->addWidget(m_remove);
    }
    column->addLayout(title);

    auto* divider = new QFrame(this);
    divider->setObjectName("voucherAttachmentDivider");
    divider->setFixedHeight(1);
    column->addWidget(divider);

    m_image = new VoucherAttachmentImage(VoucherAttachmentImage::Fit::cover, this);
    m_image->setFixedHeight(180);
    m_image->setLowerCornerRadius(kPreviewCornerRadius - 1);
    m_image->setAttachment(m_attachment);
    auto* over = new QVBoxLayout(m_image);
    over->setContentsMargins(8, 8, 8, 8);
    over->addStretch(1);
    auto* chip = new QWidget(m_image);
    chip->setObjectName("voucherAttachmentZoomChip");
    chip->setAttribute(Qt::WA_StyledBackground);
    // A tap on the chip is a tap on the picture.
    chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(8, 4, 10, 4);
    chipRow->setSpacing(4);
    auto* zoomIcon = new QLabel(chip);
    zoomIcon->setPixmap(makeIcon(IconKind::fullscreen, Qt::white, 14).pixmap(14, 14));
    chipRow->addWidget(zoomIcon);
    auto* zoomText = new QLabel(translate(QStringLiteral("Tap to View / Zoom")), chip);
    zoomText->setObjectName("voucherAttachmentZoomText");
    chipRow->addWidget(zoomText);
    over->addWidget(chip, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_image, &VoucherAttachmentImage::tapped, this, [this] { openFullScreenViewer(); });
    column->addWidget(m_image);

    KitTheme::follow(this, [this] { restyle(); });
    restyle();
}

VoucherAttachmentViewer* VoucherAttachmentPreview::openFullScreenViewer()
{
    auto* viewer = new VoucherAttachmentViewer(m_attachment, window());
    viewer->open();
    return viewer;
}

void VoucherAttachmentPreview::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    setStyleSheet(QStringLiteral("#voucherAttachmentPreview { background: %1; border: 1px solid %2; border-radius: %3px; }"
                                 "#voucherAttachmentTitle { color: %4; }"
                                 "#voucherAttachmentDivider { background: %2; }"
                                 "#voucherAttachmentZoomChip { background: rgba(0, 0, 0, 191); border-radius: 10px; }"
                                 "#voucherAttachmentZoomText { color: white; font-size: 11px; font-weight: 600; }")
                      .arg(c.card.name(), c.fieldBorder.name())
                      .arg(kPreviewCornerRadius)
                      .arg(c.bodyLarge.name()));
}

} // namespace tv

#include "moc_voucher_attachment_preview.cpp"
