#pragma once
// Repeats what a benchmark measures so each printed figure is the median of several rounds with
// its spread beside it, never one lucky or unlucky run. Header-only, standard library only, so
// any bench can use it without linking the application.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tv::bench {

// The median and the range of one figure over its rounds.
struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
    int rounds = 0;
};

inline Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back(), int(n)};
}

// Milliseconds the call takes on the steady clock.
template <typename F>
double millisecondsOf(F&& call)
{
    const auto start = std::chrono::steady_clock::now();
    std::forward<F>(call)();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Named figures a subject records once per round ("layout", "paint", "stall").
class Rounds {
public:
    void record(const std::string& figure, double value) { m_values[figure].push_back(value); }
    // Times the call and records it under the figure; returns what it took.
    template <typename F>
    double time(const std::string& figure, F&& call)
    {
        const double ms = millisecondsOf(std::forward<F>(call));
        record(figure, ms);
        return ms;
    }
    Spread spread(const std::string& figure) const
    {
        const auto it = m_values.find(figure);
        return it == m_values.end() ? Spread{} : spreadOf(it->second);
    }

private:
    std::map<std::string, std::vector<double>> m_values;
};

// "12.3 ms (11.9 to 14.0 over 20 rounds)"
inline std::string describe(const Spread& s, const char* unit = "ms")
{
    char text[128];
    std::snprintf(text, sizeof text, "%.1f %s (%.1f to %.1f over %d rounds)", s.median, unit, s.min, s.max, s.rounds);
    return text;
}

// One figure's line: what was measured, its spread, and the goal it is held to.
inline void printGoalFigure(const char* figure, const Spread& s, const char* goal)
{
    std::printf("  %-46s %-44s goal %s\n", figure, describe(s).c_str(), goal);
}

// Runs the subject the given number of rounds; it records its own figures into the Rounds.
template <typename Subject>
Rounds runRounds(int rounds, Subject&& subject)
{
    Rounds out;
    for (int i = 0; i < rounds; ++i)
        subject(out);
    return out;
}

// Baseline and subject take turns in one process, so a machine that grows busier midway weighs
// on both alike and the difference between them stays honest.
template <typename Baseline, typename Subject>
std::pair<Rounds, Rounds> runAlternating(int rounds, Baseline&& baseline, Subject&& subject)
{
    std::pair<Rounds, Rounds> out;
    for (int i = 0; i < rounds; ++i) {
        baseline(out.first);
        subject(out.second);
    }
    return out;
}

} // namespace tv::bench
