#include "cashier_sales_analytics.h"

#include "core/utils/clock.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tv {

bool CashierBill::isReturn() const
{
    return returnedFromInvoiceId.has_value() || status.compare(QLatin1String("returned"), Qt::CaseInsensitive) == 0;
}

Money CashierBill::billNet() const
{
    return effectiveNetTotal.abs();
}

namespace {

constexpr int kMinutesOfDay = 24 * 60;
constexpr qint64 kSixDaysSecs = 518'400;
constexpr qint64 kDaySecs = 86'400;

// A bill of the walk with its instant worked out once (comparing local date-times converts each time).
struct Dated {
    const CashierBillRef* ref;
    qint64 ms;
    // The place of the bill's slot label (summaries only).
    int slot = -1;
    // Another bill of the list may have its number (summaries only, set by SharedNumbers).
    bool sharedNumber = false;
    // The cashier's group (summaries only).
    int group = -1;
    const CashierBill& bill() const { return **ref; }
};

bool newerFirst(const Dated& a, const Dated& b) { return a.ms > b.ms; }
bool olderFirst(const Dated& a, const Dated& b) { return a.ms < b.ms; }

QDateTime localMidnight(const QDate& day) { return QDateTime(day, QTime(0, 0), Qt::LocalTime); }

struct MsBounds {
    qint64 from = std::numeric_limits<qint64>::min();
    qint64 until = std::numeric_limits<qint64>::max();
    bool holds(qint64 ms) const { return ms >= from && ms < until; }
};

MsBounds msBounds(const CashierPeriodBounds& b)
{
    MsBounds out;
    if (b.from)
        out.from = b.from->toMSecsSinceEpoch();
    if (b.until)
        out.until = b.until->toMSecsSinceEpoch();
    return out;
}

CashierPeriodBounds rangeBounds(const CashierDateRange& range)
{
    return {localMidnight(range.first), localMidnight(range.last).addSecs(kDaySecs)};
}

// The bills within the bounds; each kept bill also goes through `step` while it is in the cache.
template <class Step>
std::vector<Dated> passing(const CashierBills& bills, const MsBounds& bounds, Step step)
{
    std::vector<Dated> out;
    out.reserve(bills.size());
    for (const CashierBillRef& ref : bills) {
        if (!ref)
            continue;
        const qint64 ms = ref->createdAt.toMSecsSinceEpoch();
        if (bounds.holds(ms)) {
            out.push_back({&ref, ms, -1});
            step(out.back());
        }
    }
    return out;
}

std::vector<Dated> passing(const CashierBills& bills, const MsBounds& bounds)
{
    return passing(bills, bounds, [](Dated&) {});
}

// What a bill's returned lines come to: a line's own total where it has one above zero, else its
// quantity at the unit price.
Money returnedLinesValue(const CashierBill& bill)
{
    Money sum;
    for (const CashierBillLine& line : bill.lines) {
        if (line.quantity >= 0)
            continue;
        const Money total = line.totalPrice.abs();
        sum += total.isPositive() ? total : line.unitPrice.times(std::abs(line.quantity));
    }
    return sum;
}

bool containsAny(const QString& text, std::initializer_list<QLatin1String> words)
{
    for (QLatin1String w : words)
        if (text.contains(w, Qt::CaseInsensitive))
            return true;
    return false;
}

bool isStatus(const QString& status, QLatin1String word) { return status.compare(word, Qt::CaseInsensitive) == 0; }

// A text's identity while the bills are alive: the book holds one copy of each repeated text, so
// most look-ups are a pointer's hash; equal texts of other copies still meet through their value.
using TextKey = std::pair<const QChar*, qsizetype>;
TextKey keyOf(const QString& text) { return {text.constData(), text.size()}; }

bool needsTrim(const QString& text) { return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace()); }

