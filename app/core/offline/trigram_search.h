#pragma once
// Searches through FTS5 trigram tables: a text looked for as the query of its trigrams, so an
// index narrows a search down to the rows that may hold it, and the batched fill of such an index
// for a file that held rows before it.
#include <QtCore/QString>

#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

namespace tv {

class AppContext;
class SqliteConnection;

namespace trigram_search {

// A term of an FTS query taken literally.
QString quoted(QString term);
// The text a search looks for as an FTS query of its trigrams, every text that holds it holding
// each of them; none for a text of fewer than three letters, or one the trigrams cannot carry.
std::optional<QString> trigramQuery(const QString& search);
// The same over fewer trigrams, every third and the last, so each letter stays in one: a text
// that holds the search holds them all, and an index answers it in a fraction of the time (an FTS
// query costs each term's rows, so a long text's many common trigrams cost more than they narrow).
std::optional<QString> sparseTrigramQuery(const QString& search);

// Runs `batch` on the database worker, one job per batch, until it answers that the index is
// filled, so no write holds the file long and the screens' reads go between batches. An error
// ends the run with a notice line under `noticePrefix`: the search keeps reading the rows
// themselves, and the next run goes on from where the fill stopped.
QCoro::Task<> fillOnWorker(AppContext& context, std::function<bool(SqliteConnection&)> batch, QString noticePrefix);

// One index's fill in this process: runOnce starts it on the worker unless it is running already.
// Touched on the window's thread only.
struct Fill {
    std::function<bool(SqliteConnection&)> batch;
    QString noticePrefix;
    bool running = false;
};
QCoro::Task<> runOnce(AppContext& context, Fill& fill);

} // namespace trigram_search
} // namespace tv
