/*
 * A button tied to the shared stock figures: a click invalidates them, and each change they
 * publish runs follow, which shows the button only in the error state.
 */
#include "stock_figures_retry.h"

#include "features/products/state/stock_figures_notifier.h"

#include "core/app_context.h"
#include "l10n/translate.h"

namespace tv {

namespace {

StockFiguresNotifier& figures()
{
    return stockFiguresProvider(AppContext::current().scope());
}

} // namespace

StockFiguresRetry::StockFiguresRetry(QWidget* parent)
    : KitButton(translate(QStringLiteral("Retry")), ButtonKind::text, IconKind::refresh, parent)
{
    connect(this, &QPushButton::clicked, this, [] { figures().invalidate(); });
    connect(&figures(), &Notifier::changed, this, &StockFiguresRetry::follow);
    // A read that failed before this button existed sends it no signal, so the first state is
    // fetched here.
    follow();
}

QString StockFiguresRetry::unreadText()
{
    // Every state but error gives the loading text, even a finished read, so this is for figures
    // that have no value to show.
    return failed() ? translate(QStringLiteral("Not read")) : translate(QStringLiteral("Loading…"));
}

bool StockFiguresRetry::failed()
{
    return figures().state().status == QueryState<StockFigures>::Status::error;
}

void StockFiguresRetry::follow()
{
    setVisible(failed());
}

} // namespace tv

#include "moc_stock_figures_retry.cpp"
