/*
 * Builds a tab bar whose style sheet is made from the theme's colours and made again when the
 * theme changes.
 */
#include "underlined_tabs.h"

#include "core/widgets/kit_theme.h"

#include <QtWidgets/QTabBar>

namespace tv {

QTabBar* underlinedTabs(const QStringList& labels, QWidget* parent)
{
    auto* tabs = new QTabBar(parent);
    tabs->setExpanding(false);
    tabs->setUsesScrollButtons(true);
    tabs->setDrawBase(false);
    // QTabBar reads a single '&' as a shortcut mark. The label is a copy because replace() edits
    // it in place.
    for (QString label : labels)
        tabs->addTab(label.replace(u'&', QStringLiteral("&&")));
    const auto style = [tabs] {
        const ThemeColors& c = KitTheme::colors();
        tabs->setStyleSheet(QStringLiteral("QTabBar::tab { color: %1; padding: 8px 16px; background: transparent; }"
                                           "QTabBar::tab:selected { color: %2; border-bottom: 3px solid %2; font-weight: 600; }")
                                .arg(c.bodyMedium.name(), c.primary.name()));
    };
    KitTheme::follow(tabs, style);
    // Gives the bar its first look; the sheet holds colours as fixed text.
    style();
    return tabs;
}

} // namespace tv
