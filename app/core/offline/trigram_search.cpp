#include "trigram_search.h"

#include "core/app_context.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <memory>

namespace tv::trigram_search {

namespace {

// The tokenizer ends a text at NUL; a half of a surrogate pair is no letter it stores.
bool storable(uint letter)
{
    return letter != 0 && !(letter >= 0xD800 && letter <= 0xDFFF);
}

} // namespace

QString quoted(QString term)
{
    return QLatin1Char('"') + term.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

namespace {

// The query of the trigrams starting every `step` letters, and the last one.
std::optional<QString> trigramsEvery(const QString& search, qsizetype step)
{
    const QList<uint> letters = search.toUcs4();
    if (letters.size() < 3)
        return std::nullopt;
    for (const uint letter : letters)
        if (!storable(letter))
            return std::nullopt;
    QStringList terms;
    QSet<QString> seen;
    const qsizetype last = letters.size() - 3;
    for (qsizetype i = 0; i <= last; i = i < last && i + step > last ? last : i + step) {
        QString term = QString::fromUcs4(reinterpret_cast<const char32_t*>(letters.constData() + i), 3);
        if (!seen.contains(term)) {
            seen.insert(term);
            terms << quoted(term);
        }
        if (i == last)
            break;
    }
    return terms.join(QLatin1String(" AND "));
}

} // namespace

std::optional<QString> trigramQuery(const QString& search)
{
    return trigramsEvery(search, 1);
}

std::optional<QString> sparseTrigramQuery(const QString& search)
{
    return trigramsEvery(search, 3);
}

QCoro::Task<> fillOnWorker(AppContext& context, std::function<bool(SqliteConnection&)> batch, QString noticePrefix)
{
    try {
        const ContextAlive alive = ContextAlive::of(context);
        OfflineDatabase& database = context.service<OfflineDatabase>();
        co_await database.database();
        alive.check();
        for (bool done = false; !done;) {
            auto filled = std::make_shared<bool>(false);
            std::function<int(SqliteConnection&)> job = [filled, batch](SqliteConnection& c) {
                *filled = batch(c);
                return 0;
            };
            // Named, not a temporary of the co_await: g++ 12 may end those before the await resumes.
            QCoro::Task<int> run = DatabaseWorker::run(database, std::move(job));
            co_await run;
            alive.check();
            done = *filled;
        }
    } catch (const std::exception& e) {
        notice(noticePrefix, QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> runOnce(AppContext& context, Fill& fill)
{
    if (fill.running)
        co_return;
    fill.running = true;
    QCoro::Task<> filling = fillOnWorker(context, fill.batch, fill.noticePrefix);
    co_await filling;
    fill.running = false;
}

} // namespace tv::trigram_search
