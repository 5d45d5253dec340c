/*
 * Puts the all-entries view inside the desktop scaffold and keeps the view's desktop flag in step
 * with the scaffold's frame.
 */
#include "all_transactions_screen.h"

#include "features/ledger/widgets/all_transactions_view.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/translate.h"

#include <QtWidgets/QVBoxLayout>

namespace tv {

AllTransactionsScreen::AllTransactionsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("allTransactionsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_view = new AllTransactionsView(false);
    m_scaffold = new DesktopLayoutScaffold(m_view, kRoute, translate(kTitle), this);
    column->addWidget(m_scaffold);
    connect(m_scaffold, &DesktopLayoutScaffold::framedChanged, m_view, &AllTransactionsView::setDesktop);
    // The signal reports later changes only, so the state the scaffold already has is handed over
    // once here.
    m_view->setDesktop(m_scaffold->isFramed());
}

} // namespace tv

#include "moc_all_transactions_screen.cpp"
