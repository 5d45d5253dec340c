/*
 * Brings a schema up to date by running the embedded SQL files that have no row in
 * tv_schema_migrations.
 */
#include "migrations.h"

#include "pg/pg_connection.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace tvb {

QStringList migrate(PgConnection& db)
{
    db.execScript("CREATE TABLE IF NOT EXISTS public.tv_schema_migrations (name text PRIMARY KEY, applied_at timestamptz NOT NULL DEFAULT now());"
                  "REVOKE ALL ON public.tv_schema_migrations FROM PUBLIC;");
    QStringList applied;
    // Files run in name order, compared as text: "10.sql" would come before "2.sql".
    QStringList files = QDir(QStringLiteral(":/sql")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        if (db.scalar("SELECT 1 FROM public.tv_schema_migrations WHERE name = $1", {name.toUtf8()}))
            continue;
        QFile f(QStringLiteral(":/sql/") + name);
        f.open(QIODevice::ReadOnly);
        // The script and its row commit together, so a file that fails leaves no row and is tried
        // again next time.
        PgTransaction tx(db);
        db.execScript(f.readAll());
        db.exec("INSERT INTO public.tv_schema_migrations (name) VALUES ($1)", {name.toUtf8()});
        tx.commit();
        applied << name;
    }
    return applied;
}

} // namespace tvb
