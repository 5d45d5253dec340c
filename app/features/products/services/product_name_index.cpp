#include "product_name_index.h"

namespace tv {

namespace {

constexpr QChar kSeparator(0x1F);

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
    m_active.clear();
    m_texts.reserve(products.size());
    m_active.reserve(products.size());
    for (const ProductModel& p : products) {
        QString text;
        text.reserve(64);
        append(text, p.name);
        append(text, p.alternativeName);
        append(text, p.barcode);
        append(text, p.sku);
        append(text, p.brandName);
        append(text, p.rackLocation);
        m_texts.append(std::move(text));
        m_active.append(p.isActive);
    }
    m_lastValid = false;
}

QList<int> ProductNameIndex::scan(const QString& needle, const QList<int>* among, int limit) const
{
    QList<int> hits;
    const auto consider = [&](int i) {
        if (!m_active[i] || (!needle.isEmpty() && !m_texts[i].contains(needle)))
            return true;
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

QList<int> ProductNameIndex::search(const QString& query, int limit)
{
    QString needle = query.trimmed().toLower();
    needle.remove(kSeparator);
    // Every product holding the longer text also holds the shorter one it extends.
    const bool narrows = m_lastValid && !m_lastQuery.isEmpty() && needle.contains(m_lastQuery);
    QList<int> all = scan(needle, narrows ? &m_lastHits : nullptr, -1);
    m_lastQuery = needle;
    m_lastHits = all;
    m_lastValid = true;
    if (limit >= 0 && all.size() > limit)
        all.resize(limit);
    return all;
}

} // namespace tv
