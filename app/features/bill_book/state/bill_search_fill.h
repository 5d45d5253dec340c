#pragma once
// Fills the bill book's search texts of a file that held bills before them: one batch per job on
// the database worker, so no write holds the file long and the book's reads go between batches.
// The bill book starts it when it opens; a fill already running is not started twice.
#include <QCoro/QCoroTask>

namespace tv {

class AppContext;

namespace bill_search_fill {

QCoro::Task<> run(AppContext& context);
// Whether a fill is running in this process; tests wait for it to end.
bool running();

} // namespace bill_search_fill
} // namespace tv
