// The book rules the backend keeps whatever a client sends: a voucher's lines within its balanced
// totals, a bill's lines within its figures, one number per bill and voucher in a business, and
// amounts kept to the paisa. Rows go as the counters send them: one request a table, upserts on id.
#include "server_fixture.h"

namespace tv::test {
namespace {

QString bookId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// One request of a case: an upsert of rows into a table, or the delete of one row.
struct BookPush {
    // The table's name as it stands in the request path, without a schema.
    QString table;
    QJsonArray rows;
    // The HTTP status expected: 201 for an accepted upsert, 204 for a delete, 400 for a refusal by
    // a rule.
    int status;
    // When set, the request is a delete of this id and the rows are ignored.
    QString deletedId{};
};

// The pushes of a case build on each other: each meets what the earlier ones left stored, so their
// order is part of the case.
struct BookCase {
    const char* name;
    QList<BookPush> pushes;
};

class BookRulesTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        if (!harness)
            return;
        // A new owner and business for each test. Without a harness it stays empty, which is why
        // the tests assert the harness first.
        shop = newOwner("Ali");
    }

    // Upserts the rows in one request. With on_conflict=id a row whose id is already stored is
    // updated, not refused, so sending a row twice is legal; a clash on any other unique column is
    // still an error.
    HttpAnswer push(const Owner& who, const QString& table, const QJsonArray& rows)
    {
        return call("POST", "/rest/v1/" + table + "?on_conflict=id", rows, who.accessToken, {{"Prefer", "resolution=merge-duplicates"}});
    }

    // Sends the requests of a case in order and compares each status. A mismatch is reported
    // without stopping, with the step counted from 1, so the later requests still run and may fail
    // as a consequence.
    void walk(const BookCase& c)
    {
        int step = 0;
        for (const BookPush& p : c.pushes) {
            ++step;
            const HttpAnswer a = p.deletedId.isEmpty() ? push(shop, p.table, p.rows)
                                                       : call("DELETE", "/rest/v1/" + p.table + "?id=eq." + p.deletedId, {}, shop.accessToken);
            EXPECT_EQ(a.status, p.status) << c.name << ", request " << step << ": " << a.body.toStdString();
            // 23514 is PostgreSQL's check violation. It tells a refusal by a rule from a request
            // that was merely malformed, and is looked at only when the status was right, so a
            // wrong status is reported once.
            if (p.status == 400 && a.status == 400) {
                EXPECT_EQ(a.json().object().value("code").toString().toStdString(), "23514") << c.name << ", request " << step;
            }
        }
    }

    // Undefined leaves the key out; null sends it as null.
    QJsonObject voucher(const QString& id, const QJsonValue& debit, const QJsonValue& credit, const QString& status = "approved") const
    {
        // The number takes the first 13 characters of the id, so it differs between vouchers and
        // stays the same when one is sent again. total_amount is 1000 whatever the debit and
        // credit: a voucher of 500 and 500 is still expected to pass, so the balance rule does not
        // rest on it.
        QJsonObject v{{"id", id}, {"business_id", shop.businessId}, {"voucher_number", "JV-" + id.left(13)}, {"voucher_type", "journal"},
                      {"voucher_date", "2025-12-09T16:45:00.000"}, {"status", status}, {"total_amount", 1000}};
        if (!debit.isUndefined())
            v.insert("total_debit", debit);
        if (!credit.isUndefined())
            v.insert("total_credit", credit);
        return v;
    }
    // A line of a voucher, on one fixed account, since the rules tested here weigh only the debit
    // and credit sums.
    QJsonObject entry(const QString& id, const QString& voucherId, double debit, double credit) const
    {
        return QJsonObject{{"id", id},           {"voucher_id", voucherId}, {"business_id", shop.businessId}, {"account_id", "cash_in_hand"},
                           {"account_name", "Cash"}, {"account_type", "asset"}, {"debit", debit}, {"credit", credit},
                           {"entry_date", "2025-12-09T16:45:00.000"}};
    }
    // The lines of a bill are measured against total plus discount, as they are priced before the
    // discount: 950 with a discount of 50 leaves room for 1000.
    QJsonObject bill(const QString& id, double total, double discount = 0) const
    {
        return QJsonObject{{"id", id},         {"business_id", shop.businessId}, {"invoice_number", "INV-" + id.left(13)},
                           {"total_amount", total}, {"discount", discount},      {"status", "paid"}};
    }
    // The line's total follows from quantity and price, so a returned line needs only a negative
    // quantity: -2 at 250 gives -500. The row names no business; it belongs to one through its
    // bill.
    static QJsonObject line(const QString& id, const QString& billId, double quantity, double unitPrice)
    {
        return QJsonObject{{"id", id}, {"invoice_id", billId}, {"product_name", "Chai"}, {"quantity", quantity}, {"unit_price", unitPrice},
                           {"total_price", quantity * unitPrice}};
    }

