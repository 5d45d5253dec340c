#include "scan_resolution.h"

#include "barcode_digits.h"

namespace tv {

namespace {

QString storedForm(const QString& candidate)
{
    return candidate.trimmed().toLower();
}

QString withoutSeparators(const QString& code)
{
    if (std::none_of(code.begin(), code.end(), [](QChar c) { return c.isSpace() || c == QLatin1Char('-'); }))
        return code;
    QString out;
    out.reserve(code.size());
    for (const QChar c : code)
        if (!c.isSpace() && c != QLatin1Char('-'))
            out.append(c);
    return out;
}

bool isDigits(const QString& code)
{
    if (code.isEmpty())
        return false;
    return std::all_of(code.begin(), code.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString zeroless(const QString& digits)
{
    qsizetype i = 0;
    while (i < digits.size() && digits.at(i) == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}

// The lengths of an EAN-8, UPC-A or EAN-13 code stored without its check digit.
bool lacksCheckDigit(const QString& digits)
{
    const auto n = digits.size();
    return n == 7 || n == 11 || n == 12;
}

bool completesWithCheckDigit(const QString& stored, const QString& scanned)
{
    return lacksCheckDigit(stored) && scanned.size() == stored.size() + 1 && scanned.startsWith(stored);
}

// The fields a scan reads: when none of them changed, the index still fits the list.
bool sameCodes(const QList<ProductModel>& a, const QList<ProductModel>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const ProductModel& x = a.at(i);
        const ProductModel& y = b.at(i);
        if (x.id != y.id || x.name != y.name || x.barcode != y.barcode || x.sku != y.sku || x.variationsJson != y.variationsJson
            || x.imeiSerialsJson != y.imeiSerialsJson)
            return false;
    }
    return true;
}

} // namespace

class ScanResolution::Index {
public:
    explicit Index(const QList<ProductModel>& products);

    Ref lookup(const QString& key, Strength form) const
    {
        const auto it = m_entries.constFind(key);
        return it == m_entries.constEnd() ? Ref{} : it->forms[int(form)];
    }
    Ref name(const QString& key) const
    {
        const auto it = m_entries.constFind(key);
        return it == m_entries.constEnd() ? Ref{} : it->name;
    }

    QList<ProductModel> source; // the list the index was built from

private:
    void index(const QString& code, Ref ref);
    void put(const QString& key, Strength form, Ref ref);

    QHash<QString, Entry> m_entries;
};

QString ScanResolution::scannedForm(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.unicode() >= 32)
            out.append(c);
    return out.trimmed().toLower();
}

std::optional<ScanResolution::Strength> ScanResolution::codeMatches(const std::optional<QString>& candidate, const QString& scanned)
{
    if (!candidate)
        return std::nullopt;
    const QString c = storedForm(*candidate);
    if (c.isEmpty() || scanned.isEmpty())
        return std::nullopt;
    if (c == scanned)
        return Strength::exact;
    const QString c1 = withoutSeparators(c);
    const QString s1 = withoutSeparators(scanned);
    if (!c1.isEmpty() && c1 == s1)
        return Strength::ignoringSeparators;
    if (!isDigits(c1) || !isDigits(s1))
        return std::nullopt;
    const QString c2 = zeroless(c1);
    const QString s2 = zeroless(s1);
    if (c1.size() >= 4 && s1.size() >= 4 && !c2.isEmpty() && c2 == s2)
        return Strength::ignoringLeadingZeros;
    if (completesWithCheckDigit(c1, s1))
        return Strength::missingCheckDigit;
    if (completesWithCheckDigit(c2, s2))
        return Strength::missingCheckDigitOfZeroless;
    return std::nullopt;
}

void ScanResolution::Index::put(const QString& key, Strength form, Ref ref)
{
    if (key.isEmpty())
        return;
    Ref& slot = m_entries[key].forms[int(form)];
    if (!slot.isSet())
        slot = ref;
}

void ScanResolution::Index::index(const QString& candidate, Ref ref)
{
    const QString c = storedForm(candidate);
    if (c.isEmpty())
        return;
    put(c, Strength::exact, ref);
    const QString c1 = withoutSeparators(c);
    put(c1, Strength::ignoringSeparators, ref);
    if (!isDigits(c1))
        return;
    const QString c2 = zeroless(c1);
    if (c1.size() >= 4)
        put(c2, Strength::ignoringLeadingZeros, ref);
    if (lacksCheckDigit(c1))
        put(c1, Strength::missingCheckDigit, ref);
    if (lacksCheckDigit(c2))
        put(c2, Strength::missingCheckDigitOfZeroless, ref);
}

ScanResolution::Index::Index(const QList<ProductModel>& products) : source(products)
{
    m_entries.reserve(products.size() * 2);
    for (int i = 0; i < int(products.size()); ++i) {
        const ProductModel& p = products.at(i);
        const Ref own{i, -1};
        const bool hasBarcode = p.barcode && !p.barcode->trimmed().isEmpty();
        const bool hasSku = p.sku && !p.sku->trimmed().isEmpty();
        if (hasBarcode)
            index(*p.barcode, own);
        if (hasSku)
            index(*p.sku, own);
        // The display code repeats the barcode or SKU when there is one.
        if (!hasBarcode && !hasSku)
            index(p.displayBarcode(), own);
        if (p.variationsJson) {
            const QList<ProductVariation> variations = p.variations();
            for (int v = 0; v < int(variations.size()); ++v) {
                if (variations.at(v).barcode)
                    index(*variations.at(v).barcode, {i, v});
                if (variations.at(v).sku)
                    index(*variations.at(v).sku, {i, v});
            }
        }
        if (p.imeiSerialsJson)
            for (const QString& serial : p.imeiSerials())
                index(serial, own);
        if (const QString name = p.name.trimmed().toLower(); !name.isEmpty()) {
            Ref& slot = m_entries[name].name;
            if (!slot.isSet())
                slot = own;
        }
    }
}

std::shared_ptr<const ScanResolution::Index> ScanResolution::buildIndex(const QList<ProductModel>& products)
{
    return std::make_shared<const Index>(products);
}

std::shared_ptr<const ScanResolution::Index> ScanResolution::adopt(std::shared_ptr<const Index> index)
{
    std::swap(m_index, index);
    return index;
}

void ScanResolution::rebuild(const QList<ProductModel>& products)
{
    adopt(buildIndex(products));
}

void ScanResolution::ensureIndexed(const QList<ProductModel>& products)
{
    if (m_index && m_index->source.isSharedWith(products))
        return;
    if (m_index && sameCodes(m_index->source, products)) {
        // A price or stock change: the positions still hold.
        auto kept = std::make_shared<Index>(*m_index);
        kept->source = products;
        m_index = std::move(kept);
        return;
    }
    rebuild(products);
}

std::optional<ScanResolution::Ref> ScanResolution::findCode(const QString& s) const
{
    const auto found = [](Ref r) { return r.isSet() ? std::optional<Ref>(r) : std::nullopt; };
    if (const Ref r = m_index->lookup(s, Strength::exact); r.isSet())
        return r;
    const QString s1 = withoutSeparators(s);
    if (s1.isEmpty())
        return std::nullopt;
    if (const Ref r = m_index->lookup(s1, Strength::ignoringSeparators); r.isSet())
        return r;
    if (!isDigits(s1))
        return std::nullopt;
    const QString s2 = zeroless(s1);
    if (s1.size() >= 4 && !s2.isEmpty())
        if (const Ref r = m_index->lookup(s2, Strength::ignoringLeadingZeros); r.isSet())
            return r;
    // The stored code is the scanned one less its last digit (the index keeps only codes of the
    // lengths that lack a check digit).
    if (const Ref r = m_index->lookup(s1.chopped(1), Strength::missingCheckDigit); r.isSet())
        return r;
    if (!s2.isEmpty())
        return found(m_index->lookup(s2.chopped(1), Strength::missingCheckDigitOfZeroless));
    return std::nullopt;
}

std::optional<ScanMatch> ScanResolution::resolve(const QList<ProductModel>& products, const QString& text)
{
    const QString s = scannedForm(text);
    if (s.isEmpty() || products.isEmpty())
        return std::nullopt;
    ensureIndexed(products);
    if (const auto ref = findCode(s)) {
        ScanMatch match{products.at(ref->product)};
        if (ref->variation >= 0) {
            const QList<ProductVariation> variations = match.product.variations();
            if (ref->variation < variations.size())
                match.variation = variations.at(ref->variation);
        }
        return match;
    }
    if (const Ref named = m_index->name(s); named.isSet())
        return ScanMatch{products.at(named.product)};
    return std::nullopt;
}

bool ScanResolution::isCodeTaken(const QList<ProductModel>& products, const QString& code)
{
    const QString s = scannedForm(code);
    if (s.isEmpty() || products.isEmpty())
        return false;
    ensureIndexed(products);
    return findCode(s).has_value();
}

QString ScanResolution::generateBarcode(const QList<ProductModel>& products, BarcodeSymbology symbology, qint64 epochMs)
{
    const qint64 space = barcode_digits::codeSpace(symbology);
    for (qint64 step = 0; step < space; ++step) {
        const QString code = barcode_digits::codeAt(symbology, epochMs + step);
        if (m_issued.contains(code) || isCodeTaken(products, code))
            continue;
        m_issued.insert(code);
        return code;
    }
    return {};
}

} // namespace tv
