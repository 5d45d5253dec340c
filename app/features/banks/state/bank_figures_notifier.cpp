/*
 * Reads the book of all accounts for the business that QueryNotifier passes in, and shares it with
 * the balance values derived from it. A watch on the stores and the table names given to the base
 * both lead to another read.
 */
#include "bank_figures_notifier.h"

#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"
#include "core/utils/notice_log.h"
#include "features/banks/state/bank_books_watch.h"

namespace tv {

void noteUnknownDirections(qint64 count)
{
    if (count > 0)
        notice(QStringLiteral("Bank figures: "), QString::number(count) + QStringLiteral(" bank entries of an unknown direction left out"));
}

BankFiguresNotifier::BankFiguresNotifier(ProviderScope& scope)
    : QueryNotifier(scope.context(), QStringLiteral("bankFigures"), BankBooksWatch::tables(),
                    [&scope](QString businessId) -> QCoro::Task<QueryOutcome<bank_rows::Book>> {
                        QCoro::Task<QueryOutcome<bank_rows::Book>> reading = worker_read::onWorker<bank_rows::Book>(
                            scope.context(), QStringLiteral("Bank figures"), QStringLiteral("The bank balances could not be read"),
                            [businessId](SqliteConnection& c) { return bank_rows::figures(c, businessId); });
                        QueryOutcome<bank_rows::Book> answer = co_await reading;
                        if (answer.ok())
                            noteUnknownDirections(answer.value->unknownDirection);
                        co_return answer;
                    })
{
    // The watch is a child of this notifier and is destroyed with it, so its call to invalidate()
    // cannot outlive the object.
    new BankBooksWatch(scope, [this] { invalidate(); }, this);
}

BankFiguresNotifier& bankFiguresProvider(ProviderScope& scope)
{
    return scope.get<BankFiguresNotifier>([&scope] { return new BankFiguresNotifier(scope); }, KeepAlive::yes);
}

} // namespace tv

#include "moc_bank_figures_notifier.cpp"
