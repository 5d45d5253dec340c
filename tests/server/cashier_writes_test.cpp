// What a cashier's counter may write at the backend, table by table: what its POS pages write,
// and nothing of the shop's settings, prices or vouchers. A manager's counter, which edits and
// deletes, keeps all of it.
#include "device_credential_fixture.h"
#include "shop_rows.h"

#include <functional>

namespace tv::test {
namespace {

namespace shop = shop_rows;

// What the owner has stored before each attempt.
struct Seed {
    // Probes and attempts take ids and the business from this struct, so they stay correct
    // although each case seeds new rows.
    QString business;
    // The JSON exactly as it was posted. Resending one of these unchanged tests a repeated write,
    // and resending it with one field replaced tests an edit made through an insert.
    QJsonObject product, voucher, item, invoice, pos, labels, fbr;
    // The lines of `voucher`, stored as one array. The update and delete cases work on the first
    // of them.
    QJsonArray entries;
    // A voucher header without lines yet, as a sale's voucher is before its lines arrive.
    QJsonObject bareVoucher;
    // The id an insert gives its new row.
    QString fresh = shop::newId();
};

// One REST request, not yet sent. A DELETE leaves `body` at its null default, and `upsert` picks
// the Prefer header in `send`.
struct Attempt {
    QByteArray method;
    QString path;
    QJsonValue body{};
    bool upsert = false;
};

// One row of the permission table: how to build the request from a seed, how to look for its
// effect, and whether each of the two counters may cause it. The builders are functions because
// the ids they need exist only after seeding.
struct Case {
    const char* name;
    std::function<Attempt(const Seed&)> attempt;
    // SQL answering `done` once the write took effect; none: the answer alone tells.
    std::function<QString(const Seed&)> probe;
    // Compared as text with what the probe's SQL returns, so it has to be written the way the
    // database prints the value.
    QString done;
    bool cashier;
    bool manager;
};

// The `id=eq.` filter keeps a PATCH or DELETE to a single row. The row must carry an `id`; a
// missing one gives an empty filter value, which matches no seeded row.
QString one(const QString& table, const QJsonObject& row)
{
    return "/rest/v1/" + table + "?id=eq." + row.value("id").toString();
}
QString idOf(const QJsonObject& row)
{
    return row.value("id").toString();
}
// Takes the row by value, so changing a field for one attempt leaves the seed's own copy as it was
// stored and the probes still find the original id.
QJsonObject with(QJsonObject row, const QString& key, const QJsonValue& value)
{
    row.insert(key, value);
    return row;
}
Attempt post(const QString& table, const QJsonValue& body)
{
    return {"POST", "/rest/v1/" + table, body};
}
// An insert that meets its own id again. `on_conflict=id` names the key and the `upsert` flag
// makes `send` ask for merging; the two belong together, since without the merge request a
// repeated id is a conflict error.
Attempt resend(const QString& table, const QJsonObject& row)
{
    return {"POST", "/rest/v1/" + table + "?on_conflict=id", row, true};
}
Attempt patch(const QString& table, const QJsonObject& row, const QJsonObject& change)
{
    return {"PATCH", one(table, row), change};
}
Attempt remove(const QString& table, const QJsonObject& row)
{
    return {"DELETE", one(table, row)};
}
using RowOf = std::function<QJsonObject(const Seed&)>;
// Returns a function rather than SQL, because the id is known only once a seed exists. It answers
// "1" while the row is there and "0" once it is gone, so the same probe serves inserts and
// deletes.
std::function<QString(const Seed&)> countOf(const QString& table, RowOf row)
{
    return [table, row](const Seed& s) { return QStringLiteral("SELECT count(*) FROM public.%1 WHERE id = '%2'").arg(table, idOf(row(s))); };
}
// The cast to text makes the answer comparable with `done`, and numbers keep the column's scale: a
// selling price patched to 150.0 is expected back as "150.00".
std::function<QString(const Seed&)> columnOf(const QString& table, const QString& column, RowOf row)
{
    return [table, column, row](const Seed& s) {
        return QStringLiteral("SELECT %1::text FROM public.%2 WHERE id = '%3'").arg(column, table, idOf(row(s)));
    };
}
// The lines of the voucher that had none.
std::function<QString(const Seed&)> linesOfBare(const QString& table)
{
    // Counts by voucher, not by line id, so the attempt's lines need no known ids. It works
    // because `bareVoucher` is seeded without lines: two posted entries give "2", one posted item
    // gives "1".
    return [table](const Seed& s) {
        return QStringLiteral("SELECT count(*) FROM public.%1 WHERE voucher_id = '%2'").arg(table, idOf(s.bareVoucher));
    };
}

// Seeds as the owner, sends as a counter, and checks through the harness's SQL, which takes no
// counter token and so doesn't depend on what the counter may read.
class CashierWritesTest : public DeviceCredentialFixture {
protected:
    // Writes with the owner's token, so what a counter may do has no part in the setup. A failed
    // store is reported but doesn't stop the test, so later failures in the same case may follow
    // from it.
    void store(const QString& table, const QJsonValue& body)
    {
        const auto a = call("POST", "/rest/v1/" + table, body, owner.accessToken);
        EXPECT_EQ(a.status, 201) << table.toStdString() << ": " << a.body.toStdString();
    }
    void forgetSettings(const QString& table, const QString& business)
    {
        // This delete has to come first, because it leaves the record in `tv_deleted_rows` that
        // the next statement clears. The other way round, the record would remain and block the
        // id.
        harness->sql(QStringLiteral("DELETE FROM public.%1 WHERE business_id = '%2'").arg(table, business));
        harness->sql(QStringLiteral("DELETE FROM public.tv_deleted_rows WHERE table_name = '%1' AND business_id = '%2'").arg(table, business));
    }
    Seed seed()
    {
        Seed s;
        s.business = owner.businessId;
        s.product = shop::product(s.business);
        s.voucher = shop::voucher(s.business);
        s.entries = shop::voucherEntries(s.business, idOf(s.voucher));
        s.item = shop::voucherItem(s.business, idOf(s.voucher));
        s.bareVoucher = shop::voucher(s.business);
        s.invoice = shop::invoice(s.business);
        s.pos = shop::settings("pos_settings", s.business);
        s.labels = shop::settings("barcode_settings", s.business);
        s.fbr = shop::settings("fbr_settings", s.business);
        // One settings row of each table per business: the one before goes, and so does the record
        // of its delete, which would refuse its id again.
        for (const char* table : {"fbr_settings", "pos_settings", "barcode_settings"})
            forgetSettings(table, s.business);
        // Parents go before the rows that point at them: the voucher is stored before its entries
        // and item, which carry its id.
        store("products", s.product);
        store("vouchers", s.voucher);
        store("voucher_entries", s.entries);
        store("voucher_items", s.item);
        store("vouchers", s.bareVoucher);
        store("invoices", s.invoice);
        store("pos_settings", s.pos);
        store("barcode_settings", s.labels);
        store("fbr_settings", s.fbr);
        return s;
    }
    // Asks for a minimal answer, so a write isn't judged by the row it returns. Merging is
    // requested for a resend alone; a plain insert must fail on an id that is already taken.
    HttpAnswer send(const Attempt& a, const QString& token) const
    {
        return call(a.method, a.path, a.body, token, {{"Prefer", a.upsert ? "resolution=merge-duplicates,return=minimal" : "return=minimal"}});
    }
};

TEST_F(CashierWritesTest, EachTableAndOperationAsTheCounterWritesIt)
{
    const RowOf fresh = [](const Seed& s) { return QJsonObject{{"id", s.fresh}}; };
    const RowOf fbr = [](const Seed& s) { return s.fbr; };
    const RowOf pos = [](const Seed& s) { return s.pos; };
    const RowOf labels = [](const Seed& s) { return s.labels; };
    const RowOf product = [](const Seed& s) { return s.product; };
    const RowOf voucher = [](const Seed& s) { return s.voucher; };
    const RowOf entry = [](const Seed& s) { return s.entries.first().toObject(); };
    const RowOf item = [](const Seed& s) { return s.item; };
    // Takes the row builder as a function pointer and overwrites the id it made with `s.fresh`, so
    // the probe can look for a row whose id it knows beforehand.
    const auto inserted = [](const QString& table, QJsonObject (*row)(const QString&)) {
        return [table, row](const Seed& s) { return post(table, with(row(s.business), "id", s.fresh)); };
    };
    // A settings row is one per business: the seeded one goes, and the counter makes it again.
    const auto insertedAnew = [this](const QString& table) {
        // Runs after seeding. Without the removal the probe would count the seeded row and read
        // "1" even for a refused insert. The probe searches for the seeded row's id, so
        // `shop::settings` has to give the same id for the same table and business.
        return [this, table](const Seed& s) {
            forgetSettings(table, s.business);
            return post(table, shop::settings(table, s.business));
        };
    };
    // After the name come the attempt, the probe, the expected text, then whether the cashier and
    // the manager may do it. An empty probe marks a resend of an unchanged row, which leaves
    // nothing in the table to tell success from refusal.
    const Case cases[] = {
        // The tax-authority, counter and label settings are kept on pages a cashier never opens.
        {"fbr_settings insert", insertedAnew("fbr_settings"), countOf("fbr_settings", fbr), "1", false, true},
        {"fbr_settings update", [](const Seed& s) { return patch("fbr_settings", s.fbr, {{"ntn", "7654321"}}); },
         columnOf("fbr_settings", "ntn", fbr), "7654321", false, true},
        {"fbr_settings delete", [](const Seed& s) { return remove("fbr_settings", s.fbr); }, countOf("fbr_settings", fbr), "0", false, true},
        {"pos_settings insert", insertedAnew("pos_settings"), countOf("pos_settings", pos), "1", false, true},
        {"pos_settings update", [](const Seed& s) { return patch("pos_settings", s.pos, {{"receipt_footer_note", "No returns"}}); },
         columnOf("pos_settings", "receipt_footer_note", pos), "No returns", false, true},
        {"pos_settings delete", [](const Seed& s) { return remove("pos_settings", s.pos); }, countOf("pos_settings", pos), "0", false, true},
        {"barcode_settings insert", insertedAnew("barcode_settings"), countOf("barcode_settings", labels), "1", false, true},
        {"barcode_settings update", [](const Seed& s) { return patch("barcode_settings", s.labels, {{"price_prefix", "PKR"}}); },
         columnOf("barcode_settings", "price_prefix", labels), "PKR", false, true},
        {"barcode_settings delete", [](const Seed& s) { return remove("barcode_settings", s.labels); },
         countOf("barcode_settings", labels), "0", false, true},

        // A product added at the counter, its stock moved by a sale; its prices are the owner's.
        {"products insert", inserted("products", shop::product), countOf("products", fresh), "1", true, true},
        {"products insert sent again unchanged", [](const Seed& s) { return resend("products", s.product); }, {}, {}, true, true},
        {"products update of the selling price", [](const Seed& s) { return patch("products", s.product, {{"selling_price", 150.0}}); },
         columnOf("products", "selling_price", product), "150.00", false, true},
        {"products update of the purchase price", [](const Seed& s) { return patch("products", s.product, {{"purchase_price", 70.0}}); },
         columnOf("products", "purchase_price", product), "70.00", false, true},
        {"products upsert changing the wholesale price", [](const Seed& s) { return resend("products", with(s.product, "wholesale_price", 95.0)); },
         columnOf("products", "wholesale_price", product), "95.00", false, true},
        {"stock_movements insert, moving its product's stock",
         [](const Seed& s) { return post("stock_movements", with(shop::saleMovement(s.business, idOf(s.product)), "id", s.fresh)); },
         columnOf("products", "stock_quantity", product), "9", true, true},
        {"products delete", [](const Seed& s) { return remove("products", s.product); }, countOf("products", product), "0", false, true},

        // A sale's voucher and its lines are inserts; once posted they are the books'.
        {"vouchers insert", inserted("vouchers", shop::voucher), countOf("vouchers", fresh), "1", true, true},
        {"vouchers insert sent again unchanged", [](const Seed& s) { return resend("vouchers", s.voucher); }, {}, {}, true, true},
        {"vouchers update", [](const Seed& s) { return patch("vouchers", s.voucher, {{"narration", "changed"}}); },
         columnOf("vouchers", "narration", voucher), "changed", false, true},
        {"vouchers upsert changing it", [](const Seed& s) { return resend("vouchers", with(s.voucher, "status", "cancelled")); },
         columnOf("vouchers", "status", voucher), "cancelled", false, true},
        {"vouchers delete", [](const Seed& s) { return remove("vouchers", s.voucher); }, countOf("vouchers", voucher), "0", false, true},
        {"voucher_entries insert", [](const Seed& s) { return post("voucher_entries", shop::voucherEntries(s.business, idOf(s.bareVoucher))); },
         linesOfBare("voucher_entries"), "2", true, true},
        {"voucher_entries update", [entry](const Seed& s) { return patch("voucher_entries", entry(s), {{"narration", "changed"}}); },
         columnOf("voucher_entries", "narration", entry), "changed", false, true},
        {"voucher_entries delete", [entry](const Seed& s) { return remove("voucher_entries", entry(s)); },
         countOf("voucher_entries", entry), "0", false, true},
        {"voucher_items insert", [](const Seed& s) { return post("voucher_items", shop::voucherItem(s.business, idOf(s.bareVoucher))); },
         linesOfBare("voucher_items"), "1", true, true},
        {"voucher_items update", [](const Seed& s) { return patch("voucher_items", s.item, {{"notes", "changed"}}); },
         columnOf("voucher_items", "notes", item), "changed", false, true},
        {"voucher_items delete", [](const Seed& s) { return remove("voucher_items", s.item); }, countOf("voucher_items", item), "0", false, true},

        // The bill and what it moves.
        {"invoices insert", inserted("invoices", shop::invoice), countOf("invoices", fresh), "1", true, true},
        {"invoices insert sent again unchanged", [](const Seed& s) { return resend("invoices", s.invoice); }, {}, {}, true, true},
        {"invoice_items insert", [](const Seed& s) { return post("invoice_items", with(shop::invoiceItem(idOf(s.invoice)), "id", s.fresh)); },
         countOf("invoice_items", fresh), "1", true, true},
        {"cash_entries insert", inserted("cash_entries", shop::cashEntry), countOf("cash_entries", fresh), "1", true, true},
    };

    // `allowed` is a pointer to a member of `Case`, so one loop body reads the cashier column for
    // one counter and the manager column for the other.
    struct Counter {
        const char* level;
        QString token;
        bool Case::*allowed;
    };
    // Each counter is paired once, before the loops, and its token serves all the cases; the seeds
    // change but the business stays the owner's.
    const Counter counters[] = {{"cashier", pairedDevice("cashier", 5), &Case::cashier},
                                {"manager", pairedDevice("manager", 4), &Case::manager}};
    for (const Counter& counter : counters) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(counter.level) + ": " + c.name);
            // Seeded anew for each case, because cases change and delete rows. With a shared seed,
            // the update of a voucher could run after its delete and fail for the wrong reason.
            const Seed s = seed();
            // Building the attempt can itself change the database, as the settings inserts do, so
            // it belongs after the seed and before the request and the probe.
            const Attempt a = c.attempt(s);
            const HttpAnswer answer = send(a, counter.token);
            const bool allowed = c.*counter.allowed;
            const bool answeredDone = answer.status >= 200 && answer.status < 300;
            // The database decides where there is a probe. For a cashier's product delete the
            // count stays "1" while `done` is "0", so `happened` is false and matches the expected
            // refusal whatever the status was.
            const bool happened = c.probe ? harness->sql(c.probe(s)) == c.done : answeredDone;
            EXPECT_EQ(happened, allowed) << answer.status << " " << answer.body.toStdString();
            if (allowed) {
                // The effect alone is not enough for a permitted write: the counter must also be
                // told that it succeeded.
                EXPECT_TRUE(answeredDone) << answer.status << " " << answer.body.toStdString();
            } else if (a.method != "DELETE") {
                // DELETE is left out because row-level security can hide the row from it, and a
                // delete that matches nothing is still answered as a success. There the probe
                // alone shows the refusal.
                EXPECT_EQ(answer.status, 403) << "refused in words, not dropped: " << answer.body.toStdString();
            }
        }
    }
}

// The counter's reads stay what its pages show.
TEST_F(CashierWritesTest, TheCounterStillReadsThePricesAndSettingsItIsRefusedToChange)
{
    const Seed s = seed();
    const QString token = pairedDevice("cashier", 5);
    for (const QString& path : {one("products", s.product), one("pos_settings", s.pos), one("barcode_settings", s.labels),
                                one("fbr_settings", s.fbr), one("vouchers", s.voucher)}) {
        SCOPED_TRACE(path.toStdString());
        // Row-level security answers a read of a hidden row with an empty list, not an error, so
        // the number of rows is what shows that the cashier can see it.
        EXPECT_EQ(rows(path, token).size(), 1);
    }
}

} // namespace
} // namespace tv::test