    Owner shop;
};

TEST_F(BookRulesTest, AVouchersLinesStayWithinItsBalancedTotals)
{
    ASSERT_TRUE(harness);
    // Undefined, unlike null, makes voucher() omit the key, so the two cases of missing totals
    // reach the server as different requests.
    const QJsonValue none(QJsonValue::Undefined);
    // One voucher for each case, so lines stored by one case never count in another.
    const QString v[] = {bookId(), bookId(), bookId(), bookId(), bookId(), bookId(), bookId(), bookId(), bookId(), bookId(), bookId()};
    const QString l1 = bookId(), l2 = bookId(), l3 = bookId();
    // Debit and credit are summed apart, over the stored lines and those of the request. A debit
    // of 1000 with 1 more breaks a total of 1000, and two credits of 300 make 600 against 500
    // although each would fit alone. The rule holds from both sides: lines that come first are
    // kept, and the voucher is then refused at 400 and accepted at 500. A draft may stand at 1000
    // against 1, but sending the same figures as approved is refused.
    const BookCase cases[] = {
        {"balanced, its lines one request each after it (the app's order)",
         {{"vouchers", {voucher(v[0], 1000, 1000)}, 201},
          {"voucher_entries", {entry(bookId(), v[0], 1000, 0)}, 201},
          {"voucher_entries", {entry(bookId(), v[0], 0, 1000)}, 201}}},
        {"totals that do not balance", {{"vouchers", {voucher(v[1], 1000, 1)}, 400}}},
        {"a line past the debit total",
         {{"vouchers", {voucher(v[2], 1000, 1000)}, 201},
          {"voucher_entries", {entry(bookId(), v[2], 1000, 0)}, 201},
          {"voucher_entries", {entry(bookId(), v[2], 1, 0)}, 400}}},
        {"lines of one request past the credit total",
         {{"vouchers", {voucher(v[3], 500, 500)}, 201},
          {"voucher_entries", {entry(bookId(), v[3], 0, 300), entry(bookId(), v[3], 0, 300)}, 400}}},
        {"a line sent twice counts once, and raised past the total is refused",
         {{"vouchers", {voucher(v[4], 1000, 1000)}, 201},
          {"voucher_entries", {entry(l1, v[4], 1000, 0)}, 201},
          {"voucher_entries", {entry(l1, v[4], 1000, 0)}, 201},
          {"voucher_entries", {entry(l1, v[4], 1000.01, 0)}, 400}}},
        {"lines before their voucher: one below them is refused, one that holds them kept",
         {{"voucher_entries", {entry(l2, v[5], 500, 0), entry(l3, v[5], 0, 500)}, 201},
          {"vouchers", {voucher(v[5], 400, 400)}, 400},
          {"vouchers", {voucher(v[5], 500, 500)}, 201}}},
        {"totals lowered below the stored lines",
         {{"vouchers", {voucher(v[6], 1000, 1000)}, 201},
          {"voucher_entries", {entry(bookId(), v[6], 1000, 0)}, 201},
          {"vouchers", {voucher(v[6], 999, 999)}, 400}}},
        {"a voucher sent without totals holds no lines",
         {{"vouchers", {voucher(v[7], none, none)}, 201}, {"voucher_entries", {entry(bookId(), v[7], 1, 0)}, 400}}},
        {"totals sent as null", {{"vouchers", {voucher(v[8], QJsonValue::Null, QJsonValue::Null)}, 400}}},
        {"a draft may be unbalanced, its approval so is refused",
         {{"vouchers", {voucher(v[9], 1000, 1, "draft")}, 201}, {"vouchers", {voucher(v[9], 1000, 1)}, 400}}},
        {"a cancelled voucher keeps its lines",
         {{"vouchers", {voucher(v[10], 750, 750)}, 201},
          {"voucher_entries", {entry(bookId(), v[10], 750, 0), entry(bookId(), v[10], 0, 750)}, 201},
          {"vouchers", {voucher(v[10], 750, 750, "cancelled")}, 201}}},
    };
    for (const BookCase& c : cases)
        walk(c);
    // Of the three requests for this one line, the second must not add to the first and the third
    // must leave nothing behind: neither 2000.00 nor 1000.01.
    EXPECT_EQ(harness->sql("SELECT sum(debit)::text FROM public.voucher_entries WHERE voucher_id = '" + v[4] + "'").toStdString(), "1000.00");
}