// Which bills' numbers another bill of the list may have too: each sale's number hashed once
// while its bill is in the cache, the hashes sorted by radix (a few milliseconds for years of
// bills), and the bills of a repeated hash marked. A hash collision only sends a number down the
// exact path. Return bills list no products, so their numbers are left out.
class SharedNumbers {
public:
    explicit SharedNumbers(size_t bills) { m_keys.reserve(bills); }
    void note(const Dated& d, size_t place)
    {
        const CashierBill& bill = d.bill();
        if (!bill.isReturn() && !bill.lines.empty())
            m_keys.push_back(std::uint64_t(std::uint32_t(qHash(bill.invoiceNumber))) << 32 | std::uint32_t(place));
    }
    // Once every bill is noted.
    void mark(std::vector<Dated>& bills)
    {
        std::vector<std::uint64_t> spare(m_keys.size());
        for (int shift = 32; shift < 64; shift += 8) {
            std::array<size_t, 257> start{};
            for (const std::uint64_t k : m_keys)
                ++start[((k >> shift) & 0xFF) + 1];
            for (size_t b = 1; b < start.size(); ++b)
                start[b] += start[b - 1];
            for (const std::uint64_t k : m_keys)
                spare[start[(k >> shift) & 0xFF]++] = k;
            m_keys.swap(spare);
        }
        for (size_t i = 1; i < m_keys.size(); ++i)
            if ((m_keys[i] >> 32) == (m_keys[i - 1] >> 32))
                bills[std::uint32_t(m_keys[i])].sharedNumber = bills[std::uint32_t(m_keys[i - 1])].sharedNumber = true;
    }

private:
    // The number's hash above the bill's place.
    std::vector<std::uint64_t> m_keys;
};

enum class Bucket { credit, partial, bank, cash };

// The bucket a method and status book a sale to. Bills repeat a handful of pairs: each is
// worked out once per computation.
class Buckets {
public:
    Bucket of(const CashierBill& bill)
    {
        // The book holds one copy of each method and status: most bills cost a pointer's hash.
        const std::pair<TextKey, TextKey> key{keyOf(bill.paymentMethod), keyOf(bill.status)};
        auto it = m_known.constFind(key);
        if (it == m_known.constEnd())
            it = m_known.insert(key, classify(bill.paymentMethod, bill.status));
        return *it;
    }

private:
    static Bucket classify(const QString& method, const QString& status)
    {
        if (containsAny(method, {QLatin1String("credit")}) || isStatus(status, QLatin1String("unpaid")))
            return Bucket::credit;
        if (containsAny(method, {QLatin1String("partial")}) || isStatus(status, QLatin1String("partial")))
            return Bucket::partial;
        if (containsAny(method, {QLatin1String("bank"), QLatin1String("card"), QLatin1String("online"), QLatin1String("jazz"),
                                 QLatin1String("easy")}))
            return Bucket::bank;
        return Bucket::cash;
    }
    QHash<std::pair<TextKey, TextKey>, Bucket> m_known;
};

void bookPayment(const CashierBill& bill, Bucket bucket, Money net, CashierSalesSummary& s)
{
    switch (bucket) {
    case Bucket::credit:
        s.creditSales += net;
        break;
    case Bucket::partial: {
        const Money paid = std::clamp(bill.paidAmount, Money{}, net);
        s.cashSales += paid;
        s.creditSales += net - paid;
        break;
    }
    case Bucket::bank:
        s.bankSales += net;
        break;
    case Bucket::cash:
        s.cashSales += net;
        break;
    }
}

struct ProductAgg {
    QString productName;
    double quantity = 0;
    Money amount;
    // Its sold lines and the distinct bills they came from, counted in the walk so the lists are
    // filled once at their size.
    qsizetype lines = 0;
    qsizetype bills = 0;
    // The sale (place in the group's bills) that last counted its bill.
    int lastSale = -1;
};

// A bill of the group that sold lines: its local time (worked out once) and whether its number
// may be another bill's too.
struct SaleBill {
    const CashierBill* bill;
    QDateTime soldAt;
    bool sharedNumber;
    // Where the number's text is kept (its count is raised by each copy): fetched ahead.
    const void* numberData;
};

// One sold line: its product's and its bill's places.
struct SoldLine {
    int product;
    int sale;
};

class SummaryAcc {
public:
    SummaryAcc(QString name, const QStringList& labels, Buckets& buckets)
        : m_labels(labels), m_buckets(buckets)
    {
        m_s.cashierName = std::move(name);
    }

