/*
 * Builds and fills one merchant row whose widgets are created once and reused for different
 * merchants. The constructor lays out the widgets without merchant data, bind() puts a merchant
 * in, and restyle() dresses the row for its status and the palette. Button clicks are passed to
 * the merchant actions with whichever merchant is bound at that moment. Style sheets are set again
 * only when the status or the palette's darkness has changed, because applying them is far dearer
 * than setting text.
 */
#include "merchant_tile.h"

#include "core/widgets/icons.h"
#include "features/admin/screens/console_view.h"
#include "merchant_actions.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv::admin {

namespace {
// The avatar tint of a merchant that is not blocked, the same in the light and the dark palette.
const QColor kMerchantTileBlue(0x2563EB);
} // namespace

// The children are owned by the tile through their parent. The row has no names, colours or delete
// icon until the first bind().
MerchantTile::MerchantTile(ConsoleFrame& frame, QWidget* parent)
    : QFrame(parent),
      m_frame(frame),
      m_avatar(new QLabel(this)),
      m_name(new QLabel(this)),
      m_detail(new QLabel(this)),
      m_status(new QLabel(this)),
      m_block(new QPushButton(this)),
      m_delete(new QToolButton(this))
{
    setObjectName("merchantTile");
    setFixedHeight(kHeight);
    m_avatar->setObjectName("merchantAvatar");
    // The side of 40 goes with the 20px corner radius set in restyle(): half the side makes a
    // circle, so change both together.
    m_avatar->setFixedSize(40, 40);
    m_avatar->setAlignment(Qt::AlignCenter);
    m_name->setObjectName("merchantName");
    m_detail->setObjectName("merchantDetail");
    // Names and phones of any length: the row keeps its height and cuts them at its edge.
    for (QLabel* l : {m_name, m_detail}) {
        // Ignored keeps a long text from demanding width, so it cannot push the status and the
        // buttons out of the row.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Names are data typed by people; plain text shows any markup in them literally.
        l->setTextFormat(Qt::PlainText);
    }
    m_status->setObjectName("merchantStatus");
    m_status->setAlignment(Qt::AlignCenter);
    m_block->setObjectName("merchantBlockButton");
    m_block->setCursor(Qt::PointingHandCursor);
    m_delete->setObjectName("merchantDeleteButton");
    m_delete->setToolTip(QStringLiteral("Delete"));
    m_delete->setCursor(Qt::PointingHandCursor);
    m_delete->setIconSize(QSize(18, 18));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 10, 8);
    row->setSpacing(12);
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);
    auto* middle = new QVBoxLayout;
    middle->setSpacing(2);
    middle->addStretch();
    middle->addWidget(m_name);
    middle->addWidget(m_detail);
    middle->addStretch();
    // The middle column alone has a stretch factor, so it takes the width the avatar and the right
    // column leave.
    row->addLayout(middle, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(m_status, 0, Qt::AlignRight);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(4);
    controls->addWidget(m_block);
    controls->addWidget(m_delete);
    right->addLayout(controls);
    row->addLayout(right);

    // The handlers read m_merchant at the click, not when connected, so a reused row acts on the
    // merchant it shows now.
    connect(m_block, &QPushButton::clicked, this, [this] { toggleMerchantBlock(m_frame, m_merchant); });
    connect(m_delete, &QToolButton::clicked, this, [this] { confirmDeleteMerchant(m_frame, m_merchant); });
}

// Can be called any number of times on the same row; saving disables the block button while its
// change is pending.
void MerchantTile::bind(const AdminMerchant& merchant, bool saving)
{
    // Compared before the assignment below, which overwrites the old status.
    const bool statusChanged = merchant.status != m_merchant.status;
    m_merchant = merchant;
    const ConsolePalette& palette = m_frame.palette();
    // m_styledFor starts at -1, which equals neither 0 (light) nor 1 (dark), so the first bind
    // always styles the row. m_merchant must already be set, as restyle() reads the blocked state
    // from it.
    if (statusChanged || m_styledFor != int(palette.dark))
        restyle(palette);
    m_avatar->setText(merchantInitial(merchant.name));
    m_name->setText(merchant.name);
    m_name->setToolTip(merchant.name);
    m_detail->setText(merchant.businessType + QStringLiteral(" • ") + merchant.phone);
    m_status->setText(merchant.status);
    m_block->setText(merchant.isBlocked() ? QStringLiteral("Unblock") : QStringLiteral("Block"));
    m_block->setEnabled(!saving);
    m_block->setToolTip(saving ? QStringLiteral("Saving…") : QString());
}

void MerchantTile::restyle(const ConsolePalette& palette)
{
    m_styledFor = int(palette.dark);
    const bool blocked = m_merchant.isBlocked();
    // Blocked turns both avatar and badge to the danger colour; otherwise the avatar is blue and
    // the badge has the success colour.
    const QColor tint = blocked ? palette.danger : kMerchantTileBlue;
    const QColor statusColor = blocked ? palette.danger : palette.success;
    setStyleSheet(palette.cardStyle(QStringLiteral("merchantTile"), 10));
    m_avatar->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 20px; font-weight: 700; font-size: 16px;")
                                .arg(ConsolePalette::rgba(tint, 0.16), tint.name()));
    m_name->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; font-size: 14px;").arg(palette.text.name()));
    m_detail->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(palette.mutedText.name()));
    m_status->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 9px; padding: 2px 10px; font-size: 11px;"
                                           " font-weight: 700;")
                                .arg(ConsolePalette::rgba(statusColor, 0.15), statusColor.name()));
    // The button is coloured for what pressing it does, the reverse of the badge: success for
    // Unblock. The appended rule comes last, so its size and padding win over equal ones in the
    // shared style.
    m_block->setStyleSheet(ConsolePalette::textButtonStyle(blocked ? palette.success : palette.missing) +
                           QStringLiteral("QPushButton { font-size: 12px; padding: 2px 8px; }"));
    m_delete->setStyleSheet(ConsolePalette::textButtonStyle(palette.danger));
    // The icon is drawn in a given colour and does not follow style sheets, so it is made anew
    // with each restyle.
    m_delete->setIcon(makeIcon(IconKind::bin, palette.danger, 18));
}

} // namespace tv::admin

#include "moc_merchant_tile.cpp"
