/*
 * Lays out a placeholder page: an optional bar of its own at the top, then an icon, the title and
 * a short note. The constructor builds everything and decides whether the bar's button goes back
 * or opens the drawer. addActions() later slips a row of buttons in under the note and relies on
 * the stretch that the constructor puts last in the column.
 */
#include "coming_later_page.h"

#include "app_drawer.h"
#include "core/routing/router_provider.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

ComingLaterPage::ComingLaterPage(const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName("comingLaterPage");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_bar = new QWidget(this);
    m_bar->setObjectName("comingLaterBar");
    m_bar->setProperty("tvRole", "appBar");
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(8, 0, 8, 0);
    m_leading = new QToolButton(m_bar);
    m_leading->setObjectName("comingLaterLeading");
    m_leading->setIconSize(QSize(24, 24));
    m_leading->setCursor(Qt::PointingHandCursor);
    // Back only when there is a page to go back to; else the drawer, never a dead arrow.
    m_goesBack = routerProvider().canPop();
    m_leading->setIcon(makeIcon(m_goesBack ? IconKind::back : IconKind::menu, Qt::white, 24, layoutDirection()));
    m_leading->setToolTip(m_goesBack ? translate(QStringLiteral("Back")) : translate(QStringLiteral("Menu")));
    // Whether to go back was settled when the page was built, and the icon and tooltip follow
    // that. The router is asked again at the click because the history may have changed since;
    // with nothing left to pop, the drawer opens.
    connect(m_leading, &QToolButton::clicked, this, [this] {
        if (m_goesBack && routerProvider().canPop())
            routerProvider().pop();
        else
            AppDrawer::open(this);
    });
    auto* barTitle = new QLabel(title, m_bar);
    barTitle->setObjectName("comingLaterBarTitle");
    // Two lines on a phone rather than a window held wider than it.
    barTitle->setWordWrap(true);
    QFont f = barTitle->font();
    f.setPointSizeF(15);
    f.setWeight(QFont::DemiBold);
    barTitle->setFont(f);
    row->addWidget(m_leading);
    row->addWidget(barTitle, 1);
    column->addWidget(m_bar);

    // One part of the free height goes above the content and two parts below, so it sits a little
    // high: of 300 spare pixels, 100 are above and 200 below.
    column->addStretch(1);
    auto* badge = new QLabel(this);
    badge->setPixmap(makeIcon(IconKind::lightbulb, KitTheme::colors().primary, 48).pixmap(48, 48));
    badge->setAlignment(Qt::AlignCenter);
    column->addWidget(badge);
    column->addSpacing(12);
    auto* heading = new QLabel(title, this);
    heading->setObjectName("comingLaterTitle");
    heading->setProperty("tvText", "displayMedium");
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    column->addWidget(heading);
    column->addSpacing(6);
    auto* note = new QLabel(translate(kNote), this);
    note->setObjectName("comingLaterNote");
    note->setProperty("tvText", "bodyMedium");
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);
    column->addStretch(2);
}

// The cast holds because the constructor installs a QVBoxLayout. The page becomes the parent of
// the buttons once their row joins the column. A further call adds another row beneath the first.
void ComingLaterPage::addActions(const QList<QWidget*>& buttons)
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addStretch(1);
    for (QWidget* b : buttons)
        row->addWidget(b);
    row->addStretch(1);
    // Both inserts go just before the closing stretch. With the constructor's 8 items the spacing
    // lands at index 7, the count becomes 9, and the row lands at index 8, below the spacing.
    column->insertSpacing(column->count() - 1, 20);
    column->insertLayout(column->count() - 1, row);
}

// A hidden bar takes no room in the column, so its 56 pixels go to the stretches around the note.
void ComingLaterPage::setOwnBarVisible(bool visible)
{
    m_bar->setVisible(visible);
}

} // namespace tv

#include "moc_coming_later_page.cpp"
