#include "all_entries_ledger.h"

#include "core/ledger/party_link_helper.h"
#include "core/utils/local_instants.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <iterator>
#include <memory>
#include <type_traits>
#include <numeric>
#include <vector>
#include <limits>

namespace tv {

namespace {

// Between the three searched texts, so a search never matches across two of them.
constexpr char16_t kApart = AllEntriesLedger::kApart;
// A list shorter than two stretches is prepared on the calling thread alone; a longer one in
// as many stretches as it holds, up to a number that keeps every core of a desktop busy.
constexpr qsizetype kStretchEntries = 20000;
constexpr qsizetype kMostStretches = 16;

bool present(const std::optional<QString>& id)
{
    return id && !id->isEmpty();
}

} // namespace

bool AllEntriesLedger::isMoneyGot(const TransactionModel& entry)
{
    return entry.subType == TransactionSubType::paymentReceived || entry.subType == TransactionSubType::debitEntry
        || entry.type == TransactionType::income;
}

QString AllEntriesLedger::amountSearchText(Money amount)
{
    const qint64 p = amount.paisas();
    const qint64 whole = p / 100;
    const qint64 cents = p < 0 ? -(p % 100) : p % 100;
    QString text = p < 0 && whole == 0 ? QStringLiteral("-0") : QString::number(whole);
    if (cents == 0)
        return text + QStringLiteral(".0");
    if (cents % 10 == 0)
        return text + u'.' + QString::number(cents / 10);
    return text + u'.' + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
}

AllEntriesLedger::Decision AllEntriesLedger::decide(const TransactionModel& t, const std::optional<LinkedPartyInfo>& link)
{
    Decision d;
    d.hasCustomer = present(t.customerId);
    d.hasSupplier = present(t.supplierId);
    // A party's entry takes its column, and counts in what is owed, by the ledger's rule for
    // that kind of party; money without a party by whether it came in.
    if (d.hasCustomer || d.hasSupplier) {
        d.party = std::pair(d.hasCustomer ? PartyKind::customer : PartyKind::supplier, d.hasCustomer ? *t.customerId : *t.supplierId);
    } else if (link && (link->type == LinkedPartyInfo::kCustomer || link->type == LinkedPartyInfo::kSupplier)) {
        d.party = std::pair(link->type == LinkedPartyInfo::kCustomer ? PartyKind::customer : PartyKind::supplier,
                            link->id ? *link->id : QStringLiteral("name:") + link->name.trimmed().toLower());
    }
    if (d.party) {
        d.owed = owedToBusiness(d.party->first, t.signedAmount());
        d.got = ledgerColumn(d.party->first, t.subType, false) == LedgerColumn::got;
    } else {
        d.got = isMoneyGot(t);
    }
    if (link)
        d.linkKind = link->type == LinkedPartyInfo::kCustomer ? LinkKind::customer
            : link->type == LinkedPartyInfo::kSupplier        ? LinkKind::supplier
            : link->type == LinkedPartyInfo::kBank            ? LinkKind::bank
                                                              : LinkKind::other;
    return d;
}

QString AllEntriesLedger::searchTextOf(const TransactionModel& t, const std::optional<LinkedPartyInfo>& link, const Names& names)
{
    QString searchName;
    if (link)
        searchName = link->name.toLower();
    else if (present(t.customerId))
        searchName = names.customers.value(*t.customerId).toLower();
    else if (present(t.supplierId))
        searchName = names.suppliers.value(*t.supplierId).toLower();
    return searchName + kApart + t.notes.value_or(QString()).toLower() + kApart + amountSearchText(t.amount) + kApart;
}

bool AllEntriesLedger::namesBank(const QString& notes)
{
    return notes.contains(QLatin1String("bank")) || notes.contains(QLatin1String("jazzcash")) || notes.contains(QLatin1String("easypaisa"));
}

// Unlike a list made to size, the room is not filled by one thread before the threads that
// write the entries come to it: each of them takes in the fresh memory of its own part.
class AllEntriesLedger::PreparedEntries {
public:
    static_assert(std::is_trivially_copyable_v<Prepared> && std::is_trivially_destructible_v<Prepared>);
    PreparedEntries() = default;
    explicit PreparedEntries(qsizetype count) : m_data(count > 0 ? std::allocator<Prepared>().allocate(size_t(count)) : nullptr), m_size(std::max<qsizetype>(count, 0)) {}
    ~PreparedEntries()
    {
        if (m_data)
            std::allocator<Prepared>().deallocate(m_data, size_t(m_size));
    }
    PreparedEntries(const PreparedEntries&) = delete;
    PreparedEntries& operator=(const PreparedEntries&) = delete;
    PreparedEntries& operator=(PreparedEntries&& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        return *this;
    }
    // Every place is written once, by exactly one thread, before the book is shared.
    void place(qsizetype i, const Prepared& p) { std::construct_at(m_data + i, p); }
    const Prepared& operator[](qsizetype i) const { return m_data[i]; }
    const Prepared* begin() const { return m_data; }
    const Prepared* end() const { return m_data + m_size; }
    qsizetype size() const { return m_size; }

private:
    Prepared* m_data = nullptr;
    qsizetype m_size = 0;
};

struct AllEntriesLedger::Book {
    // The list as it was handed over (shared, not copied), and its entries prepared, oldest first.
    QList<TransactionModel> source;
    PreparedEntries entries;
    // The linked parties of the entries that have one.
    std::vector<std::optional<LinkedPartyInfo>> links;
    // How many parties the entries count for.
    int parties = 0;
    Names names;
};

struct AllEntriesLedger::Texts {
    // Every entry's search name, notes and amount text, lower-cased, one after the other: entry
    // i's texts start at starts[i], its three texts apart by kApart. One scan finds a search.
    QString text;
    QList<qsizetype> starts;
    // Whether the notes name a bank or a mobile wallet.
    QList<bool> bank;
};

struct AllEntriesLedger::Details {
    std::shared_ptr<const Book> book;
    std::shared_ptr<const Texts> texts;
    QList<Shown> shown;
};

namespace {

// The places of entries oldest first, equal times in the order they came. The combined list
// comes newest first, so its order is read backwards run by run instead of sorted.
std::vector<qsizetype> oldestFirst(const std::vector<qint64>& at)
{
    const qsizetype count = qsizetype(at.size());
    std::vector<qsizetype> order;
    order.reserve(at.size());
    if (std::is_sorted(at.rbegin(), at.rend())) {
        for (qsizetype end = count; end > 0;) {
            qsizetype begin = end - 1;
            while (begin > 0 && at[begin - 1] == at[end - 1])
                --begin;
            for (qsizetype i = begin; i < end; ++i)
                order.push_back(i);
            end = begin;
        }
        return order;
    }
    order.resize(at.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return at[a] < at[b]; });
    return order;
}

} // namespace

