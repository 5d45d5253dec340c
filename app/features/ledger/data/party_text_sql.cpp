/*
 * Lets SQL statements on a connection call the application's C++ note parsers. addTo registers
 * three callbacks, and each one turns its first argument into a QString, runs a parser over it and
 * hands back text or NULL. A party tag leaves SQL as one string built by tagKey and becomes a tag
 * again through tagOfKey, so those two have to change together.
 */
#include "party_text_sql.h"

#include "core/ledger/party_link_helper.h"
#include "core/offline/sqlite_connection.h"
#include "features/ledger/services/party_ledger.h"

#include <sqlite3.h>

namespace tv::party_text_sql {

namespace {

QString sqlText(sqlite3_value* v)
{
    // Text first, byte count second: sqlite3_value_text may convert the value to UTF-8, and
    // sqlite3_value_bytes then gives the length of the converted form.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return bytes ? QString::fromUtf8(bytes, sqlite3_value_bytes(v)) : QString();
}

void sqlResultText(sqlite3_context* ctx, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, needed because utf8 is destroyed when this
    // function returns.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void sqlPartyTag(sqlite3_context* ctx, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (const auto tag = PartyLinkHelper::parsePartyFromNotes(sqlText(args[0])))
        sqlResultText(ctx, tagKey(*tag));
    else
        sqlite3_result_null(ctx);
}

void sqlNameKey(sqlite3_context* ctx, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = sqlText(args[0]);
    const QString key = PartyLedger::nameKey(sqlite3_value_int(args[1]) ? PartyLinkHelper::cleanUserNotes(text) : text);
    // NULL instead of an empty string keeps two texts without a key from matching each other under
    // SQL's = operator.
    if (key.isEmpty())
        sqlite3_result_null(ctx);
    else
        sqlResultText(ctx, key);
}

void sqlCategory(sqlite3_context* ctx, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (const std::optional<QString> name = CategoryHelper::parseCategory(sqlText(args[0])))
        sqlResultText(ctx, *name);
    else
        sqlite3_result_null(ctx);
}

} // namespace

void addTo(SqliteConnection& c)
{
    if (c.scalar("SELECT count(*) FROM pragma_function_list WHERE name = 'tv_party_tag'").toInt() > 0)
        return;
    // SQLITE_DETERMINISTIC promises SQLite the same result for the same arguments, so the parsers
    // behind these functions must not depend on time or changing state.
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_function_v2(c.raw(), "tv_party_tag", 1, flags, nullptr, sqlPartyTag, nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_create_function_v2(c.raw(), "tv_name_key", 2, flags, nullptr, sqlNameKey, nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_create_function_v2(c.raw(), "tv_category", 1, flags, nullptr, sqlCategory, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw SqliteError(std::string("party text functions: ") + sqlite3_errmsg(c.raw()));
}

// The type (letters, digits and "_" only), the id's length, the id, then the name: no separator
// the parts may hold can confuse the reading back.
QString tagKey(const LinkedPartyInfo& tag)
{
    const QString id = tag.id.value_or(QString());
    // Type customer, id c1 and name Shop give "customer:2:c1Shop"; without an id the same tag
    // gives "customer:0:Shop".
    return tag.type + u':' + QString::number(id.size()) + u':' + id + tag.name;
}

std::optional<LinkedPartyInfo> tagOfKey(const QString& key)
{
    const qsizetype typeEnd = key.indexOf(u':');
    const qsizetype lengthEnd = typeEnd < 0 ? -1 : key.indexOf(u':', typeEnd + 1);
    if (lengthEnd < 0)
        return std::nullopt;
    bool ok = false;
    const qsizetype idLength = key.mid(typeEnd + 1, lengthEnd - typeEnd - 1).toLongLong(&ok);
    // The stated length has to fit in what follows the second colon. An id that ends exactly at
    // the end of the key is accepted and leaves an empty name.
    if (!ok || idLength < 0 || lengthEnd + 1 + idLength > key.size())
        return std::nullopt;
    LinkedPartyInfo tag;
    tag.type = key.left(typeEnd);
    // Length 0 reads back as no id, so an empty id and an absent one are the same after a round
    // trip.
    if (idLength > 0)
        tag.id = key.mid(lengthEnd + 1, idLength);
    tag.name = key.mid(lengthEnd + 1 + idLength);
    return tag;
}

} // namespace tv::party_text_sql