TEST_F(BookRulesTest, ABillsLinesStayWithinItsFigures)
{
    ASSERT_TRUE(harness);
    const QString b[] = {bookId(), bookId(), bookId(), bookId(), bookId(), bookId(), bookId(), bookId()};
    // These lines are sent again or deleted by a later request of their case, so their ids must be
    // known; the others get theirs in place.
    const QString a4 = bookId(), b4 = bookId(), a5 = bookId(), b5 = bookId(), a7 = bookId(), a8 = bookId();
    // The first sale's lines, 2 x 300 + 400, come to exactly 950 + 50. Unlike a voucher, a bill
    // may be lowered below its stored lines: the edit goes from 150 to 100 while lines of 100 and
    // 50 are still there, and the 50 is deleted two requests later. In the exchange the lines
    // briefly come to 100 + 50 + 60 = 210 against 160. Refusing either of these in-between states
    // would block the order in which the app sends an edit.
    const BookCase cases[] = {
        {"a sale: the lines come to the total and the discount",
         {{"invoices", {bill(b[0], 950, 50)}, 201}, {"invoice_items", {line(bookId(), b[0], 2, 300), line(bookId(), b[0], 1, 400)}, 201}}},
        {"lines of one request past the figures",
         {{"invoices", {bill(b[1], 100)}, 201}, {"invoice_items", {line(bookId(), b[1], 1, 60), line(bookId(), b[1], 1, 60)}, 400}}},
        {"one line past the figures", {{"invoices", {bill(b[2], 100)}, 201}, {"invoice_items", {line(bookId(), b[2], 1, 100.02)}, 400}}},
        {"a return bill of negative lines", {{"invoices", {bill(b[3], -500)}, 201}, {"invoice_items", {line(bookId(), b[3], -2, 250)}, 201}}},
        // The edit sends the new figures, the lines it keeps, the delete of the line that went and
        // the return line, in that order.
        {"an edit with a return, in the app's order",
         {{"invoices", {bill(b[4], 150)}, 201},
          {"invoice_items", {line(a4, b[4], 1, 100), line(b4, b[4], 1, 50)}, 201},
          {"invoices", {bill(b[4], 100)}, 201},
          {"invoice_items", {line(a4, b[4], 1, 100)}, 201},
          {"invoice_items", {}, 204, b4},
          {"invoice_items", {line(bookId(), b[4], -1, 50)}, 201}}},
        {"an exchange, in the app's order",
         {{"invoices", {bill(b[5], 150)}, 201},
          {"invoice_items", {line(a5, b[5], 1, 100), line(b5, b[5], 1, 50)}, 201},
          {"invoices", {bill(b[5], 160)}, 201},
          {"invoice_items", {line(a5, b[5], 1, 100), line(bookId(), b[5], 1, 60)}, 201},
          {"invoice_items", {}, 204, b5},
          {"invoice_items", {line(bookId(), b[5], -1, 50)}, 201}}},
        {"a line sent twice counts once",
         {{"invoices", {bill(b[6], 100)}, 201}, {"invoice_items", {line(a7, b[6], 1, 100)}, 201}, {"invoice_items", {line(a7, b[6], 1, 100)}, 201}}},
        {"a line raised past the figures",
         {{"invoices", {bill(b[7], 100)}, 201}, {"invoice_items", {line(a8, b[7], 1, 100)}, 201}, {"invoice_items", {line(a8, b[7], 2, 100)}, 400}}},
    };
    for (const BookCase& c : cases)
        walk(c);
}