struct AllEntriesLedger::Stretch {
    qsizetype begin = 0;
    qsizetype end = 0;
    // The stretch's entries in the order they came, each party numbered in the stretch and
    // each link placed in the stretch's links.
    std::vector<Prepared> entries;
    std::vector<std::optional<LinkedPartyInfo>> links;
    // The stretch's parties in the order it numbered them: the kind (0 customer, 1 supplier)
    // and a customer's or supplier's id, or "name:" and the lower-cased name of a tag without one.
    std::vector<std::pair<int, QString>> parties;
};

void AllEntriesLedger::prepareStretch(Stretch& stretch, const QList<TransactionModel>& entries, const LinkOf& linkOf,
                                      std::vector<qint64>& times)
{
    LocalInstants instants;
    QHash<QString, int> numbers[2];
    const auto number = [&](PartyKind kind, const QString& id) {
        const int k = kind == PartyKind::customer ? 0 : 1;
        QHash<QString, int>& known = numbers[k];
        const auto it = known.constFind(id);
        if (it != known.constEnd())
            return *it;
        const int n = int(stretch.parties.size());
        known.insert(id, n);
        stretch.parties.emplace_back(k, id);
        return n;
    };
    stretch.entries.reserve(size_t(stretch.end - stretch.begin));
    for (qsizetype index = stretch.begin; index < stretch.end; ++index) {
        const TransactionModel& t = entries[index];
        Prepared p;
        p.source = int(index);
        p.amount = t.amount;
        p.at = instants.msecsOf(t.transactionDate);
        times[size_t(index)] = p.at;
        std::optional<LinkedPartyInfo> link = linkOf ? linkOf(t) : std::nullopt;
        const Decision d = decide(t, link);
        p.hasCustomer = d.hasCustomer;
        p.hasSupplier = d.hasSupplier;
        p.owed = d.owed;
        p.got = d.got;
        p.linkKind = d.linkKind;
        if (d.party)
            p.party = number(d.party->first, d.party->second);
        if (link) {
            p.link = int(stretch.links.size());
            stretch.links.push_back(std::move(link));
        }
        stretch.entries.push_back(p);
    }
}

