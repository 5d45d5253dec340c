#include "product_lookup.h"

#include "core/offline/sqlite_connection.h"
#include "features/products/services/scan_resolution.h"

#include <algorithm>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv::product_lookup {

namespace {

constexpr const char* kListed = "(p._sync_status IS NULL OR p._sync_status <> 'pending_delete')";

std::optional<CodeHit> firstOf(SqliteConnection& c, const QString& businessId, const QString& key, int form)
{
    std::optional<CodeHit> hit;
    c.eachRow(QByteArray("SELECT k.product_id, k.variation FROM _product_codes k JOIN products p ON p.id = k.product_id "
                         "WHERE k.business_id = ? AND k.code = ? AND k.form = ? AND ") +
                  kListed + " ORDER BY p.name, p.rowid, k.slot LIMIT 1",
              {businessId, key, form}, [&](const SqliteCells& cells) {
                  CodeHit h{QString::fromUtf8(cells.bytes(0))};
                  if (cells.kind(1) == SqliteCells::Kind::integer)
                      h.variationAt = int(cells.integer(1));
                  hit = std::move(h);
              });
    return hit;
}

std::optional<CodeHit> byCode(SqliteConnection& c, const QString& businessId, const QString& scanned)
{
    for (const ScanResolution::Try& t : ScanResolution::triesOf(scanned))
        if (std::optional<CodeHit> hit = firstOf(c, businessId, t.key, int(t.form)))
            return hit;
    return std::nullopt;
}

// The name form of _product_codes comes after the five code forms.
constexpr int kNameForm = 5;

QString likePattern(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QStringList fieldsOf(Scope scope)
{
    if (scope == Scope::picker)
        return {QStringLiteral("name")};
    if (scope == Scope::labels)
        return {"name", "barcode", "sku", "brand_name"};
    QStringList fields{"name", "alternative_name", "barcode", "sku", "brand_name", "rack_location"};
    if (scope != Scope::counter)
        fields << QStringLiteral("category_name");
    if (scope == Scope::stockDesk)
        fields << QStringLiteral("sub_category_name");
    return fields;
}

} // namespace

std::optional<CodeHit> byScan(SqliteConnection& c, const QString& businessId, const QString& text)
{
    const QString s = ScanResolution::scannedForm(text);
    if (s.isEmpty())
        return std::nullopt;
    if (std::optional<CodeHit> hit = byCode(c, businessId, s))
        return hit;
    if (std::optional<CodeHit> named = firstOf(c, businessId, s, kNameForm))
        return CodeHit{named->productId};
    return std::nullopt;
}

bool isCodeTaken(SqliteConnection& c, const QString& businessId, const QString& code)
{
    const QString s = ScanResolution::scannedForm(code);
    return !s.isEmpty() && byCode(c, businessId, s).has_value();
}

Matching matchingOf(const QString& businessId, const Search& search)
{
    // A typed text never holds the separator the old in-memory texts used; it is dropped alike.
    // The entry form's picker looks for the text as typed: "rice " is not in "Brown Rice".
    QString needle = (search.scope == Scope::picker ? search.text : search.text.trimmed()).toLower();
    needle.remove(QChar(0x1F));
    const QStringList fields = fieldsOf(search.scope);
    Matching m;
    m.from = "FROM products p ";
    m.where = QByteArray("WHERE p.business_id = ? AND ") + kListed;
    m.binds << businessId;
    if (needle.size() >= 3) {
        // The text index leads: taken the other way round, it would be asked once per product.
        m.from = "FROM _product_search s CROSS JOIN _product_search_keys k ON k.key = s.rowid "
                 "CROSS JOIN products p ON p.id = k.product_id ";
        m.where += " AND _product_search MATCH ?";
        QString quoted = needle;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        m.binds << QStringLiteral("{%1} : \"%2\"").arg(fields.join(QLatin1Char(' ')), quoted);
    } else if (!needle.isEmpty()) {
        QByteArrayList likes;
        for (const QString& field : fields)
            likes << "p." + field.toUtf8() + " LIKE ?1 ESCAPE '\\'";
        // ?1 is the business; the pattern is bound once more under its own number below.
        m.where += " AND (" + likes.join(" OR ").replace("?1", "?" + QByteArray::number(m.binds.size() + 1)) + ")";
        m.binds << likePattern(needle);
    }
    if (search.scope == Scope::counter)
        m.where += " AND p.is_active IS NOT 0";
    if (!search.category.isEmpty()) {
        // Both sides folded by the file's lower(), which folds ASCII letters only: folded here
        // too, a capital beyond ASCII ("Çay") would never match even spelled the same.
        QByteArray filed = "(p.category_id = ? OR lower(p.category_name) = lower(?)";
        m.binds << search.category << search.category;
        if (search.rule == CategoryRule::filedOrName) {
            filed += " OR instr(lower(p.name), lower(?)) > 0";
            m.binds << search.category;
        }
        m.where += " AND " + filed + ")";
    }
    return m;
}

QStringList search(SqliteConnection& c, const QString& businessId, const Search& search)
{
    Matching m = matchingOf(businessId, search);
    m.binds << search.limit;
    QStringList ids;
    c.eachRow("SELECT p.id " + m.from + m.where + " ORDER BY p.name, p.rowid LIMIT ?", m.binds,
              [&](const SqliteCells& cells) { ids.append(QString::fromUtf8(cells.bytes(0))); });
    return ids;
}

QStringList categoriesFiled(SqliteConnection& c, const QString& businessId)
{
    // A name spelled with other blanks around it is one chip: folded here, after the file's
    // DISTINCT, since the file's trim() knows spaces only.
    QStringList names;
    c.eachRow(QByteArray("SELECT DISTINCT p.category_name FROM products p WHERE p.business_id = ? AND p.category_name IS NOT NULL AND ") +
                  kListed,
              {businessId}, [&](const SqliteCells& cells) {
                  const QString name = QString::fromUtf8(cells.bytes(0)).trimmed();
                  if (!name.isEmpty())
                      names.append(name);
              });
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

QList<ProductModel> namedByImport(SqliteConnection& c, const QString& businessId, const QStringList& barcodes,
                                  const QStringList& skus, const QStringList& names)
{
    const auto listOf = [](const QStringList& keys) {
        return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(keys)).toJson(QJsonDocument::Compact));
    };
    // Keys are bound as lists, never pasted. The file's lower() folds ASCII letters only, so the
    // names are folded the same way here; the import's plan compares what comes back again.
    QStringList lowered;
    for (const QString& name : names) {
        QString key = name.trimmed();
        for (QChar& ch : key)
            if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
                ch = QChar(ch.unicode() + 32);
        lowered << key;
    }
    QList<ProductModel> found;
    c.eachRow(QByteArray("SELECT p.id, p.name, p.barcode, p.sku FROM products p WHERE p.business_id = ? AND ") + kListed +
                  " AND (trim(p.barcode) IN (SELECT value FROM json_each(?)) OR trim(p.sku) IN (SELECT value FROM json_each(?)) "
                  "OR lower(trim(p.name)) IN (SELECT value FROM json_each(?))) ORDER BY p.name, p.rowid",
              {businessId, listOf(barcodes), listOf(skus), listOf(lowered)}, [&](const SqliteCells& cells) {
                  ProductModel p;
                  p.id = QString::fromUtf8(cells.bytes(0));
                  p.name = QString::fromUtf8(cells.bytes(1));
                  if (cells.kind(2) != SqliteCells::Kind::null)
                      p.barcode = QString::fromUtf8(cells.bytes(2));
                  if (cells.kind(3) != SqliteCells::Kind::null)
                      p.sku = QString::fromUtf8(cells.bytes(3));
                  found.append(std::move(p));
              });
    return found;
}

} // namespace tv::product_lookup
