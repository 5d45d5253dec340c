// The shared-layout rows of long reads must say exactly what the map form says.
#include "core/offline/sqlite_connection.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(LocalRowTest, RowsAgreeWithTheMapFormOfTheSameRead)
{
    SqliteConnection c(QStringLiteral(":memory:"));
    c.exec("CREATE TABLE t (id TEXT, n INTEGER, x REAL, flag INTEGER, note TEXT)");
    c.run("INSERT INTO t VALUES ('a', 2, 1.5, 1, NULL)");
    c.run("INSERT INTO t VALUES ('b', 1, NULL, 0, 'two words')");
    const QStringList flags{QStringLiteral("flag"), QStringLiteral("n")};
    const char* reads[] = {
        "SELECT * FROM t ORDER BY id",
        // Two columns of one name: the later one is read in both forms.
        "SELECT id, n AS v, note AS v, flag FROM t ORDER BY id",
        "SELECT * FROM t WHERE id = 'none'",
    };
    for (const char* sql : reads) {
        const QList<QVariantMap> maps = c.query(sql, {}, flags);
        const QList<LocalRow> rows = c.rows(sql, {}, flags);
        ASSERT_EQ(rows.size(), maps.size()) << sql;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].toMap(), maps[i]) << sql;
            for (auto it = maps[i].cbegin(); it != maps[i].cend(); ++it) {
                EXPECT_EQ(rows[i].value(it.key()), it.value()) << sql << " " << qPrintable(it.key());
                EXPECT_EQ(rows[i].value(it.key()).typeId(), it.value().typeId()) << sql << " " << qPrintable(it.key());
            }
        }
    }
    const QList<LocalRow> rows = c.rows("SELECT * FROM t ORDER BY id", {}, flags);
    EXPECT_EQ(rows.first().value("flag").typeId(), QMetaType::Bool);
    EXPECT_EQ(rows.first().value("n").typeId(), QMetaType::Bool) << "2 is no flag value but a flag column reads as one";
    EXPECT_FALSE(rows.first().value("missing").isValid());
    EXPECT_FALSE(rows.first().contains("missing"));
}

// The cell-by-cell read hands over each row as it is stepped to, with the kinds and bytes the
// file holds, and fails like any other statement.
TEST(LocalRowTest, SteppedRowsShowEachCellAsTheFileHoldsIt)
{
    SqliteConnection c(QStringLiteral(":memory:"));
    c.exec("CREATE TABLE t (id TEXT, n INTEGER, x REAL, b BLOB, note TEXT)");
    c.run("INSERT INTO t VALUES ('a', 2, 1.5, x'00ff', 'دودھ')");
    c.run("INSERT INTO t VALUES ('b', NULL, NULL, NULL, '')");
    QStringList seen;
    const qsizetype n = c.eachRow("SELECT * FROM t WHERE id >= ? ORDER BY id", {QStringLiteral("a")}, [&](const SqliteCells& row) {
        ASSERT_EQ(row.count(), 5);
        EXPECT_EQ(row.name(4), QStringLiteral("note"));
        QStringList cells;
        for (int i = 0; i < row.count(); ++i) {
            switch (row.kind(i)) {
            case SqliteCells::Kind::null: cells << QStringLiteral("null"); break;
            case SqliteCells::Kind::integer: cells << QString::number(row.integer(i)); break;
            case SqliteCells::Kind::real: cells << QString::number(row.real(i)); break;
            case SqliteCells::Kind::text: cells << QString::fromUtf8(row.bytes(i)); break;
            case SqliteCells::Kind::blob: cells << QString::fromLatin1(row.bytes(i).toByteArray().toHex()); break;
            }
        }
        seen << cells.join(u'|');
    });
    EXPECT_EQ(n, 2);
    EXPECT_EQ(seen, QStringList({QStringLiteral("a|2|1.5|00ff|دودھ"), QStringLiteral("b|null|null|null|")}));
    EXPECT_EQ(c.eachRow("SELECT * FROM t WHERE id = 'none'", {}, [](const SqliteCells&) { ADD_FAILURE(); }), 0);
    EXPECT_THROW(c.eachRow("SELECT * FROM missing", {}, [](const SqliteCells&) {}), SqliteError);
}

// A record's columns are found among a read's cells once; a column the read lacks, and a null
// cell, read as no text; of two columns of one name the later one is read, as in the map form.
TEST(LocalRowTest, ARecordsColumnsAreFoundAmongTheCellsByName)
{
    SqliteConnection c(QStringLiteral(":memory:"));
    c.exec("CREATE TABLE t (id TEXT, flag INTEGER, note TEXT)");
    c.run("INSERT INTO t VALUES ('a', 1, NULL)");
    const QList<QByteArray> wanted{"note", "id", "missing", "flag"};
    QStringList seen;
    c.eachRow("SELECT id, flag, note, 'later' AS id FROM t", {}, [&](const SqliteCells& cells) {
        const CellColumns at(cells, wanted, {QStringLiteral("flag")});
        EXPECT_EQ(at[0], 2);
        EXPECT_EQ(at[1], 3) << "the later of two columns named id";
        EXPECT_EQ(at[2], -1);
        EXPECT_EQ(at[9], -1) << "a column the record never named";
        EXPECT_TRUE(at.isFlag(3));
        EXPECT_FALSE(at.isFlag(1));
        EXPECT_TRUE(cells.isNull(at[2]));
        for (int k = 0; k < 3; ++k)
            seen << cells.text(at[k]).value_or(QStringLiteral("none"));
    });
    EXPECT_EQ(seen, QStringList({"none", "later", "none"}));
}

} // namespace
} // namespace tv
