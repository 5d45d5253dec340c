#pragma once
// Fills the all-entries list's search texts of a file that held decisions before them: one batch
// per job on the database worker, so no write holds the file long and the list's reads go between
// batches. The list starts it once a read finds the texts unfilled; a fill already running is not
// started twice.
#include <QCoro/QCoroTask>

namespace tv {

class AppContext;

namespace entry_search_fill {

QCoro::Task<> run(AppContext& context);
// Whether a fill is running in this process; tests wait for it to end.
bool running();

} // namespace entry_search_fill
} // namespace tv
