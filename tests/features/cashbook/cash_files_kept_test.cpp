// Whether a cash-book row still holds its bill file rather than its address, answered from the
// kept table by its key: every way a row is written keeps the answer right, and a file made before
// the table is filled once when it is opened.
#include "features/cashbook/services/cash_attachment_uploads.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Writes cash_entries rows with plain SQL and asks CashAttachmentUploads::keptHere after each
// write whether the row still holds its file. Going around the notifiers shows that the answer is
// kept by the database's own triggers, whoever writes the row. The second test takes the kept
// table and its triggers out of a database file and opens the file again to see the table filled
// from the rows already there.
class CashFilesKeptTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    QString business;
};

TEST_F(CashFilesKeptTest, EveryWriteOfARowKeepsTheAnswer)
{
    const QString file = QStringLiteral("data:image/png;base64,") + QString(4096, u'A');
    const QString address = QStringLiteral("https://files.example/tv_media/attachments/a.png");
    struct Step {
        const char* what;
        QByteArray sql;
        QVariantList binds;
        bool kept;
    };
    // The steps build on each other and must run in this order, since each one writes to the row
    // the step before left. The question is asked about e1 throughout, so after the id changes to
    // e2 the answer turns false although that row still has its file. In the replace step SQLite
    // runs no delete trigger for the old row unless recursive triggers are on, so the insert
    // itself has to turn the earlier yes into a no.
    const Step steps[] = {
        {"added with its file", "INSERT INTO cash_entries (id, business_id, direction, entry_date, amount, attachment_url) VALUES ('e1', ?, 'cash_in', '2026-03-02', 5, ?)",
         {business, file}, true},
        {"another field edited", "UPDATE cash_entries SET amount = 7 WHERE id = 'e1'", {}, true},
        {"its file uploaded", "UPDATE cash_entries SET attachment_url = ? WHERE id = 'e1'", {address}, false},
        {"a new file picked", "UPDATE cash_entries SET attachment_url = ? WHERE id = 'e1'", {file}, true},
        {"replaced whole by a pulled row", "INSERT OR REPLACE INTO cash_entries (id, business_id, direction, entry_date, amount, attachment_url) "
                                           "VALUES ('e1', ?, 'cash_in', '2026-03-02', 5, ?)",
         {business, address}, false},
        {"given a file again", "UPDATE cash_entries SET attachment_url = ? WHERE id = 'e1'", {file}, true},
        {"its id changed", "UPDATE cash_entries SET id = 'e2' WHERE id = 'e1'", {}, false},
        {"deleted", "DELETE FROM cash_entries WHERE id = 'e2'", {}, false},
        {"added without a file", "INSERT INTO cash_entries (id, business_id, direction, entry_date, amount) VALUES ('e1', ?, 'cash_in', '2026-03-02', 5)", {business}, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        db().run(s.sql, s.binds);
        EXPECT_EQ(CashAttachmentUploads::keptHere(db(), "e1"), s.kept);
    }
    // A second row with a file is answered by its own id, while e1 is present without one.
    db().run("INSERT INTO cash_entries (id, business_id, direction, entry_date, amount, attachment_url) VALUES ('e3', ?, 'cash_in', '2026-03-02', 5, ?)", {business, file});
    EXPECT_TRUE(CashAttachmentUploads::keptHere(db(), "e3"));
    EXPECT_FALSE(CashAttachmentUploads::keptHere(db(), "e2")) << "the row renamed away holds nothing here";
}

TEST_F(CashFilesKeptTest, AFileMadeBeforeTheTableIsFilledOnceWhenOpened)
{
    const QString path = home() + "/older.db";
    {
        auto c = OfflineDatabase::openFile(path);
        c->run("DROP TABLE _cash_files_kept");
        // These triggers fire on writes to cash_entries and outlive the dropped table. Left in
        // place, they would make the insert below fail by writing to a table that no longer
        // exists.
        for (const char* t : {"insert", "edit", "delete"})
            c->run(QByteArray("DROP TRIGGER _cash_files_kept_") + t);
        // One row for each state the fill has to tell apart: a file held in the row, an address,
        // and no attachment.
        c->run("INSERT INTO cash_entries (id, business_id, direction, entry_date, amount, attachment_url) VALUES "
               "('kept', 'b', 'cash_in', '2026-03-02', 5, 'data:application/pdf;base64,JVBERi0='), ('sent', 'b', 'cash_in', '2026-03-02', 5, 'https://files.example/a.pdf'), "
               "('none', 'b', 'cash_out', '2026-03-02', 5, NULL)");
    }
    {
        // Opening the file again makes the table and fills it. The block before has ended, so its
        // handle is released first.
        auto c = OfflineDatabase::openFile(path);
        EXPECT_TRUE(CashAttachmentUploads::keptHere(*c, "kept"));
        EXPECT_FALSE(CashAttachmentUploads::keptHere(*c, "sent"));
        EXPECT_FALSE(CashAttachmentUploads::keptHere(*c, "none"));
        // Filled once: a row the table lost is not found again by the next open's fill.
        c->run("DELETE FROM _cash_files_kept WHERE id = 'kept'");
    }
    auto c = OfflineDatabase::openFile(path);
    // The row in cash_entries still holds its file, so a second fill would put it back and the
    // answer would be true. False shows that an existing table is left as it is.
    EXPECT_FALSE(CashAttachmentUploads::keptHere(*c, "kept")) << "the whole book is not read again at every open";
}

} // namespace
} // namespace tv
