// Amounts in words: 1,000,000 amounts spelled in English and in Urdu, against writing the same
// amounts as digits with their paisas. The goal is each at most twice the digits' time; the
// figures are printed, never checked.
#include "bench_rounds.h"

#include "core/documents/number_to_words.h"

#include <QtCore/QString>

#include <cstdio>
#include <vector>

using namespace tv;

namespace {

constexpr int kAmounts = 1'000'000;
constexpr int kRounds = 5;

// Till-sized amounts with their paisas, a few lakhs and crores among them, as vouchers carry.
std::vector<double> amounts()
{
    std::vector<double> list;
    list.reserve(kAmounts);
    for (int i = 0; i < kAmounts; ++i) {
        const qint64 paisas = (qint64(i) * 7919 + 13) % (i % 50 == 0 ? 300'000'000'000LL : 5'000'000LL);
        list.push_back(double(paisas) / 100);
    }
    return list;
}

} // namespace

int main()
{
    const std::vector<double> list = amounts();
    qsizetype sink = 0;
    const bench::Rounds rounds = bench::runRounds(kRounds, [&](bench::Rounds& r) {
        r.time("digits", [&] {
            for (double amount : list)
                sink += QString::number(amount, 'f', 2).size();
        });
        r.time("english", [&] {
            for (double amount : list)
                sink += NumberToWords::toEnglish(amount).size();
        });
        r.time("urdu", [&] {
            for (double amount : list)
                sink += NumberToWords::toUrdu(amount).size();
        });
    });
    const double digits = rounds.spread("digits").median;
    std::printf("amount_words_bench: %d amounts (checksum %lld)\n", kAmounts, static_cast<long long>(sink));
    bench::printGoalFigure("written as digits with paisas", rounds.spread("digits"), "-");
    bench::printGoalFigure("spelled in English", rounds.spread("english"), "<= 2x digits");
    bench::printGoalFigure("spelled in Urdu", rounds.spread("urdu"), "<= 2x digits");
    std::printf("  English / digits: %.2fx (goal <= 2x); Urdu / digits: %.2fx (goal <= 2x)\n",
                rounds.spread("english").median / digits, rounds.spread("urdu").median / digits);
    return 0;
}