std::shared_ptr<const AllEntriesLedger::Book> AllEntriesLedger::prepare(const QList<TransactionModel>& entries,
                                                                       const Names& names, const LinkOf& linkOf)
{
    auto book = std::make_shared<Book>();
    book->source = entries;
    book->names = names;
    const qsizetype count = entries.size();
    // Reading the linked party and the instant of every entry is most of the work: a long list
    // is read in stretches side by side, and the stretches are joined in order after.
    const qsizetype parts = std::clamp<qsizetype>(count / kStretchEntries, 1, kMostStretches);
    std::vector<Stretch> stretches(static_cast<size_t>(parts));
    for (qsizetype i = 0; i < parts; ++i) {
        stretches[size_t(i)].begin = count * i / parts;
        stretches[size_t(i)].end = count * (i + 1) / parts;
    }
    std::vector<qint64> times(static_cast<size_t>(count));
    const auto read = [&](Stretch& stretch) { prepareStretch(stretch, entries, linkOf, times); };
    if (parts == 1)
        read(stretches.front());
    else
        QtConcurrent::blockingMap(stretches, read);

    // Each party numbered once per kind across the stretches, in the order the list names them.
    QHash<QString, int> numbers[2];
    std::vector<std::vector<int>> partyOf(stretches.size());
    std::vector<int> linkBase(stretches.size());
    size_t links = 0;
    for (size_t i = 0; i < stretches.size(); ++i) {
        Stretch& stretch = stretches[i];
        partyOf[i].reserve(stretch.parties.size());
        for (const auto& [kind, id] : stretch.parties) {
            const auto known = numbers[kind].constFind(id);
            if (known != numbers[kind].constEnd()) {
                partyOf[i].push_back(*known);
            } else {
                numbers[kind].insert(id, book->parties);
                partyOf[i].push_back(book->parties++);
            }
        }
        linkBase[i] = int(links);
        links += stretch.links.size();
    }
    book->links.reserve(links);
    for (Stretch& stretch : stretches)
        std::move(stretch.links.begin(), stretch.links.end(), std::back_inserter(book->links));
    // The stretches' entries put in their places oldest first, again side by side: each piece
    // of the book takes its entries from the stretches holding them.
    const std::vector<qsizetype> order = oldestFirst(times);
    book->entries = PreparedEntries(count);
    std::vector<Stretch> pieces(stretches.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        pieces[i].begin = count * qsizetype(i) / parts;
        pieces[i].end = count * qsizetype(i + 1) / parts;
    }
    const auto place = [&](const Stretch& piece) {
        size_t at = 0;
        for (qsizetype slot = piece.begin; slot < piece.end; ++slot) {
            const qsizetype index = order[size_t(slot)];
            // The stretches are in the list's order: the one holding an entry is sought from
            // the previous entry's, which for a list in order is the same one or its neighbour.
            while (index < stretches[at].begin || index >= stretches[at].end)
                at = index < stretches[at].begin ? at - 1 : at + 1;
            Prepared p = stretches[at].entries[size_t(index - stretches[at].begin)];
            if (p.party >= 0)
                p.party = partyOf[at][size_t(p.party)];
            if (p.link >= 0)
                p.link += linkBase[at];
            book->entries.place(slot, p);
        }
    };
    if (parts == 1)
        place(pieces.front());
    else
        QtConcurrent::blockingMap(pieces, place);
    return book;
}

