/*
 * Flattens the searched fields of each product into one lower-cased string and answers queries by
 * substring search over those strings. rebuild() fills parallel lists indexed by list position,
 * and the recorded lengths let scan() cut a text down to what a scope may see without a string per
 * scope. search() keeps the full hit list of each scope and hands it to scan() as the candidates
 * when the next query extends the last one. The positions returned have a meaning only for the
 * list last given to rebuild().
 */
#include "product_name_index.h"

#include <QtCore/QStringView>

namespace tv {

namespace {

constexpr QChar kSeparator(0x1F);

// An unset field adds nothing, not even a separator; a set but empty one adds a lone separator.
void append(QString& out, const std::optional<QString>& field)
{
    if (!field)
        return;
    out += field->toLower();
    out += kSeparator;
}

} // namespace

void ProductNameIndex::rebuild(const QList<ProductModel>& products)
{
    m_texts.clear();
    m_nameLength.clear();
    m_categoryIds.clear();
    m_counterLength.clear();
    m_bookLength.clear();
    m_active.clear();
    m_texts.reserve(products.size());
    m_nameLength.reserve(products.size());
    m_categoryIds.reserve(products.size());
    m_counterLength.reserve(products.size());
    m_bookLength.reserve(products.size());
    m_active.reserve(products.size());
    for (const ProductModel& p : products) {
        QString text;
        text.reserve(96);
        append(text, p.name);
        // The name comes first, so its length is the text so far less the separator: "Milk" gives
        // five characters here and a length of 4.
        m_nameLength.append(int(text.size()) - 1);
        m_categoryIds.append(p.categoryId.value_or(QString()));
        append(text, p.alternativeName);
        append(text, p.barcode);
        append(text, p.sku);
        append(text, p.brandName);
        append(text, p.rackLocation);
        m_counterLength.append(int(text.size()));
        append(text, p.categoryName);
        m_bookLength.append(int(text.size()));
        append(text, p.subCategoryName);
        m_texts.append(std::move(text));
        m_active.append(p.isActive);
    }
    // The kept hits are positions in the previous list, so they must not narrow a query on this
    // one.
    for (LastQuery& last : m_last)
        last.valid = false;
}

bool ProductNameIndex::ofCategory(int position, const QString& category, QStringView lowered) const
{
    if (position < 0 || position >= m_texts.size())
        return false;
    if (!category.isEmpty() && m_categoryIds[position] == category)
        return true;
    const QStringView text(m_texts[position]);
    // The category's field, closed by its separator, right after the counter's fields.
    const int from = m_counterLength[position];
    // An unset category leaves both lengths equal and gives -1 here, which equals no size, so
    // sliced() is not reached.
    const int length = m_bookLength[position] - from - 1;
    if (length == lowered.size() && text.sliced(from, length) == lowered)
        return true;
    return text.first(m_nameLength[position]).contains(lowered);
}

QList<int> ProductNameIndex::ofCategory(QList<int> positions, const QString& category) const
{
    const QString lowered = category.toLower();
    // Kept positions move to the front; kept never passes the entry being read, so no unread one
    // is overwritten.
    qsizetype kept = 0;
    for (int position : std::as_const(positions))
        if (ofCategory(position, category, lowered))
            positions[kept++] = position;
    positions.resize(kept);
    return positions;
}

QList<int> ProductNameIndex::scan(const QString& needle, const QList<int>* among, int limit, Scope scope) const
{
    const bool counter = scope == Scope::counter;
    QList<int> hits;
    // Returns false only to end the walk, once limit hits are held; a product passed over returns
    // true.
    const auto consider = [&](int i) {
        if (counter && !m_active[i])
            return true;
        if (!needle.isEmpty()) {
            QStringView text(m_texts[i]);
            if (counter)
                text = text.first(m_counterLength[i]);
            else if (scope == Scope::stockBook)
                text = text.first(m_bookLength[i]);
            if (!text.contains(needle))
                return true;
        }
        hits.append(i);
        return limit < 0 || hits.size() < limit;
    };
    if (among) {
        for (int i : *among)
            if (!consider(i))
                break;
    } else {
        for (int i = 0; i < m_texts.size(); ++i)
            if (!consider(i))
                break;
    }
    return hits;
}

QList<int> ProductNameIndex::search(const QString& query, int limit, Scope scope)
{
    QString needle = query.trimmed().toLower();
    // A separator inside the query could match across the border of two fields.
    needle.remove(kSeparator);
    LastQuery& last = m_last[std::size_t(scope)];
    // Every product holding the longer text also holds the shorter one it extends.
    const bool narrows = last.valid && !last.query.isEmpty() && needle.contains(last.query);
    // Scanned without the limit because the hits feed the next query: after "mil", "milk" looks
    // only among these, and any cut off here would be lost to it.
    QList<int> all = scan(needle, narrows ? &last.hits : nullptr, -1, scope);
    last.query = needle;
    last.hits = all;
    last.valid = true;
    if (limit >= 0 && all.size() > limit)
        all.resize(limit);
    return all;
}

} // namespace tv
