#pragma once
// The tab row of a page with several views (the staff book, the cashier hub): plain labels on
// the page's background, the chosen one in the primary colour over a bar, scrolling when the
// window is narrow; it follows a switch of theme.
#include <QtCore/QStringList>

class QTabBar;
class QWidget;

namespace tv {

// Labels as shown (translated); an '&' shows as itself.
QTabBar* underlinedTabs(const QStringList& labels, QWidget* parent);

} // namespace tv