    void add(const Dated& d)
    {
        const CashierBill& bill = d.bill();
        m_s.invoices.push_back(*d.ref);
        CashierSlotBreakdown& slot = slotOf(d.slot);
        const Money net = bill.billNet();
        if (bill.isReturn()) {
            ++m_s.returnCount;
            m_s.returnsTotal += net;
            slot.netSales -= net;
            return;
        }
        Money returned;
        int sale = -1;
        for (const CashierBillLine& line : bill.lines) {
            if (line.quantity < 0) {
                const Money total = line.totalPrice.abs();
                returned += total.isPositive() ? total : line.unitPrice.times(std::abs(line.quantity));
                continue;
            }
            if (line.quantity == 0)
                continue;
            const int product = productOf(line.productName);
            ProductAgg& p = m_products[size_t(product)];
            p.quantity += line.quantity;
            p.amount += line.unitPrice.times(line.quantity);
            if (sale < 0) {
                sale = int(m_sales.size());
                m_sales.push_back({&bill, bill.createdAt.toLocalTime(), d.sharedNumber, bill.invoiceNumber.constData()});
            }
            ++p.lines;
            if (p.lastSale != sale) {
                p.lastSale = sale;
                ++p.bills;
            }
            m_sold.push_back({product, sale});
        }
        ++slot.billCount;
        slot.netSales += net;
        ++m_s.billCount;
        m_s.grossSales += net + returned;
        if (returned.isPositive()) {
            ++m_s.returnCount;
            m_s.returnsTotal += returned;
        }
        bookPayment(bill, m_buckets.of(bill), net, m_s);
    }

    CashierSalesSummary finish()
    {
        m_s.netSales = m_s.grossSales - m_s.returnsTotal;
        // Highest amount first; the sold lines keep the products' places of the walk.
        std::vector<int> byAmount(m_products.size());
        for (size_t i = 0; i < byAmount.size(); ++i)
            byAmount[i] = int(i);
        std::stable_sort(byAmount.begin(), byAmount.end(), [this](int a, int b) { return m_products[size_t(a)].amount > m_products[size_t(b)].amount; });
        m_s.products.reserve(qsizetype(m_products.size()));
        // The lists are filled at their size, one group at a time (its lists stay in the cache).
        std::vector<int> placeOf(m_products.size());
        for (const int i : byAmount) {
            ProductAgg& p = m_products[size_t(i)];
            placeOf[size_t(i)] = int(m_s.products.size());
            CashierProductSale& sale = m_s.products.emplace_back();
            sale.productName = std::move(p.productName);
            sale.quantity = p.quantity;
            sale.amount = p.amount;
            sale.soldAt.reserve(p.lines);
            sale.billNumbers.reserve(p.bills);
            p.lastSale = -1;
        }
        // Bills came newest first, so each product's sale times come newest first. Bill numbers
        // are distinct in a product's list; a set is kept only for numbers two bills may share.
        QHash<int, QSet<QString>> sharedSeen;
        // Each bill's number lies apart from the others: the copies of a few bills ahead are
        // fetched while these are taken, or each copy would wait for memory.
        constexpr size_t kAhead = 24;
        for (size_t j = 0; j < m_sold.size(); ++j) {
            if (j + kAhead < m_sold.size())
                __builtin_prefetch(m_sales[size_t(m_sold[j + kAhead].sale)].numberData, 1);
            const SoldLine& line = m_sold[j];
            ProductAgg& p = m_products[size_t(line.product)];
            CashierProductSale& sale = m_s.products[placeOf[size_t(line.product)]];
            const SaleBill& bill = m_sales[size_t(line.sale)];
            sale.soldAt.append(bill.soldAt);
            if (p.lastSale == line.sale)
                continue;
            p.lastSale = line.sale;
            if (!bill.sharedNumber) {
                sale.billNumbers.append(bill.bill->invoiceNumber);
                continue;
            }
            QSet<QString>& seen = sharedSeen[line.product];
            if (!seen.contains(bill.bill->invoiceNumber)) {
                seen.insert(bill.bill->invoiceNumber);
                sale.billNumbers.append(bill.bill->invoiceNumber);
            }
        }
        std::stable_sort(m_slots.begin(), m_slots.end(),
                         [](const CashierSlotBreakdown& a, const CashierSlotBreakdown& b) { return a.netSales > b.netSales; });
        m_s.timeSlots = std::move(m_slots);
        return std::move(m_s);
    }

private:
    CashierSlotBreakdown& slotOf(int label)
    {
        if (size_t(label) >= m_slotOfLabel.size())
            m_slotOfLabel.resize(size_t(label) + 1, -1);
        int& at = m_slotOfLabel[size_t(label)];
        if (at < 0) {
            at = int(m_slots.size());
            m_slots.append({m_labels[label], 0, {}});
        }
        return m_slots[at];
    }
    int productOf(const QString& lineName)
    {
        const TextKey text = keyOf(lineName);
        auto known = m_productOfText.constFind(text);
        if (known == m_productOfText.constEnd()) {
            const QString trimmed = needsTrim(lineName) ? lineName.trimmed() : lineName;
            const QString key = trimmed.isEmpty() ? QStringLiteral("Item") : trimmed;
            auto at = m_productAt.constFind(key);
            if (at == m_productAt.constEnd()) {
                at = m_productAt.insert(key, int(m_products.size()));
                m_products.push_back({key});
            }
            known = m_productOfText.insert(text, *at);
        }
        return *known;
    }