TEST_F(BookRulesTest, BillAndVoucherNumbersAreUniqueInTheirBusiness)
{
    ASSERT_TRUE(harness);
    // A second owner with a business of its own, to show that a number is taken only within one
    // business.
    const Owner other = newOwner("Khalid");
    struct Numbered {
        const char* table;
        // Makes a row that always bears the same number, so only the id and the business differ
        // between the requests.
        std::function<QJsonObject(const QString& id, const Owner& who)> row;
    };
    const Numbered tables[] = {
        {"invoices",
         [](const QString& id, const Owner& who) {
             return QJsonObject{{"id", id}, {"business_id", who.businessId}, {"invoice_number", "INV-202512-AB12-0001"}, {"total_amount", 0}, {"status", "paid"}};
         }},
        {"vouchers",
         [](const QString& id, const Owner& who) {
             return QJsonObject{{"id", id},          {"business_id", who.businessId},  {"voucher_number", "RV-202512-AB12-0001"},
                                {"voucher_type", "receipt"}, {"voucher_date", "2025-12-09"}, {"total_amount", 0}};
         }},
    };
    for (const Numbered& t : tables) {
        const QString first = bookId();
        EXPECT_EQ(push(shop, t.table, {t.row(first, shop)}).status, 201) << t.table;
        // A new id with a number already used: the upsert merges on the id alone, so this is a
        // second bill or voucher and not an update.
        const HttpAnswer twice = push(shop, t.table, {t.row(bookId(), shop)});
        EXPECT_EQ(twice.status, 409) << t.table << ": " << twice.body.toStdString();
        // 23505 is PostgreSQL's unique violation.
        EXPECT_EQ(twice.json().object().value("code").toString().toStdString(), "23505") << t.table;
        // A counter that repeats a push must not be stopped by its own number.
        EXPECT_EQ(push(shop, t.table, {t.row(first, shop)}).status, 201) << t.table << ": the same row sent again";
        EXPECT_EQ(push(other, t.table, {t.row(bookId(), other)}).status, 201) << t.table << ": the same number in another business";
    }
}

