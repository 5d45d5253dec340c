/*
 * Offers the two ways to start a partnership under an icon, a title and a hint. The view creates
 * nothing itself: clicks on its buttons go out as demoRequested() and createRequested(), for the
 * owner to act on. Resizing chooses whether the buttons sit in a row or a column, and restyle()
 * renews what depends on the theme.
 */
#include "partnership_empty_view.h"

#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

PartnershipEmptyView::PartnershipEmptyView(QWidget* parent) : QWidget(parent)
{
    setObjectName("partnershipEmptyView");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    // One part of stretch here against two at the end puts the content above the middle: of 300
    // spare pixels, 100 go above and 200 below.
    column->addStretch(1);
    m_icon = new QLabel(this);
    m_icon->setObjectName("partnershipEmptyIcon");
    column->addWidget(m_icon, 0, Qt::AlignCenter);
    QLabel* title = textLabel(translate(QStringLiteral("No Business Partnership Found")), "title", this, Qt::AlignCenter);
    title->setObjectName("partnershipEmptyTitle");
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    m_hint = textLabel(translate(QStringLiteral("Create a new partnership or load instant demo data with 3 partners and profit distributions.")),
                       "bodyMedium", this, Qt::AlignCenter);
    m_hint->setObjectName("partnershipEmptyHint");
    m_hint->setWordWrap(true);
    column->addWidget(m_hint);

    // Side by side where they fit, one under the other on a phone.
    auto* buttons = new QWidget(this);
    buttons->setObjectName("partnershipEmptyButtons");
    // Its width follows the view's, which decides the direction: never what the window keeps.
    buttons->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_row = new QBoxLayout(QBoxLayout::LeftToRight, buttons);
    m_row->setContentsMargins(0, 8, 0, 0);
    m_row->setSpacing(12);
    m_demo = new KitButton(translate(QStringLiteral("Load Demo Partnership")), ButtonKind::filled, IconKind::sparkle, buttons);
    m_demo->setObjectName("partnershipEmptyDemo");
    m_create = new KitButton(translate(QStringLiteral("Create New")), ButtonKind::outlined, IconKind::add, buttons);
    m_create->setObjectName("partnershipEmptyCreate");
    m_row->addWidget(m_demo);
    m_row->addWidget(m_create);
    column->addWidget(buttons, 0, Qt::AlignHCenter);
    column->addStretch(2);
    connect(m_demo, &QPushButton::clicked, this, &PartnershipEmptyView::demoRequested);
    connect(m_create, &QPushButton::clicked, this, &PartnershipEmptyView::createRequested);
    // The icon and hint must exist by now, because restyle() uses both.
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
}

// The width needed is both buttons' hints plus the row's 12 spacing and the column's two 24
// margins. With hints of 180 and 120 that is 360: a view 359 wide stacks them, one 360 wide keeps
// them side by side. Hints are asked for at each resize, so longer translated captions count.
void PartnershipEmptyView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int sideBySide = m_demo->sizeHint().width() + m_create->sizeHint().width() + 12 + 48;
    m_row->setDirection(width() < sideBySide ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void PartnershipEmptyView::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    // A pixmap has its colour drawn in, so a new theme needs a new one.
    m_icon->setPixmap(makeIcon(IconKind::handshake, c.primary, 72).pixmap(72, 72));
    m_hint->setStyleSheet(QStringLiteral("color: %1;").arg(c.bodyMedium.name()));
}

} // namespace tv

#include "moc_partnership_empty_view.cpp"