    const QStringList& m_labels;
    Buckets& m_buckets;
    CashierSalesSummary m_s;
    std::vector<ProductAgg> m_products;
    std::vector<SaleBill> m_sales;
    std::vector<SoldLine> m_sold;
    QHash<QString, int> m_productAt;
    QHash<TextKey, int> m_productOfText;
    QList<CashierSlotBreakdown> m_slots;
    // Label place → the slot's place in m_slots (-1: not met yet).
    std::vector<int> m_slotOfLabel;
};

ShiftWindowMetrics summarizeWindow(const QString& label, const std::vector<Dated>& bills)
{
    ShiftWindowMetrics m;
    m.label = label;
    Money gross;
    for (const Dated& d : bills) {
        const CashierBill& bill = d.bill();
        if (bill.isReturn()) {
            ++m.returnCount;
            m.returnsTotal += bill.billNet();
            continue;
        }
        for (const CashierBillLine& line : bill.lines)
            if (line.quantity >= 0)
                m.unitsSold += line.quantity;
        const Money returned = returnedLinesValue(bill);
        ++m.billCount;
        gross += bill.billNet() + returned;
        if (returned.isPositive()) {
            ++m.returnCount;
            m.returnsTotal += returned;
        }
    }
    m.netSales = gross - m.returnsTotal;
    m.avgBill = m.billCount ? m.netSales.dividedBy(m.billCount) : Money{};
    return m;
}

QString lowerNormalised(const std::optional<QString>& name) { return normalizeReportCashierName(name).toLower(); }

} // namespace

struct CashierSlotResolver::Cache {
    struct Entry {
        QString nameKey;
        QString display;
        const CashierAllocationModel* model;
    };
    // Per minute of the day: the entry's index, -1 for none, -2 not yet worked out.
    using Minutes = std::array<int, kMinutesOfDay>;

    struct Named {
        // Trimmed and lower-cased; empty for a bill without a name.
        QString key;
        std::shared_ptr<Minutes> minutes;
    };

    QList<CashierAllocationModel> roster;
    std::vector<Entry> entries;
    Minutes anyone;
    QHash<QString, std::shared_ptr<Minutes>> byName;
    // The raw names met (bills repeat a few): trimming and lower-casing each bill's would
    // allocate twice per bill.
    QHash<QString, Named> byRawName;

    static Minutes unknown()
    {
        Minutes m;
        m.fill(-2);
        return m;
    }

    const Named& named(const QString& raw)
    {
        auto it = byRawName.constFind(raw);
        if (it != byRawName.constEnd())
            return *it;
        Named n{raw.trimmed().toLower(), nullptr};
        if (!n.key.isEmpty()) {
            std::shared_ptr<Minutes>& minutes = byName[n.key];
            // Names that differ only in blanks or case share one table.
            if (!minutes)
                minutes = std::make_shared<Minutes>(unknown());
            n.minutes = minutes;
        }
        return *byRawName.insert(raw, std::move(n));
    }
};

