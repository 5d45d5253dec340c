// The product lookups of the local file: every code a scan can name a product by, in each of its
// tolerant forms, and a trigram text index of the fields the counter and the stock book search.
// Triggers on products keep both, whoever writes the row (a local write, a pull's merge, a
// restore), so a catalogue of 100,000 products is never read whole to find one.
#include "local_schema.h"

#include "sqlite_connection.h"

namespace tv::local_schema {

namespace {

// What QString::trimmed() takes off a code, and what the scan ignores inside one.
constexpr const char* kBlanks = "' ' || char(9, 10, 11, 12, 13)";

// The rows of _product_codes of the products `source` selects (id, business_id, name, barcode,
// sku, variations_json, imei_serials_json). Forms: 0 the code as stored, trimmed and lower-cased;
// 1 without blanks and hyphens; 2 a digit code of 4 or more without its leading zeros; 3 a digit
// code of 7, 11 or 12 digits, which a scan completes with a check digit; 4 the same once leading
// zeros are gone; 5 the product's name. Slots keep the order the codes of one product are tried
// in: barcode, SKU, display code, each variation's barcode then SKU, each serial.
QByteArray codesOf(const QByteArray& source)
{
    const QByteArray blanks(kBlanks);
    const QByteArray array = "CASE WHEN json_valid(s.%1) AND json_type(s.%1) = 'array' THEN s.%1 ELSE '[]' END";
    const QByteArray variations = QByteArray(array).replace("%1", "variations_json");
    const QByteArray serials = QByteArray(array).replace("%1", "imei_serials_json");
    return "INSERT INTO _product_codes (business_id, code, form, product_id, variation, slot) "
           "WITH src AS (" + source + "), "
           "candidate(business_id, product_id, slot, variation, code) AS ("
           "  SELECT business_id, id, 0, NULL, barcode FROM src"
           "  UNION ALL SELECT business_id, id, 1, NULL, sku FROM src"
           "  UNION ALL SELECT business_id, id, 2, NULL, upper(substr(replace(id, '-', ''), 1, 10)) FROM src"
           "    WHERE trim(coalesce(barcode, ''), " + blanks + ") = '' AND trim(coalesce(sku, ''), " + blanks + ") = ''"
           "  UNION ALL SELECT s.business_id, s.id, 10 + 2 * v.key, v.key, json_extract(v.value, '$.barcode')"
           "    FROM src s, json_each(" + variations + ") v WHERE v.type = 'object'"
           "  UNION ALL SELECT s.business_id, s.id, 11 + 2 * v.key, v.key, json_extract(v.value, '$.sku')"
           "    FROM src s, json_each(" + variations + ") v WHERE v.type = 'object'"
           "  UNION ALL SELECT s.business_id, s.id, 1000000 + v.key, NULL, v.value"
           "    FROM src s, json_each(" + serials + ") v WHERE v.type IN ('text', 'integer', 'real')), "
           "stored AS (SELECT business_id, product_id, slot, variation, lower(trim(CAST(code AS TEXT), " + blanks + ")) AS c"
           "  FROM candidate WHERE code IS NOT NULL), "
           "bare AS (SELECT *, replace(replace(replace(replace(replace(c, ' ', ''), '-', ''), char(9), ''), char(10), ''), char(13), '') AS c1"
           "  FROM stored WHERE c <> ''), "
           "digits AS (SELECT *, ltrim(c1, '0') AS c2 FROM bare WHERE c1 <> '' AND c1 NOT GLOB '*[^0-9]*') "
           "SELECT business_id, c, 0, product_id, variation, slot FROM stored WHERE c <> '' "
           "UNION ALL SELECT business_id, c1, 1, product_id, variation, slot FROM bare WHERE c1 <> '' "
           "UNION ALL SELECT business_id, c2, 2, product_id, variation, slot FROM digits WHERE length(c1) >= 4 AND c2 <> '' "
           "UNION ALL SELECT business_id, c1, 3, product_id, variation, slot FROM digits WHERE length(c1) IN (7, 11, 12) "
           "UNION ALL SELECT business_id, c2, 4, product_id, variation, slot FROM digits WHERE length(c2) IN (7, 11, 12) "
           "UNION ALL SELECT business_id, lower(trim(name, " + blanks + ")), 5, id, NULL, 0 FROM src "
           "  WHERE trim(coalesce(name, ''), " + blanks + ") <> ''";
}

// Every field the lookups read from a product row.
constexpr const char* kLookedUpColumns = "id, business_id, name, alternative_name, barcode, sku, brand_name, rack_location, "
                                         "category_name, sub_category_name, variations_json, imei_serials_json";

// The searched fields, in the order the text index holds them.
constexpr const char* kSearchColumns =
    "name, alternative_name, barcode, sku, brand_name, rack_location, category_name, sub_category_name";

QByteArray searchRowOf(const QByteArray& row)
{
    QByteArray values;
    for (const QByteArray& column : QByteArray(kSearchColumns).split(','))
        values += (values.isEmpty() ? "" : ", ") + row + "." + column.trimmed();
    return "INSERT INTO _product_search (rowid, " + QByteArray(kSearchColumns) + ") "
           "SELECT k.key, " + values + " FROM _product_search_keys k WHERE k.product_id = " + row + ".id";
}

// A product's codes and text as they stand now. A row replaced by INSERT OR REPLACE fires no
// delete trigger, so an insert clears what its id held first.
QByteArray refreshOf(const QByteArray& row)
{
    return "DELETE FROM _product_codes WHERE product_id = " + row + ".id; "
           "DELETE FROM _product_search WHERE rowid IN (SELECT key FROM _product_search_keys WHERE product_id = " + row + ".id); "
           "INSERT OR IGNORE INTO _product_search_keys (product_id) VALUES (" + row + ".id); " +
           codesOf("SELECT " + row + ".id AS id, " + row + ".business_id AS business_id, " + row + ".name AS name, " + row +
                   ".barcode AS barcode, " + row + ".sku AS sku, " + row + ".variations_json AS variations_json, " + row +
                   ".imei_serials_json AS imei_serials_json") +
           "; " + searchRowOf(row) + "; ";
}

QByteArray clearOf(const QByteArray& row)
{
    return "DELETE FROM _product_codes WHERE product_id = " + row + ".id; "
           "DELETE FROM _product_search WHERE rowid IN (SELECT key FROM _product_search_keys WHERE product_id = " + row + ".id); "
           "DELETE FROM _product_search_keys WHERE product_id = " + row + ".id; ";
}


// Whether any field the lookups hold differs between OLD and NEW.
QByteArray lookedUpFieldChanged()
{
    QByteArray changed;
    for (const QByteArray& column : QByteArray(kLookedUpColumns).split(',')) {
        const QByteArray name = column.trimmed();
        changed += QByteArray(changed.isEmpty() ? "" : " OR ") + "OLD." + name + " IS NOT NEW." + name;
    }
    return changed;
}

// The sync rewrites a row with the values it holds (marking it synced, a pull's merge): only a
// change of a looked-up field rewrites the product's codes and text.
QByteArray updateTrigger()
{
    return "CREATE TRIGGER IF NOT EXISTS trg_products_lookup_update AFTER UPDATE OF " + QByteArray(kLookedUpColumns) +
           " ON products WHEN " + lookedUpFieldChanged() + " BEGIN " + clearOf("OLD") + refreshOf("NEW") + "END";
}

// A file whose update trigger rewrote the lookups on every update gets the one above.
void replaceOlderUpdateTrigger(SqliteConnection& c)
{
    const QString stored =
        c.scalar("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = 'trg_products_lookup_update'").toString();
    if (stored.isEmpty() || stored.contains(QString::fromLatin1(lookedUpFieldChanged())))
        return;
    SqliteSavepoint swap(c);
    c.exec("DROP TRIGGER trg_products_lookup_update");
    c.exec(updateTrigger());
    swap.release();
}

} // namespace

void ensureProductLookups(SqliteConnection& c)
{
    if (c.hasTable(QStringLiteral("_product_codes")) && c.hasTable(QStringLiteral("_product_search_keys")) &&
        c.hasTable(QStringLiteral("_product_search"))) {
        replaceOlderUpdateTrigger(c);
        return;
    }
    // One step: a start cut off midway leaves no half-filled lookups that the check above would take
    // for whole, so scans would miss products for good.
    SqliteSavepoint whole(c);
    c.exec("CREATE TABLE IF NOT EXISTS _product_codes (business_id TEXT, code TEXT NOT NULL, form INTEGER NOT NULL, "
           "product_id TEXT NOT NULL, variation INTEGER, slot INTEGER NOT NULL)");
    c.exec("CREATE INDEX IF NOT EXISTS idx_product_codes_code ON _product_codes(business_id, code, form)");
    c.exec("CREATE INDEX IF NOT EXISTS idx_product_codes_product ON _product_codes(product_id)");
    c.exec("CREATE TABLE IF NOT EXISTS _product_search_keys (key INTEGER PRIMARY KEY, product_id TEXT NOT NULL UNIQUE)");
    c.exec("CREATE VIRTUAL TABLE IF NOT EXISTS _product_search USING fts5(" + QByteArray(kSearchColumns) + ", tokenize = 'trigram')");
    c.exec("CREATE TRIGGER IF NOT EXISTS trg_products_lookup_insert AFTER INSERT ON products BEGIN " + refreshOf("NEW") + "END");
    c.exec(updateTrigger());
    c.exec("CREATE TRIGGER IF NOT EXISTS trg_products_lookup_delete AFTER DELETE ON products BEGIN " + clearOf("OLD") + "END");
    // A file made before the lookups: they start from the products it holds.
    c.exec("DELETE FROM _product_codes");
    c.exec("DELETE FROM _product_search");
    c.exec("DELETE FROM _product_search_keys");
    c.exec("INSERT INTO _product_search_keys (product_id) SELECT id FROM products");
    c.exec(codesOf("SELECT id, business_id, name, barcode, sku, variations_json, imei_serials_json FROM products"));
    c.exec("INSERT INTO _product_search (rowid, " + QByteArray(kSearchColumns) + ") SELECT k.key, " +
           QByteArray("p.name, p.alternative_name, p.barcode, p.sku, p.brand_name, p.rack_location, p.category_name, p.sub_category_name") +
           " FROM products p JOIN _product_search_keys k ON k.product_id = p.id");
    whole.release();
}

} // namespace tv::local_schema
