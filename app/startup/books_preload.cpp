#include "books_preload.h"

#include "core/app_context.h"
#include "core/routing/router_provider.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QTimer>

namespace tv {

namespace {

bool signedInPage(const QString& location)
{
    return location == QLatin1String("/pin-unlock") || location == QLatin1String("/dashboard") || location == QLatin1String("/pos");
}

class BooksPreload : public QObject {
public:
    explicit BooksPreload(AppContext& context) : QObject(&context), m_context(context) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A paint while a signed-in page is current is that page's frame; the books are made
        // once the event loop turns after it, so the frame is out first.
        if (event->type() == QEvent::Paint && !m_due && signedInPage(routerProvider(m_context.scope()).location())) {
            m_due = true;
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                makeStores();
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void makeStores()
    {
        ProviderScope& scope = m_context.scope();
        productsProvider(scope);
        transactionsProvider(scope);
        invoicesProvider(scope);
        customersProvider(scope);
        suppliersProvider(scope);
        cashEntryProvider(scope);
    }

    AppContext& m_context;
    bool m_due = false;
};

} // namespace

void preloadBooksAfterFirstSignedInFrame(AppContext& context)
{
    new BooksPreload(context);
}

} // namespace tv