TEST_F(BookRulesTest, AmountsAreKeptToThePaisaAndReadAsNumbers)
{
    ASSERT_TRUE(harness);
    const QString id = bookId();
    QJsonObject row = bill(id, 1234.56);
    // In binary this is 0.30000000000000004, which has to come back as 0.30.
    row.insert("discount", 0.1 + 0.2);
    row.insert("tax_amount", 1234.567);
    // Rounded from its shortest decimal text, as Money rounds it: 1.00, not 1.01.
    row.insert("paid_amount", 1.0049999999999997);
    ASSERT_EQ(push(shop, "invoices", {row}).status, 201);
    // 3 x 333.33 gives the 999.99 read back below through the embedded lines.
    ASSERT_EQ(push(shop, "invoice_items", {line(bookId(), id, 3, 333.33)}).status, 201);

    // Both ways the server writes rows: plain columns, and rows with embedded lines.
    for (const char* select : {"total_amount,discount,tax_amount,paid_amount", "total_amount,discount,tax_amount,paid_amount,invoice_items(total_price)"}) {
        const HttpAnswer a = call("GET", "/rest/v1/invoices?id=eq." + id + "&select=" + QString::fromLatin1(select), {}, shop.accessToken);
        ASSERT_EQ(a.status, 200) << a.body.toStdString();
        // Compared as raw text, because parsing would lose the two decimals: 0.30 and 0.3 are the
        // same number once read. The keys stand in the order of the select.
        EXPECT_TRUE(a.body.contains("\"total_amount\":1234.56,\"discount\":0.30,\"tax_amount\":1234.57,\"paid_amount\":1.00")) << a.body.toStdString();
        const QJsonObject back = a.json().array().first().toObject();
        EXPECT_TRUE(back.value("total_amount").isDouble()) << "a number, not a string";
        EXPECT_EQ(back.value("total_amount").toDouble(), 1234.56);
        // Only the second select asks for the lines.
        if (back.contains("invoice_items")) {
            EXPECT_EQ(back.value("invoice_items").toArray().first().toObject().value("total_price"), QJsonValue(999.99));
        }
    }

    struct Column {
        const char* table;
        const char* column;
        const char* type;
    };
    // Amounts have two decimals and at most twelve digits before them. Quantities, multipliers,
    // rates and scores stay binary doubles, so a quantity such as 1.333333 is not cut to two
    // decimals.
    const Column columns[] = {
        {"invoices", "total_amount", "numeric(14,2)"},          {"invoice_items", "total_price", "numeric(14,2)"},
        {"invoice_items", "unit_price", "numeric(14,2)"},       {"vouchers", "total_debit", "numeric(14,2)"},
        {"voucher_entries", "debit", "numeric(14,2)"},          {"transactions", "amount", "numeric(14,2)"},
        {"customers", "cached_balance", "numeric(14,2)"},       {"products", "selling_price", "numeric(14,2)"},
        {"stock_movements", "unit_cost", "numeric(14,2)"},      {"pos_shifts", "closing_cash", "numeric(14,2)"},
        {"invoice_items", "quantity", "double precision"},      {"invoice_items", "unit_multiplier", "double precision"},
        {"products", "stock_quantity", "double precision"},     {"products", "tax_rate", "double precision"},
        {"voucher_items", "discount", "double precision"},      {"customers", "risk_score", "double precision"},
    };
    // Builds the type's name as the table above spells it. A double has no numeric_scale, which
    // makes the whole bracket null, and coalesce then leaves the bare "double precision".
    for (const Column& c : columns)
        EXPECT_EQ(harness->sql(QStringLiteral("SELECT data_type || coalesce('(' || numeric_precision || ',' || numeric_scale || ')', '') "
                                              "FROM information_schema.columns WHERE table_schema = 'public' AND table_name = '%1' "
                                              "AND column_name = '%2'")
                                   .arg(QLatin1String(c.table), QLatin1String(c.column)))
                      .toStdString(),
                  c.type)
            << c.table << "." << c.column;
}

