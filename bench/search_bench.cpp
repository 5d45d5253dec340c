// Search-as-you-type over 100,000 ledger entries and 5,000 customers, as the global search runs
// it: each keystroke of a few typed words is one search on the index (typing on narrows the last
// answer; a fresh first letter reads its fragment's list). The goal is under 16 ms per keystroke,
// one frame; the figures are printed, never checked. The index's build is timed apart: it runs
// once when the lists change, not per key.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"

#include "features/shell/services/search_index.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cstdio>

using namespace tv;

namespace {

constexpr int kEntries = 100'000;
constexpr int kCustomers = 5'000;
constexpr int kRounds = 7;

const QStringList kWords{QStringLiteral("sugar"), QStringLiteral("flour"), QStringLiteral("ghee"), QStringLiteral("rice"),
                         QStringLiteral("tea"), QStringLiteral("udhaar"), QStringLiteral("payment"), QStringLiteral("wapsi"),
                         QStringLiteral("bill"), QStringLiteral("cash"), QStringLiteral("naqad"), QStringLiteral("bank")};
const QStringList kNames{QStringLiteral("Ali Raza"), QStringLiteral("Khalid Mehmood"), QStringLiteral("Corner Store"),
                         QStringLiteral("Usman & Sons"), QStringLiteral("Sana Tariq"), QStringLiteral("Bilal Traders")};

QList<SearchEntry> entries()
{
    QList<SearchEntry> out;
    out.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        SearchEntry e;
        e.customerId = QStringLiteral("c%1").arg(i % kCustomers);
        e.amount = Money::fromPaisas(qint64(i) * 7919 % 5'000'000);
        e.subType = i % 3 ? QStringLiteral("credit_entry") : QStringLiteral("payment_received");
        if (i % 5)
            e.notes = QStringLiteral("%1 %2 kg %3").arg(kWords[i % kWords.size()], QString::number(i % 90 + 1), kWords[(i / 7) % kWords.size()]);
        e.transactionDate = QDate(2024, 1, 1).addDays(i % 365);
        out.append(e);
    }
    return out;
}

QList<SearchCustomer> customers()
{
    QList<SearchCustomer> out;
    for (int i = 0; i < kCustomers; ++i)
        out.append({QStringLiteral("c%1").arg(i), QStringLiteral("%1 %2").arg(kNames[i % kNames.size()]).arg(i),
                    QStringLiteral("03%1").arg(100000000 + i * 37)});
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    const QList<SearchEntry> list = entries();
    const QList<SearchCustomer> people = customers();
    // What a user types, one keystroke at a time, with a correction and a fresh start.
    const QStringList typed{QStringLiteral("sugar 4"), QStringLiteral("khalid"), QStringLiteral("1500"), QStringLiteral("wap")};
    bench::Rounds rounds;
    std::size_t matches = 0;
    for (int r = 0; r < kRounds; ++r) {
        SearchIndex index;
        rounds.time("build", [&] {
            index.setCustomers(&people);
            index.setEntries(&list);
        });
        std::vector<double> keys;
        for (const QString& word : typed)
            for (int n = 1; n <= word.size(); ++n)
                keys.push_back(bench::millisecondsOf([&] { matches += index.search(word.left(n)).entries.size(); }));
        rounds.record("keystroke median", bench::spreadOf(keys).median);
        rounds.record("keystroke slowest", *std::max_element(keys.begin(), keys.end()));
    }
    std::printf("global search over %d entries and %d customers (goal < 16 ms per keystroke), %zu matches seen:\n", kEntries,
                kCustomers, matches);
    std::printf("  keystroke, median of a round   %s\n  keystroke, slowest of a round  %s\n  index build (once per list change) %s\n",
                bench::describe(rounds.spread("keystroke median")).c_str(), bench::describe(rounds.spread("keystroke slowest")).c_str(),
                bench::describe(rounds.spread("build")).c_str());
    return 0;
}
