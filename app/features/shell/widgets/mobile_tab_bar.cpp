/*
 * Builds a row of five icon-over-caption buttons and marks the one for the page it sits on. A
 * click first puts the button's checked state back and then asks the router for the page, so the
 * mark stays tied to the tab given at construction. Position in the row is the one key that links
 * caption, icon, mark and route.
 */
#include "mobile_tab_bar.h"

#include "core/routing/router_provider.h"
#include "core/theme/theme_notifier.h"
#include "core/utils/async.h"
#include "core/utils/two_line_caption.h"
#include "core/widgets/icons.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>

#include <utility>

namespace tv {

namespace {
const QColor kTabBarBrand(0x5F, 0x5A, 0xF6);
} // namespace

MobileTabBar::MobileTabBar(Tab selected, const QString& name, const QString& itemPrefix, QWidget* parent)
    : QFrame(parent), m_selected(selected)
{
    const bool dark = isDarkProvider();
    setObjectName(name);
    setAttribute(Qt::WA_StyledBackground);
    // The #name selector keeps the background on the bar itself; a bare rule would cascade to the
    // buttons.
    setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(name, dark ? QStringLiteral("#111827") : QStringLiteral("#FFFFFF")));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    // The order must match the Tab enum: the index is compared with m_selected and handed to
    // open(). Wallet, for example, is 3 in both.
    const std::pair<const char*, IconKind> items[] = {
        {"Home", IconKind::home}, {"Reports", IconKind::analytics}, {"POS", IconKind::pointOfSale}, {"Wallet", IconKind::wallet}, {"More", IconKind::menu}};
    const QColor idle = dark ? QColor(0x94, 0xA3, 0xB8) : QColor(0x64, 0x74, 0x8B);
    for (int i = 0; i < 5; ++i) {
        auto* item = new QToolButton(this);
        item->setObjectName(itemPrefix + QLatin1String(items[i].first));
        // A long caption takes two lines, as on the home's bar, so five fit a phone's width.
        const QString caption = translate(QLatin1String(items[i].first));
        item->setText(twoLineCaption(caption));
        item->setToolTip(caption);
        item->setMinimumWidth(40);
        const bool chosen = i == m_selected;
        item->setIcon(makeIcon(items[i].second, chosen ? kTabBarBrand : idle));
        item->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        item->setAutoRaise(true);
        item->setCheckable(true);
        item->setChecked(chosen);
        // Ignored drops the width hint, so the five share the row evenly whatever their captions'
        // lengths, down to the 40 px minimum.
        item->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        item->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; background: transparent; font-size: 11px; %2 }")
                                .arg((chosen ? kTabBarBrand : idle).name(), chosen ? QStringLiteral("font-weight: bold;") : QString()));
        connect(item, &QToolButton::clicked, this, [this, i, item] {
            // A checkable button has already toggled itself when clicked arrives. Pressing Wallet
            // on the Home bar would leave both marked, so the state is set back from m_selected.
            item->setChecked(i == m_selected);
            open(i);
        });
        m_items << item;
        row->addWidget(item);
    }
}

QToolButton* MobileTabBar::item(int index) const
{
    // QList::value gives a null pointer for an index outside 0 to 4 instead of asserting.
    return m_items.value(index);
}

// Home, the wallet and More replace the page; the reports and the counter stack over it, so back
// returns here.
void MobileTabBar::open(int index)
{
    if (index == m_selected)
        return;
    switch (index) {
    case home:
        routerProvider().go(QStringLiteral("/dashboard"));
        return;
    case reports:
        // push hands back a task, which is started detached because a click handler has nothing to
        // wait for.
        startDetached(routerProvider().push(QStringLiteral("/reports")));
        return;
    case pos:
        startDetached(routerProvider().push(QStringLiteral("/pos")));
        return;
    case wallet:
        routerProvider().go(QStringLiteral("/money"));
        return;
    case more:
        routerProvider().go(QStringLiteral("/more"));
        return;
    default:
        return;
    }
}

} // namespace tv

#include "moc_mobile_tab_bar.cpp"