qsizetype AllEntriesLedger::sizeOf(const std::shared_ptr<const Book>& book)
{
    return book ? book->entries.size() : 0;
}

std::shared_ptr<const AllEntriesLedger::Texts> AllEntriesLedger::textsOf(const Book& book)
{
    auto texts = std::make_shared<Texts>();
    // Room for every text at once: the one long text is never copied while it grows.
    qsizetype length = 0;
    for (const TransactionModel& t : book.source)
        length += (t.notes ? t.notes->size() : 0) + 40;
    texts->text.reserve(length);
    texts->starts.reserve(book.entries.size());
    texts->bank.reserve(book.entries.size());
    for (const Prepared& p : book.entries) {
        const TransactionModel& t = book.source[p.source];
        texts->starts.append(texts->text.size());
        texts->text += searchTextOf(t, p.link >= 0 ? book.links[p.link] : std::optional<LinkedPartyInfo>(), book.names);
        const QString notes = t.notes.value_or(QString()).toLower();
        texts->bank.append(namesBank(notes));
    }
    return texts;
}

AllEntriesLedger::Shown AllEntriesLedger::shownOf(const Book& book, const Prepared& p)
{
    return shownOf(book.source[p.source], p.link >= 0 ? book.links[p.link] : std::optional<LinkedPartyInfo>(), p.hasCustomer, p.hasSupplier,
                   book.names);
}

AllEntriesLedger::Shown AllEntriesLedger::shownOf(const TransactionModel& t, const std::optional<LinkedPartyInfo>& link, bool hasCustomer,
                                                  bool hasSupplier, const Names& names)
{
    const QString userNote = PartyLinkHelper::cleanUserNotes(t.notes);
    Shown shown;
    const auto customer = hasCustomer ? names.customers.constFind(*t.customerId) : names.customers.constEnd();
    const auto supplier = hasSupplier ? names.suppliers.constFind(*t.supplierId) : names.suppliers.constEnd();
    if (customer != names.customers.constEnd())
        shown.partyName = *customer;
    else if (supplier != names.suppliers.constEnd())
        shown.partyName = *supplier;
    else if (link && !link->name.isEmpty())
        shown.partyName = link->name;
    else if (!userNote.isEmpty())
        shown.partyName = userNote;
    else
        shown.partyName = kCashEntry;
    shown.badge = link && link->name.trimmed().toLower() != shown.partyName.trimmed().toLower();
    if (!userNote.isEmpty() && userNote != shown.partyName)
        shown.noteLine = userNote;
    return shown;
}

std::shared_ptr<const AllEntriesLedger::Details> AllEntriesLedger::detail(const std::shared_ptr<const Book>& book)
{
    auto details = std::make_shared<Details>();
    details->book = book;
    if (!book)
        return details;
    details->texts = textsOf(*book);
    details->shown.reserve(book->entries.size());
    for (const Prepared& p : book->entries)
        details->shown.append(shownOf(*book, p));
    return details;
}

void AllEntriesLedger::setBook(std::shared_ptr<const Book> book)
{
    m_book = std::move(book);
    m_details.reset();
    m_texts.reset();
    m_shown.clear();
    apply();
}

void AllEntriesLedger::setBook(std::shared_ptr<const Book> book, const AllEntriesFilter& filter)
{
    m_filter = filter;
    setBook(std::move(book));
}

bool AllEntriesLedger::setDetails(std::shared_ptr<const Details> details)
{
    if (!details || !m_book || details->book != m_book)
        return false;
    // The texts read here while waiting are the same as these: the listed rows stay.
    m_details = std::move(details);
    m_texts.reset();
    m_shown.clear();
    return true;
}