// A database of an older schema, its amounts double precision and its numbers repeated, taken
// through the two migrations: every value and every row stays, to the paisa.
TEST_F(BookRulesTest, TheMigrationKeepsWhatWasStored)
{
    ASSERT_TRUE(harness);
    const QString db = QStringLiteral("books_before_rules");
    QString why;
    // The new database already has the current schema, so the SQL below takes the rules back out.
    // Their names leave the migrations table so that both run again, and the unique indexes must
    // go before rows with repeated numbers can be stored.
    ASSERT_TRUE(harness->createDatabase(db, &why)) << why.toStdString();
    // Back to the schema before the rules, for the columns this test stores.
    harness->sql("DELETE FROM public.tv_schema_migrations WHERE name IN ('114_amounts_as_numeric.sql', '115_book_rules.sql');"
                 "DROP TABLE public.tv_amounts_beyond_range;"
                 "DROP INDEX public.invoices_business_number_key; DROP INDEX public.vouchers_business_number_key;"
                 "DROP TRIGGER vouchers_totals_hold_lines ON public.vouchers;"
                 "ALTER TABLE public.vouchers DROP COLUMN total_debit, DROP COLUMN total_credit;"
                 "ALTER TABLE public.invoices ALTER COLUMN total_amount TYPE double precision, ALTER COLUMN discount TYPE double precision,"
                 " ALTER COLUMN tax_amount TYPE double precision;"
                 "ALTER TABLE public.invoice_items ALTER COLUMN unit_price TYPE double precision, ALTER COLUMN total_price TYPE double precision;"
                 "INSERT INTO public.businesses (id, owner_id, name) VALUES ('b1', 'u1', 'Madina Store'), ('b2', 'u2', 'Khalid Traders');"
                 "INSERT INTO public.invoices (id, business_id, invoice_number, total_amount, discount, tax_amount, status, notes, created_at) VALUES"
                 " ('i1', 'b1', 'INV-1', 1234.5650000000001, 1.0049999999999997, 0.30000000000000004, 'paid', NULL, '2025-12-01'),"
                 " ('i2', 'b1', 'INV-1', 10, 0, 'Infinity', 'paid', 'Ali', '2025-12-02'),"
                 " ('i3', 'b1', 'INV-1-dup2', 5, 0, 0, 'paid', NULL, '2025-12-03'),"
                 " ('i4', 'b2', 'INV-1', 1e13, 0, 0, 'paid', NULL, '2025-12-01');"
                 "INSERT INTO public.invoice_items (id, invoice_id, quantity, unit_price, total_price) VALUES ('l1', 'i1', 1.333333, 99.999, 133.333);"
                 "INSERT INTO public.vouchers (id, business_id, voucher_number, voucher_type, voucher_date, total_amount, narration, created_at) VALUES"
                 " ('v1', 'b1', 'RV-1', 'receipt', '2025-12-01', 1000, NULL, '2025-12-01'), ('v2', 'b1', 'RV-1', 'receipt', '2025-12-02', 1, 'Cash', '2025-12-02');",
                 db);
    // The same server binary does the migrating: with --init-db it brings the database up to date
    // and exits, and the appended dbname points it at this test's database.
    const auto migrated = harness->runBackend({"--init-db", "--db", harness->conninfo() + " dbname=" + db, "--app-role", harness->serverRole()});
    ASSERT_EQ(migrated.exitCode, 0) << migrated.output.toStdString();

    struct Kept {
        const char* query;
        const char* stored;
    };
    // i1 is rounded from 1234.5650000000001 to 1234.57 and keeps INV-1 as the oldest. i2 becomes
    // INV-1-dup3, since i3 already bears dup2, and its note is added to, not replaced. i4 keeps
    // INV-1 because it belongs to another business. What numeric(14,2) cannot hold, Infinity and
    // 1e13, becomes null or 0.00 in the bill, with the old value kept as text in
    // tv_amounts_beyond_range. The quantity stays 1.333333 while its price becomes 100.00, and the
    // old vouchers' new totals stay null.
    const Kept kept[] = {
        {"SELECT string_agg(id || ' ' || invoice_number || ' ' || total_amount || ' ' || discount || ' ' || coalesce(tax_amount::text, 'null') || ' ' "
         "|| coalesce(notes, ''), ' | ' ORDER BY id) FROM public.invoices",
         "i1 INV-1 1234.57 1.00 0.30  | i2 INV-1-dup3 10.00 0.00 null Ali\nRenumbered from INV-1: another bill of this business had that number. | "
         "i3 INV-1-dup2 5.00 0.00 0.00  | i4 INV-1 0.00 0.00 0.00"},
        {"SELECT string_agg(table_name || '.' || column_name || ' ' || row_id || ' ' || stored, ' | ' ORDER BY row_id) FROM public.tv_amounts_beyond_range",
         "invoices.tax_amount i2 Infinity | invoices.total_amount i4 10000000000000"},
        {"SELECT quantity || ' ' || unit_price || ' ' || total_price FROM public.invoice_items", "1.333333 100.00 133.33"},
        {"SELECT string_agg(id || ' ' || voucher_number || ' ' || coalesce(replace(narration, E'\n', ' / '), '') || ' ' || "
         "coalesce(total_debit::text, 'null'), ' | ' ORDER BY id) FROM public.vouchers",
         "v1 RV-1  null | v2 RV-1-dup2 Cash / Renumbered from RV-1: another voucher of this business had that number. null"},
    };
    for (const Kept& k : kept)
        EXPECT_EQ(harness->sql(QString::fromLatin1(k.query), db).toStdString(), k.stored) << k.query;
    // FORCE ends sessions still open on the database, which would otherwise make the drop fail.
    // The name is fixed, so it has to be free again for the next run.
    harness->sql("DROP DATABASE IF EXISTS " + db + " WITH (FORCE)");
}

} // namespace
} // namespace tv::test