CashierSlotResolver::CashierSlotResolver(const QList<CashierAllocationModel>& allocations) : m_cache(std::make_unique<Cache>())
{
    m_cache->roster = allocations;
    m_cache->anyone = Cache::unknown();
    // The label text is the same for every bill an entry takes; worked out once.
    m_cache->entries.reserve(size_t(m_cache->roster.size()));
    for (const CashierAllocationModel& a : std::as_const(m_cache->roster))
        m_cache->entries.push_back({a.cashierName.trimmed().toLower(), a.slotDisplay(), &a});
}

CashierSlotResolver::~CashierSlotResolver() = default;

QString CashierSlotResolver::labelOf(const CashierBill& bill)
{
    if (bill.cashierSlot) {
        const QString slot = bill.cashierSlot->trimmed();
        if (!slot.isEmpty())
            return slot;
    }
    Cache& c = *m_cache;
    if (c.entries.empty())
        return kUnscheduledSlot;
    const QTime clock = bill.createdAt.toLocalTime().time();
    const int minute = std::clamp(clock.hour() * 60 + clock.minute(), 0, kMinutesOfDay - 1);
    // matchesDateTime looks only at the local hour and minute, so its answer holds for the minute.
    const auto firstMatch = [&](Cache::Minutes& minutes, const QString* nameKey) -> int {
        int& known = minutes[size_t(minute)];
        if (known == -2) {
            known = -1;
            const QDateTime local = bill.createdAt.toLocalTime();
            for (size_t i = 0; i < c.entries.size(); ++i)
                if ((!nameKey || c.entries[i].nameKey == *nameKey) && c.entries[i].model->matchesDateTime(local)) {
                    known = int(i);
                    break;
                }
        }
        return known;
    };
    if (bill.cashierName) {
        const Cache::Named& named = c.named(*bill.cashierName);
        if (named.minutes)
            if (const int i = firstMatch(*named.minutes, &named.key); i >= 0)
                return c.entries[size_t(i)].display;
    }
    if (const int i = firstMatch(c.anyone, nullptr); i >= 0)
        return c.entries[size_t(i)].display;
    return kUnscheduledSlot;
}

QString resolveInvoiceSlotLabel(const CashierBill& bill, const QList<CashierAllocationModel>& allocations)
{
    CashierSlotResolver resolver(allocations);
    return resolver.labelOf(bill);
}

namespace {

// The slot labels of the bills of one computation as places in one list of texts. The texts a
// bill's label comes from (its own slot text, a roster entry's label) are few and shared, so
// most bills cost a pointer's hash; the bills stay alive while the table is used.
class LabelTable {
public:
    explicit LabelTable(const QList<CashierAllocationModel>& roster) : m_resolver(roster) {}

    int placeOf(const CashierBill& bill)
    {
        if (bill.cashierSlot) {
            const TextKey key = keyOf(*bill.cashierSlot);
            auto it = m_ofSlotText.constFind(key);
            if (it == m_ofSlotText.constEnd()) {
                const QString own = bill.cashierSlot->trimmed();
                it = m_ofSlotText.insert(key, own.isEmpty() ? -1 : place(own));
            }
            if (*it >= 0)
                return *it;
        }
        // The resolver answers with its entries' own texts (or the unscheduled one).
        const QString label = m_resolver.labelOf(bill);
        const TextKey key = keyOf(label);
        auto it = m_ofLabel.constFind(key);
        if (it == m_ofLabel.constEnd())
            it = m_ofLabel.insert(key, place(label));
        return *it;
    }
    const QStringList& texts() const { return m_texts; }
    QStringList takeTexts() { return std::move(m_texts); }

private:
    int place(const QString& text)
    {
        auto it = m_at.constFind(text);
        if (it == m_at.constEnd()) {
            it = m_at.insert(text, int(m_texts.size()));
            m_texts.append(text);
        }
        return *it;
    }