void AllEntriesLedger::setEntries(const QList<TransactionModel>& entries, const Names& names, const LinkOf& linkOf)
{
    std::shared_ptr<const Book> book = prepare(entries, names, linkOf);
    setBook(book);
    setDetails(detail(book));
}

void AllEntriesLedger::setFilter(const AllEntriesFilter& filter)
{
    m_filter = filter;
    apply();
}

void AllEntriesLedger::setBookTotals(std::optional<Totals> totals, const AllEntriesFilter& filter)
{
    m_bookTotals = std::move(totals);
    m_totalsFilter = filter;
    placeRunning();
}

void AllEntriesLedger::placeRunning()
{
    m_olderBalance = {};
    if (m_bookTotals && !(m_totalsFilter == m_filter))
        m_bookTotals.reset();
    // The stretch is the book's newest entries: what it lacks of the book's net is older.
    if (!m_whole && m_bookTotals)
        m_olderBalance = m_bookTotals->net() - (m_totalGot - m_totalGave);
}

const TransactionModel& AllEntriesLedger::transactionAt(int index) const
{
    return m_book->source[at(index).source];
}

const AllEntriesLedger::Prepared& AllEntriesLedger::at(int index) const
{
    return m_book->entries[m_listed[m_listed.size() - 1 - index]];
}

const AllEntriesLedger::Shown& AllEntriesLedger::shown(int index) const
{
    const qsizetype entry = m_listed[m_listed.size() - 1 - index];
    if (m_details)
        return m_details->shown[entry];
    auto it = m_shown.find(entry);
    if (it == m_shown.end())
        it = m_shown.emplace(entry, shownOf(*m_book, m_book->entries[entry])).first;
    return it->second;
}

const std::optional<LinkedPartyInfo>& AllEntriesLedger::badgeAt(int index) const
{
    static const std::optional<LinkedPartyInfo> none;
    return shown(index).badge ? m_book->links[at(index).link] : none;
}

bool AllEntriesLedger::notesNameBank(qsizetype entry) const
{
    const Texts* texts = m_details ? m_details->texts.get() : m_texts.get();
    return texts->bank[entry];
}

bool AllEntriesLedger::passes(qsizetype entry, bool searched) const
{
    const Prepared& p = m_book->entries[entry];
    switch (m_filter.party) {
    case EntryPartyFilter::all:
        break;
    case EntryPartyFilter::customer:
        if (!p.hasCustomer && p.linkKind != LinkKind::customer)
            return false;
        break;
    case EntryPartyFilter::supplier:
        if (!p.hasSupplier && p.linkKind != LinkKind::supplier)
            return false;
        break;
    case EntryPartyFilter::bank:
        if (p.linkKind != LinkKind::bank && !notesNameBank(entry))
            return false;
        break;
    case EntryPartyFilter::cash:
        if (p.hasCustomer || p.hasSupplier || p.link >= 0)
            return false;
        break;
    }
    return searched;
}

