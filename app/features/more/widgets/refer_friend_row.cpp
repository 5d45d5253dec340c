/*
 * Shows the referral code in a clickable row and opens the referral sheet from a left click or
 * from Return, Enter or Space. The code comes from the shared referral store: refresh runs once in
 * the constructor and again at each change the store reports. Colours are kept apart in restyle,
 * which KitTheme::follow also holds. The row keeps no referral data of its own and starts no load
 * itself.
 */
#include "refer_friend_row.h"

#include "features/more/state/referral_notifier.h"
#include "referral_bottom_sheet.h"
#include "referral_sharing.h"

#include "core/utils/async.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "l10n/translate.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

namespace {
// The same violet as kBannerTo in the banner and kReferralViolet in the sheet; each is its own
// constant, so a change has to be made in all three.
const QColor kReferRowAccent(0x7C, 0x3A, 0xED);
}

ReferFriendRow::ReferFriendRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("referFriendRow"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(translate(QStringLiteral("Refer a Friend")));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    m_mark = new QLabel(this);
    m_mark->setObjectName(QStringLiteral("referFriendMark"));
    m_mark->setFixedSize(36, 36);
    m_mark->setAlignment(Qt::AlignCenter);
    row->addWidget(m_mark, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    m_title = new QLabel(translate(QStringLiteral("Refer a Friend")), this);
    m_title->setObjectName(QStringLiteral("referFriendTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setProperty("tvText", "bodyLarge");
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    column->addWidget(m_title);
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("referFriendSubtitle"));
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setProperty("tvText", "bodyMedium");
    m_subtitle->setWordWrap(true);
    column->addWidget(m_subtitle);
    row->addLayout(column, 1);

    m_share = new QLabel(translate(QStringLiteral("Share")), this);
    m_share->setObjectName(QStringLiteral("referFriendShare"));
    m_share->setTextFormat(Qt::PlainText);
    m_share->setAlignment(Qt::AlignCenter);
    row->addWidget(m_share, 0, Qt::AlignVCenter);

    connect(&more::referralProvider(), &Notifier::changed, this, &ReferFriendRow::refresh);
    // restyle is also called directly below, so the first look does not depend on when follow runs
    // its callback.
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
    refresh();
}

void ReferFriendRow::restyle()
{
    m_mark->setPixmap(makeIcon(IconKind::campaign, kReferRowAccent, 20).pixmap(20, 20));
    // The accent at 0.12 opacity makes a pale tile behind the full-strength icon.
    m_mark->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 10px; }").arg(KitTheme::rgba(kReferRowAccent, 0.12)));
    m_share->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 10px; padding: 3px 12px;"
                                          " font-size: 12px; font-weight: 700; }")
                               .arg(kReferRowAccent.name()));
}

void ReferFriendRow::refresh()
{
    const QString code = shownReferralCode(more::referralProvider().state());
    // The sentence is looked up with its %1 still in place and the code put in afterwards, so a
    // translation has to keep the %1.
    m_subtitle->setText(translate(QStringLiteral("Code: %1  •  Rs 100 Bonus per referral")).arg(code));
}

void ReferFriendRow::paintEvent(QPaintEvent*)
{
    // Only the focus ring is painted here; the labels paint themselves. QWidget repaints on focus
    // changes, which draws and clears the ring.
    if (!hasFocus())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KitTheme::colors().primary, 2));
    // A pen 2 wide is centred on its path, so the inset of 1 puts the stroke between 0 and 2
    // pixels from the edge instead of cutting it in half.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
}

void ReferFriendRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to where the press began, so the position is tested: dragging off the
    // row before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openSheet();
    QWidget::mouseReleaseEvent(event);
}

void ReferFriendRow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        openSheet();
        // Returns without the base call, which would ignore the event and pass the key on to the
        // parent.
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReferFriendRow::openSheet()
{
    // The sheet's coroutine runs on by itself, so the event handler returns while the sheet is
    // still open.
    startDetached(showReferralBottomSheet(this));
}

} // namespace tv

#include "moc_refer_friend_row.cpp"