    CashierSlotResolver m_resolver;
    QHash<TextKey, int> m_ofSlotText;
    QHash<TextKey, int> m_ofLabel;
    QHash<QString, int> m_at;
    QStringList m_texts;
};

// The summaries of the bills kept, each with its slot label's place set.
QList<CashierSalesSummary> summarise(std::vector<Dated> kept, const QStringList& labels, const std::optional<QString>& slotFilter)
{
    const QString wantedSlot = slotFilter ? slotFilter->trimmed() : QString();
    if (!wantedSlot.isEmpty()) {
        const int wanted = int(labels.indexOf(wantedSlot));
        std::erase_if(kept, [wanted](const Dated& d) { return d.slot != wanted; });
    }
    // Groups in order of first appearance in the input; the raw name is looked up first, as most
    // bills repeat it.
    // The bill numbers are hashed in the same walk, while each bill is in the cache.
    SharedNumbers sharedNumbers(kept.size());
    std::vector<QString> names;
    QHash<TextKey, int> groupOfRaw;
    QHash<QString, int> groupOfName;
    for (size_t i = 0; i < kept.size(); ++i) {
        Dated& d = kept[i];
        sharedNumbers.note(d, i);
        const std::optional<QString>& raw = d.bill().cashierName;
        const TextKey key = raw ? keyOf(*raw) : TextKey{nullptr, -1};
        auto at = groupOfRaw.constFind(key);
        if (at == groupOfRaw.constEnd()) {
            const QString name = normalizeReportCashierName(raw);
            auto named = groupOfName.constFind(name);
            if (named == groupOfName.constEnd()) {
                named = groupOfName.insert(name, int(names.size()));
                names.push_back(name);
            }
            at = groupOfRaw.insert(key, *named);
        }
        d.group = *at;
    }
    sharedNumbers.mark(kept);
    // One walk of all bills newest first, each to its cashier: each cashier meets its bills newest
    // first, and the bills are read in the order they lie in memory.
    std::vector<size_t> order(kept.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The book reads its bills newest first: then there is nothing to sort.
    const auto newer = [&kept](size_t a, size_t b) { return kept[a].ms > kept[b].ms; };
    if (!std::is_sorted(order.begin(), order.end(), newer))
        std::stable_sort(order.begin(), order.end(), newer);
    Buckets buckets;
    std::vector<SummaryAcc> accs;
    accs.reserve(names.size());
    for (const QString& name : names)
        accs.emplace_back(name, labels, buckets);
    for (size_t i : order)
        accs[size_t(kept[i].group)].add(kept[i]);
    QList<CashierSalesSummary> out;
    out.reserve(qsizetype(accs.size()));
    for (SummaryAcc& acc : accs)
        out.append(acc.finish());
    std::stable_sort(out.begin(), out.end(), [](const CashierSalesSummary& a, const CashierSalesSummary& b) { return a.netSales > b.netSales; });
    return out;
}

} // namespace

CashierSlotLabels resolveCashierSlotLabels(const CashierBills& bills, const QList<CashierAllocationModel>& allocations)
{
    LabelTable table(allocations);
    CashierSlotLabels out;
    out.of.reserve(bills.size());
    for (const CashierBillRef& bill : bills)
        out.of.push_back(bill ? table.placeOf(*bill) : -1);
    out.texts = table.takeTexts();
    return out;
}

CashierPeriodBounds cashierPeriodBounds(const QString& rangeKey, std::optional<CashierDateRange> customRange, const QDateTime& now)
{
    if (customRange)
        return rangeBounds(*customRange);
    const QDateTime todayStart = localMidnight(now.toLocalTime().date());
    if (rangeKey == QLatin1String("today"))
        return {todayStart, std::nullopt};
    if (rangeKey == QLatin1String("7d"))
        return {todayStart.addSecs(-kSixDaysSecs), std::nullopt};
    return {};
}

QList<CashierSalesSummary> computeCashierSalesSummaries(const CashierBills& invoices, const QList<CashierAllocationModel>& allocations,
                                                        const QString& rangeKey, std::optional<CashierDateRange> customRange,
                                                        std::optional<QString> slotFilter)
{
    return computeCashierSalesSummaries(invoices, allocations, rangeKey, customRange, std::move(slotFilter), Clock::instance().now());
}

QList<CashierSalesSummary> computeCashierSalesSummaries(const CashierBills& invoices, const QList<CashierAllocationModel>& allocations,
                                                        const QString& rangeKey, std::optional<CashierDateRange> customRange,
                                                        std::optional<QString> slotFilter, const QDateTime& now)
{
    // Only the period's bills are resolved, each once.
    LabelTable table(allocations);
    std::vector<Dated> kept = passing(invoices, msBounds(cashierPeriodBounds(rangeKey, customRange, now)),
                                      [&table](Dated& d) { d.slot = table.placeOf(d.bill()); });
    return summarise(std::move(kept), table.texts(), slotFilter);
}

QList<CashierSalesSummary> computeCashierSalesSummaries(const CashierBills& invoices, const CashierSlotLabels& labels,
                                                        const QString& rangeKey, std::optional<CashierDateRange> customRange,
                                                        std::optional<QString> slotFilter, const QDateTime& now)
{
    std::vector<Dated> kept = passing(invoices, msBounds(cashierPeriodBounds(rangeKey, customRange, now)));
    QStringList texts = labels.texts;
    int unscheduled = -1;
    for (Dated& d : kept) {
        const size_t i = size_t(d.ref - invoices.data());
        d.slot = i < labels.of.size() ? labels.of[i] : -1;
        // Labels of another list than these bills: a bill without one counts as unscheduled.
        if (d.slot < 0 || d.slot >= texts.size()) {
            if (unscheduled < 0) {
                unscheduled = int(texts.indexOf(kUnscheduledSlot));
                if (unscheduled < 0) {
                    unscheduled = int(texts.size());
                    texts.append(kUnscheduledSlot);
                }
            }
            d.slot = unscheduled;
        }
    }
    return summarise(std::move(kept), texts, slotFilter);
}

QList<WholeTrackingDateGroup> buildWholeTrackingDateGroups(const CashierBills& invoices, std::optional<CashierDateRange> range,
                                                           std::optional<QString> cashierFilter, const QString& searchQuery)
{
    std::vector<Dated> kept = passing(invoices, range ? msBounds(rangeBounds(*range)) : MsBounds{});
    const bool byCashier = cashierFilter && !cashierFilter->trimmed().isEmpty();
    const QString wantedCashier = byCashier ? lowerNormalised(cashierFilter) : QString();
    const QString query = searchQuery.trimmed().toLower();
    // A cashier's lower-cased normalised name once per raw name met.
    QHash<QString, QString> lowered;
    const auto cashierKey = [&lowered](const CashierBill& bill) -> const QString& {
        const QString raw = bill.cashierName.value_or(QString());
        auto it = lowered.constFind(raw);
        if (it == lowered.constEnd())
            it = lowered.insert(raw, lowerNormalised(bill.cashierName));
        return *it;
    };
    std::erase_if(kept, [&](const Dated& d) {
        const CashierBill& bill = d.bill();
        if (byCashier && cashierKey(bill) != wantedCashier)
            return true;
        if (query.isEmpty())
            return false;
        if (bill.invoiceNumber.contains(query, Qt::CaseInsensitive) || cashierKey(bill).contains(query) ||
            bill.partyName.value_or(QString()).contains(query, Qt::CaseInsensitive))
            return false;
        for (const CashierBillLine& line : bill.lines)
            if (line.productName.contains(query, Qt::CaseInsensitive))
                return false;
        return true;
    });
    std::stable_sort(kept.begin(), kept.end(), newerFirst);
    QList<WholeTrackingDateGroup> days;
    const QLocale c = QLocale::c();
    QHash<QString, QString> names;
    for (const Dated& d : kept) {
        const CashierBill& bill = d.bill();
        const QDate day = bill.createdAt.toLocalTime().date();
        // Newest first, so a day's bills are met together.
        if (days.isEmpty() || days.last().day != day) {
            WholeTrackingDateGroup g;
            g.day = day;
            g.dateLabel = c.toString(day, QStringLiteral("dd MMM yyyy (ddd)"));
            days.append(std::move(g));
        }
        WholeTrackingDateGroup& g = days.last();
        g.invoices.push_back(*d.ref);
        Money returned;
        bool hasReturn = false;
        for (const CashierBillLine& line : bill.lines)
            if (line.quantity < 0) {
                hasReturn = true;
                returned += line.unitPrice.times(std::abs(line.quantity));
            }
        Money signedNet = bill.effectiveNetTotal;
        if (bill.isReturn()) {
            hasReturn = true;
            returned = bill.billNet();
            signedNet = -bill.billNet();
        }
        const QString raw = bill.cashierName.value_or(QString());
        auto named = names.constFind(raw);
        if (named == names.constEnd())
            named = names.insert(raw, normalizeReportCashierName(bill.cashierName));
        auto cashier = std::find_if(g.cashiers.begin(), g.cashiers.end(), [&](const auto& e) { return e.first == *named; });
        if (cashier == g.cashiers.end()) {
            g.cashiers.append({*named, CashierDayBreakdown{}});
            cashier = g.cashiers.end() - 1;
        }
        ++g.billCount;
        g.netSales += signedNet;
        ++cashier->second.billCount;
        cashier->second.netSales += signedNet;
        if (hasReturn) {
            ++g.returnCount;
            g.returnsTotal += returned;
            ++cashier->second.returnCount;
            cashier->second.returnsTotal += returned;
        }
    }
    return days;
}

CashierBeforeAfterComparison computeCashierBeforeAfterComparison(const CashierBills& invoices, const QString& cashierName,
                                                                 std::optional<CashierDateRange> range, const QString& rangeKey)
{
    return computeCashierBeforeAfterComparison(invoices, cashierName, range, rangeKey, Clock::instance().now());
}

CashierBeforeAfterComparison computeCashierBeforeAfterComparison(const CashierBills& invoices, const QString& cashierName,
                                                                 std::optional<CashierDateRange> range, const QString& rangeKey,
                                                                 const QDateTime& now)
{
    std::vector<Dated> store = passing(invoices, msBounds(cashierPeriodBounds(rangeKey, range, now)));
    std::stable_sort(store.begin(), store.end(), olderFirst);
    CashierBeforeAfterComparison out;
    out.cashierName = normalizeReportCashierName(cashierName);
    const QString wanted = out.cashierName.toLower();
    QHash<QString, bool> isCashier;
    std::vector<Dated> mine;
    std::vector<bool> mineFlags(store.size());
    for (size_t i = 0; i < store.size(); ++i) {
        const QString raw = store[i].bill().cashierName.value_or(QString());
        auto it = isCashier.constFind(raw);
        if (it == isCashier.constEnd())
            it = isCashier.insert(raw, lowerNormalised(store[i].bill().cashierName) == wanted);
        mineFlags[i] = *it;
        if (*it)
            mine.push_back(store[i]);
    }
    out.storeTotal = summarizeWindow(QStringLiteral("Store Total"), store);
    if (mine.empty()) {
        out.before = summarizeWindow(QStringLiteral("Before Shift"), store);
        out.cashierWork = summarizeWindow(QStringLiteral("Cashier Work"), {});
        out.after = summarizeWindow(QStringLiteral("After Shift"), {});
        out.deltaNetSales = -out.storeTotal.netSales;
        out.deltaAvgBill = -out.storeTotal.avgBill;
        return out;
    }
    const qint64 startMs = mine.front().ms;
    const qint64 endMs = mine.back().ms;
    out.windowStart = mine.front().bill().createdAt.toLocalTime();
    out.windowEnd = mine.back().bill().createdAt.toLocalTime();
    std::vector<Dated> before, after;
    for (size_t i = 0; i < store.size(); ++i) {
        if (mineFlags[i])
            continue;
        if (store[i].ms < startMs)
            before.push_back(store[i]);
        else if (store[i].ms > endMs)
            after.push_back(store[i]);
    }
    out.before = summarizeWindow(QStringLiteral("Before Shift"), before);
    out.cashierWork = summarizeWindow(QStringLiteral("Cashier Work"), mine);
    out.after = summarizeWindow(QStringLiteral("After Shift"), after);
    out.deltaNetSales = out.cashierWork.netSales - out.before.netSales;
    out.deltaAvgBill = out.cashierWork.avgBill - out.before.avgBill;
    return out;
}

QString formatCashierQuantity(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double whole = std::round(value);
    // Sums of fractional quantities land a hair off a whole number (0.1 taken thirty times).
    if (std::abs(value - whole) < 1e-9)
        return QString::number(whole == 0 ? 0.0 : whole, 'f', 0);
    return QString::number(value, 'f', 2);
}

} // namespace tv