void AllEntriesLedger::apply()
{
    m_listed.clear();
    m_running.clear();
    m_totalGot = {};
    m_totalGave = {};
    m_receivable = {};
    m_payable = {};
    m_olderBalance = {};
    if (!m_book)
        return;
    const PreparedEntries& entries = m_book->entries;
    const qsizetype count = entries.size();
    // The start day from its midnight; the end day up to 23:59:59 without milliseconds.
    const qint64 from = m_filter.startDate ? QDateTime(*m_filter.startDate, QTime(0, 0)).toMSecsSinceEpoch()
                                           : std::numeric_limits<qint64>::min();
    const qint64 to = m_filter.endDate ? QDateTime(*m_filter.endDate, QTime(23, 59, 59)).toMSecsSinceEpoch()
                                       : std::numeric_limits<qint64>::max();
    // Entries are oldest first, so the range is one stretch of them.
    const auto first = std::lower_bound(entries.begin(), entries.end(), from, [](const Prepared& p, qint64 v) { return p.at < v; });
    const auto last = std::upper_bound(entries.begin(), entries.end(), to, [](qint64 v, const Prepared& p) { return v < p.at; });
    const qsizetype begin = first - entries.begin();
    const qsizetype end = std::max(begin, qsizetype(last - entries.begin()));

    const QString needle = m_filter.searchText.toLower();
    const bool searching = !needle.isEmpty();
    // A search or the bank filter before the details came reads the texts now.
    if ((searching || m_filter.party == EntryPartyFilter::bank) && !m_details && !m_texts)
        m_texts = textsOf(*m_book);
    if (searching) {
        m_found.fill(false, count);
        const Texts& texts = m_details ? *m_details->texts : *m_texts;
        const QString& text = texts.text;
        const QList<qsizetype>& starts = texts.starts;
        // A search holding the separator matches nothing: no text of an entry contains it.
        qsizetype pos = needle.contains(kApart) || begin >= end ? text.size() : starts[begin];
        const qsizetype stop = end < count ? starts[end] : text.size();
        while (pos < stop) {
            const qsizetype hit = QStringView(text).indexOf(needle, pos);
            if (hit < 0 || hit >= stop)
                break;
            // The entry whose texts hold the hit; the rest of them need no second look.
            const qsizetype i = (std::upper_bound(starts.begin(), starts.end(), hit) - starts.begin()) - 1;
            m_found[i] = true;
            pos = i + 1 < count ? starts[i + 1] : text.size();
        }
    }
    Money balance;
    // What each party owes: each party nets its own entries first.
    std::vector<Money> owedByParty(size_t(m_book->parties));
    m_listed.reserve(end - begin);
    m_running.reserve(end - begin);
    for (qsizetype i = begin; i < end; ++i) {
        const Prepared& p = entries[i];
        if (!passes(i, !searching || m_found[i]))
            continue;
        if (p.party >= 0)
            owedByParty[size_t(p.party)] += p.owed;
        if (p.got) {
            balance += p.amount;
            m_totalGot += p.amount;
        } else {
            balance -= p.amount;
            m_totalGave += p.amount;
        }
        m_listed.append(int(i));
        m_running.append(balance);
    }
    // One who owes is receivable, one who is owed payable, as the party lists count them; a
    // party without listed entries adds nothing.
    for (const Money owed : owedByParty)
        (owed.isPositive() ? m_receivable : m_payable) += owed.abs();
    placeRunning();
}

AllEntriesRow AllEntriesLedger::row(int index) const
{
    const Prepared& p = at(index);
    return {m_book->source[p.source], runningBalanceAt(index), partyNameAt(index), badgeAt(index), p.got};
}

QList<AllEntriesRow> AllEntriesLedger::rows() const
{
    QList<AllEntriesRow> out;
    out.reserve(rowCount());
    for (int i = 0; i < rowCount(); ++i)
        out.append(row(i));
    return out;
}

std::optional<QDateTime> AllEntriesLedger::oldestDate() const
{
    if (m_listed.isEmpty())
        return std::nullopt;
    return m_book->source[m_book->entries[m_listed.first()].source].transactionDate;
}

EntryPeriod AllEntriesLedger::reportPeriod(bool forPrint, const QDateTime& now) const
{
    return reportPeriod(m_filter, oldestDate(), forPrint, now);
}

EntryPeriod AllEntriesLedger::reportPeriod(const AllEntriesFilter& filter, const std::optional<QDateTime>& oldest, bool forPrint,
                                           const QDateTime& now)
{
    const QDateTime monthBack = now.addDays(-30);
    EntryPeriod period;
    period.end = filter.endDate ? QDateTime(*filter.endDate, QTime(0, 0)) : now;
    if (filter.startDate)
        period.start = QDateTime(*filter.startDate, QTime(0, 0));
    else if (!forPrint && oldest)
        period.start = *oldest;
    else
        period.start = monthBack;
    return period;
}

} // namespace tv
