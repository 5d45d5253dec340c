/*
 * Resolves a scanned or typed text to a product, or to one of its variations, through hash tables
 * of normalised codes. The index keeps, per key and Strength form, the earliest place in the list,
 * and triesOf() turns a scan into keys from the strictest form to the loosest, so the first hit is
 * the closest match. resolve() and isCodeTaken() go through ensureIndexed() first, which keeps,
 * re-points or rebuilds the index for the list given. releaseList() and keepFor() go around a
 * change to the list that leaves its codes alone. generateBarcode() uses the same lookup to find a
 * code nobody holds.
 */
#include "scan_resolution.h"

#include "barcode_digits.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QtCore/QThread>

#include <vector>

namespace tv {

namespace {

// Must trim and fold case as scannedForm() does, or stored and scanned codes would not meet under
// one key.
QString storedForm(const QString& candidate)
{
    return candidate.trimmed().toLower();
}

QString withoutSeparators(const QString& code)
{
    // A code without separators is returned as a shared copy, with no new text built.
    if (std::none_of(code.begin(), code.end(), [](QChar c) { return c.isSpace() || c == QLatin1Char('-'); }))
        return code;
    QString out;
    out.reserve(code.size());
    for (const QChar c : code)
        if (!c.isSpace() && c != QLatin1Char('-'))
            out.append(c);
    return out;
}

// Only the ASCII digits count; QChar::isDigit() would also accept those of other scripts.
bool isDigits(const QString& code)
{
    if (code.isEmpty())
        return false;
    return std::all_of(code.begin(), code.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// "00123" becomes "123", and a code of zeros only becomes empty, which the callers must rule out
// as a match.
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
    // A stored "590123412345" matches a scanned "5901234123457". The extra digit is not verified,
    // so any last digit would match.
    return lacksCheckDigit(stored) && scanned.size() == stored.size() + 1 && scanned.startsWith(stored);
}

// The fields a scan reads: when none of them changed, the index still fits the list.
bool sameCodes(const QList<ProductModel>& a, const QList<ProductModel>& b)
{
    // Compared position by position: the index holds positions, so the same products in another
    // order do not fit it.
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

// The normalised codes of a list. A large list is indexed on several threads: first each
// product's keys are worked out, a range of products per thread, then each thread fills the
// table of one share of the keys (by their hash), walking all keys in list order so that the
// earliest code still wins.
class ScanResolution::Index {
public:
    explicit Index(const QList<ProductModel>& products);

    Ref lookup(const QString& key, Strength form) const
    {
        const Entry* e = find(key);
        return e ? e->forms[int(form)] : Ref{};
    }
    Ref name(const QString& key) const
    {
        const Entry* e = find(key);
        return e ? e->name : Ref{};
    }

    QList<ProductModel> source; // the list the index was built from

private:
    // Must differ from each Strength used as a form, because it sends the key to the entry's name
    // slot. That way a name never answers a lookup for a code.
    static constexpr int kNameForm = 5;
    struct Key {
        QString text;
        int form;
        Ref ref;
        // Worked out along with the key, so the threads filling the tables compare a number and
        // need not hash each text again to skip it.
        std::size_t share;
    };
    using Keys = std::vector<Key>;

    // Filling and lookup must agree on the share of a key, hence the fixed seed and a share count
    // that stays as the constructor set it.
    std::size_t shareOf(const QString& key) const { return m_shares.size() == 1 ? 0 : qHash(key, 0) % m_shares.size(); }
    const Entry* find(const QString& key) const
    {
        const QHash<QString, Entry>& share = m_shares[shareOf(key)];
        const auto it = share.constFind(key);
        return it == share.constEnd() ? nullptr : &*it;
    }
    void keysOf(const ProductModel& p, int at, Keys& out) const;
    void codeKeys(const QString& candidate, Ref ref, Keys& out) const;
    void add(Keys& out, const QString& key, int form, Ref ref) const;

    std::vector<QHash<QString, Entry>> m_shares;
};

// Control characters go before the trim, so a scanner's "ABC\r\n" becomes "abc"; one in the middle
// is dropped too and joins its neighbours.
QString ScanResolution::scannedForm(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.unicode() >= 32)
            out.append(c);
    return out.trimmed().toLower();
}

// Judges one code by the rules that codeKeys() and triesOf() apply through the index, so a change
// to the rules has to be made in all three. scanned must already be in scannedForm(), as its case
// is not folded here.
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
    // The minimum of four digits keeps short codes apart: "0012" matches "00012", but "007" does
    // not match "7".
    if (c1.size() >= 4 && s1.size() >= 4 && !c2.isEmpty() && c2 == s2)
        return Strength::ignoringLeadingZeros;
    if (completesWithCheckDigit(c1, s1))
        return Strength::missingCheckDigit;
    // A stored "01234567" has eight digits and lacks none, but without its zero it has seven, so a
    // scanned "12345670" matches it here.
    if (completesWithCheckDigit(c2, s2))
        return Strength::missingCheckDigitOfZeroless;
    return std::nullopt;
}

void ScanResolution::Index::add(Keys& out, const QString& key, int form, Ref ref) const
{
    // A code of zeros only has an empty zeroless form; as a key it would make unrelated codes
    // meet.
    if (!key.isEmpty())
        out.push_back({key, form, ref, shareOf(key)});
}

void ScanResolution::Index::codeKeys(const QString& candidate, Ref ref, Keys& out) const
{
    const QString c = storedForm(candidate);
    if (c.isEmpty())
        return;
    // The same text may go in under several forms, each with its own slot. "0012-3456" gives
    // itself as exact, "00123456" without separators and "123456" without zeros; with 8 and 6
    // digits it gets no key for a missing check digit.
    add(out, c, int(Strength::exact), ref);
    const QString c1 = withoutSeparators(c);
    add(out, c1, int(Strength::ignoringSeparators), ref);
    if (!isDigits(c1))
        return;
    const QString c2 = zeroless(c1);
    if (c1.size() >= 4)
        add(out, c2, int(Strength::ignoringLeadingZeros), ref);
    if (lacksCheckDigit(c1))
        add(out, c1, int(Strength::missingCheckDigit), ref);
    if (lacksCheckDigit(c2))
        add(out, c2, int(Strength::missingCheckDigitOfZeroless), ref);
}

void ScanResolution::Index::keysOf(const ProductModel& p, int at, Keys& out) const
{
    // -1 stands for the product itself; variations count from 0. Own codes are added before those
    // of the variations, so a code both carry leads to the product.
    const Ref own{at, -1};
    const bool hasBarcode = p.barcode && !p.barcode->trimmed().isEmpty();
    const bool hasSku = p.sku && !p.sku->trimmed().isEmpty();
    if (hasBarcode)
        codeKeys(*p.barcode, own, out);
    if (hasSku)
        codeKeys(*p.sku, own, out);
    // The display code repeats the barcode or SKU when there is one.
    if (!hasBarcode && !hasSku)
        codeKeys(p.displayBarcode(), own, out);
    if (p.variationsJson) {
        const QList<ProductVariation> variations = p.variations();
        for (int v = 0; v < int(variations.size()); ++v) {
            if (variations.at(v).barcode)
                codeKeys(*variations.at(v).barcode, {at, v}, out);
            if (variations.at(v).sku)
                codeKeys(*variations.at(v).sku, {at, v}, out);
        }
    }
    if (p.imeiSerialsJson)
        for (const QString& serial : p.imeiSerials())
            codeKeys(serial, own, out);
    add(out, p.name.trimmed().toLower(), kNameForm, own);
}

ScanResolution::Index::Index(const QList<ProductModel>& products) : source(products)
{
    // Below a few thousand products the threads cost more than they save.
    constexpr qsizetype kRangeSize = 8192;
    const int threads = std::max(1, QThread::idealThreadCount());
    // Fewer than 16,384 products go into a single table, filled on the calling thread.
    m_shares.resize(products.size() < 2 * kRangeSize ? 1 : std::size_t(threads));
    // Rounded up so the last, partly filled range counts: 20,000 products make 28,191 / 8,192, so
    // 3 ranges.
    const qsizetype ranges = (products.size() + kRangeSize - 1) / kRangeSize;
    std::vector<Keys> keys(std::size_t(std::max<qsizetype>(ranges, 1)));
    const auto keysOfRange = [&](Keys& out) {
        // The range's number is read from where its slot lies in keys, so this works only on
        // elements of that vector, and it must not be resized meanwhile.
        const qsizetype first = (&out - keys.data()) * kRangeSize;
        const qsizetype last = std::min(first + kRangeSize, products.size());
        out.reserve(std::size_t(last - first) * 4);
        for (qsizetype i = first; i < last; ++i)
            keysOf(products.at(i), int(i), out);
    };
    const auto fillShare = [&](QHash<QString, Entry>& share) {
        const std::size_t me = std::size_t(&share - m_shares.data());
        share.reserve(products.size() * 3 / qsizetype(m_shares.size()));
        for (const Keys& range : keys)
            for (const Key& k : range) {
                // Each table is written by one thread only, so the filling needs no lock.
                if (k.share != me)
                    continue;
                Entry& e = share[k.text];
                Ref& slot = k.form == kNameForm ? e.name : e.forms[k.form];
                if (!slot.isSet())
                    slot = k.ref;
            }
    };
    if (m_shares.size() == 1) {
        for (Keys& range : keys)
            keysOfRange(range);
        fillShare(m_shares.front());
        return;
    }
    // blockingMap returns when all ranges are done, which the second pass relies on: it reads
    // every range's keys.
    QtConcurrent::blockingMap(keys, keysOfRange);
    QtConcurrent::blockingMap(m_shares, fillShare);
}

// Uses no member, so the slow part can be done apart from adopt(), which merely swaps pointers.
std::shared_ptr<const ScanResolution::Index> ScanResolution::buildIndex(const QList<ProductModel>& products)
{
    return std::make_shared<const Index>(products);
}

// Hands back the index it replaces, so the caller decides when a large one is let go.
std::shared_ptr<const ScanResolution::Index> ScanResolution::adopt(std::shared_ptr<const Index> index)
{
    m_released = false;
    std::swap(m_index, index);
    return index;
}

void ScanResolution::rebuild(const QList<ProductModel>& products)
{
    adopt(buildIndex(products));
}

// While the index shares the list's data, the first write to the list would copy all of it. Called
// before such a change, this gives up the share; a list the index was not built from is left
// alone.
void ScanResolution::releaseList(const QList<ProductModel>& products)
{
    if (!m_index || !m_index->source.isSharedWith(products))
        return;
    // A copy of the index shares its tables; only the share of the list goes.
    auto kept = std::make_shared<Index>(*m_index);
    kept->source = {};
    m_index = std::move(kept);
    m_released = true;
}

// Takes effect only after releaseList(), and once. The codes are not compared here, so the caller
// must have kept the ids, the codes and their order.
void ScanResolution::keepFor(const QList<ProductModel>& products)
{
    if (!std::exchange(m_released, false) || !m_index)
        return;
    auto kept = std::make_shared<Index>(*m_index);
    kept->source = products;
    m_index = std::move(kept);
}

void ScanResolution::ensureIndexed(const QList<ProductModel>& products)
{
    // Compares data pointers, so repeated scans of an untouched list skip the walk through all
    // records below.
    if (m_index && m_index->source.isSharedWith(products))
        return;
    if (m_index && sameCodes(m_index->source, products)) {
        // A price or stock change: the positions still hold.
        auto kept = std::make_shared<Index>(*m_index);
        // Taking the new list as the source lets the next call stop at the pointer check above.
        kept->source = products;
        m_index = std::move(kept);
        return;
    }
    // Also reached when the list was released without a keepFor(): the emptied source then differs
    // in size.
    rebuild(products);
}

QList<ScanResolution::Try> ScanResolution::triesOf(const QString& s)
{
    // For "0012-3457" the keys are the text itself, "00123457", "123457", then "0012345" and
    // "12345" with the last digit cut off.
    QList<Try> tries{{Strength::exact, s}};
    const QString s1 = withoutSeparators(s);
    // A scan of dashes only has nothing left to normalise and is tried just as it stands.
    if (s1.isEmpty())
        return tries;
    tries.append({Strength::ignoringSeparators, s1});
    if (!isDigits(s1))
        return tries;
    const QString s2 = zeroless(s1);
    if (s1.size() >= 4 && !s2.isEmpty())
        tries.append({Strength::ignoringLeadingZeros, s2});
    // The stored code is the scanned one less its last digit (the index keeps only codes of the
    // lengths that lack a check digit).
    tries.append({Strength::missingCheckDigit, s1.chopped(1)});
    // Cutting a single digit leaves an empty key, which finds nothing because add() stores none.
    if (!s2.isEmpty())
        tries.append({Strength::missingCheckDigitOfZeroless, s2.chopped(1)});
    return tries;
}

// Reads m_index without a check, so ensureIndexed() must have run for the list.
std::optional<ScanResolution::Ref> ScanResolution::findCode(const QString& s) const
{
    for (const Try& t : triesOf(s))
        if (const Ref r = m_index->lookup(t.key, t.form); r.isSet())
            return r;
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
        // The index holds only the variation's position, so the variations are read again from the
        // product; a position past their end leaves the match with the product alone.
        if (ref->variation >= 0) {
            const QList<ProductVariation> variations = match.product.variations();
            if (ref->variation < variations.size())
                match.variation = variations.at(ref->variation);
        }
        return match;
    }
    // Names come after all code forms, so a code that equals another product's name wins. The
    // whole name must match, not a part of it.
    if (const Ref named = m_index->name(s); named.isSet())
        return ScanMatch{products.at(named.product)};
    return std::nullopt;
}

// The looser forms count as well: a code differing from a stored one only in leading zeros is
// taken. Names are not looked at.
bool ScanResolution::isCodeTaken(const QList<ProductModel>& products, const QString& code)
{
    const QString s = scannedForm(code);
    if (s.isEmpty() || products.isEmpty())
        return false;
    ensureIndexed(products);
    return findCode(s).has_value();
}

// Counts up from epochMs through at most the whole code space, and returns an empty text when each
// code tried is taken.
QString ScanResolution::firstFreeCode(BarcodeSymbology symbology, qint64 epochMs, const std::function<bool(const QString&)>& taken)
{
    const qint64 space = barcode_digits::codeSpace(symbology);
    for (qint64 step = 0; step < space; ++step) {
        const QString code = barcode_digits::codeAt(symbology, epochMs + step);
        if (!taken(code))
            return code;
    }
    return {};
}

QString ScanResolution::generateBarcode(const QList<ProductModel>& products, BarcodeSymbology symbology, qint64 epochMs)
{
    // Issued codes are remembered because they may not be in the list yet: two calls with the same
    // time and list still give different codes.
    const QString code = firstFreeCode(symbology, epochMs,
                                       [&](const QString& c) { return m_issued.contains(c) || isCodeTaken(products, c); });
    if (!code.isEmpty())
        m_issued.insert(code);
    return code;
}

} // namespace tv
