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

template <typename V>
void putFirst(QHash<QString, V>& into, const QString& key, const V& value)
{
    if (!key.isEmpty() && !into.contains(key))
        into.insert(key, value);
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

void ScanResolution::index(const QString& candidate, Ref ref)
{
    const QString c = storedForm(candidate);
    if (c.isEmpty())
        return;
    putFirst(m_exact, c, ref);
    const QString c1 = withoutSeparators(c);
    putFirst(m_separators, c1, ref);
    if (!isDigits(c1))
        return;
    const QString c2 = zeroless(c1);
    if (c1.size() >= 4)
        putFirst(m_zeroless, c2, ref);
    if (lacksCheckDigit(c1))
        putFirst(m_checkDigit, c1, ref);
    if (lacksCheckDigit(c2))
        putFirst(m_checkDigitZeroless, c2, ref);
}

void ScanResolution::rebuild(const QList<ProductModel>& products)
{
    m_exact.clear();
    m_separators.clear();
    m_zeroless.clear();
    m_checkDigit.clear();
    m_checkDigitZeroless.clear();
    m_names.clear();
    m_exact.reserve(products.size() * 2);
    m_separators.reserve(products.size() * 2);
    for (int i = 0; i < int(products.size()); ++i) {
        const ProductModel& p = products.at(i);
        const Ref own{i, -1};
        if (p.barcode)
            index(*p.barcode, own);
        if (p.sku)
            index(*p.sku, own);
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
        putFirst(m_names, p.name.trimmed().toLower(), i);
    }
    m_source = products;
    m_built = true;
}

void ScanResolution::ensureIndexed(const QList<ProductModel>& products)
{
    if (m_built && m_source.isSharedWith(products))
        return;
    if (m_built && sameCodes(m_source, products)) {
        // A price or stock change: the positions still hold.
        m_source = products;
        return;
    }
    rebuild(products);
}

std::optional<ScanResolution::Ref> ScanResolution::findCode(const QString& s) const
{
    if (const auto it = m_exact.constFind(s); it != m_exact.constEnd())
        return *it;
    const QString s1 = withoutSeparators(s);
    if (s1.isEmpty())
        return std::nullopt;
    if (const auto it = m_separators.constFind(s1); it != m_separators.constEnd())
        return *it;
    if (!isDigits(s1))
        return std::nullopt;
    const QString s2 = zeroless(s1);
    if (s1.size() >= 4 && !s2.isEmpty())
        if (const auto it = m_zeroless.constFind(s2); it != m_zeroless.constEnd())
            return *it;
    if (const auto it = m_checkDigit.constFind(s1.chopped(1)); it != m_checkDigit.constEnd() && completesWithCheckDigit(it.key(), s1))
        return *it;
    if (!s2.isEmpty())
        if (const auto it = m_checkDigitZeroless.constFind(s2.chopped(1));
            it != m_checkDigitZeroless.constEnd() && completesWithCheckDigit(it.key(), s2))
            return *it;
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
    if (const auto it = m_names.constFind(s); it != m_names.constEnd())
        return ScanMatch{products.at(*it)};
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
