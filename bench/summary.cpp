#include "summary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace bench {

namespace {

using Run = benchmark::BenchmarkReporter::Run;

// Keeps, beside the usual console output, every measurement by benchmark name: the median
// that repetitions give, or the single runs when there are no repetitions.
class MedianKeeper : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration)
                singles[run.run_name.function_name].push_back(run);
            else if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run;
        }
    }

    // The median run of a benchmark, or none when it did not run.
    const Run* median(const std::string& name, const std::string& counter)
    {
        if (const auto found = medians.find(name); found != medians.end())
            return &found->second;
        auto& runs = singles[name];
        if (runs.empty())
            return nullptr;
        std::sort(runs.begin(), runs.end(), [&](const Run& a, const Run& b) { return value(a, counter) < value(b, counter); });
        return &runs[runs.size() / 2];
    }

    // Whole processes are timed by the clock; work inside this process by its processor
    // time, which the other jobs on a shared machine disturb less.
    static double value(const Run& run, const std::string& counter)
    {
        if (!counter.empty())
            return run.counters.at(counter).value;
        const double time = run.run_name.time_type.empty() ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
        return time / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

private:
    std::map<std::string, std::vector<Run>> singles;
    std::map<std::string, Run> medians;
};

std::string shown(double value, const std::string& counter)
{
    char text[64];
    if (!counter.empty())
        std::snprintf(text, sizeof text, "%.0f %s", value, counter.c_str());
    else if (value >= 0.01)
        std::snprintf(text, sizeof text, "%.2f ms", value * 1e3);
    else
        std::snprintf(text, sizeof text, "%.1f us", value * 1e6);
    return text;
}

// Prints one ratio; false when it misses its goal.
bool print_ratio(MedianKeeper& keeper, const Ratio& ratio)
{
    const bool absolute = ratio.denominator.empty();
    const Run* top = keeper.median(ratio.numerator, ratio.counter);
    const Run* bottom = absolute ? nullptr : keeper.median(ratio.denominator, ratio.counter);
    if (!top || (!absolute && !bottom))
        return true;
    const double a = MedianKeeper::value(*top, ratio.counter);
    const double quotient = absolute ? a : a / MedianKeeper::value(*bottom, ratio.counter);
    if (absolute)
        std::printf("  %-34s %s", ratio.label.c_str(), shown(a, ratio.counter).c_str());
    else
        std::printf("  %-34s %7.3f   (%s / %s)", ratio.label.c_str(), quotient, shown(a, ratio.counter).c_str(),
                    shown(MedianKeeper::value(*bottom, ratio.counter), ratio.counter).c_str());
    const bool met = ratio.goal == 0 || quotient <= ratio.goal;
    if (ratio.goal > 0) {
        char goal[64];
        std::snprintf(goal, sizeof goal, "%.2f", ratio.goal);
        std::printf("   goal <= %s: %s", absolute ? shown(ratio.goal, ratio.counter).c_str() : goal, met ? "met" : "MISSED");
    }
    std::printf("\n");
    return met;
}

} // namespace

int run_and_print(int argc, char** argv, const std::vector<Ratio>& ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    MedianKeeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    benchmark::Shutdown();

    std::printf("\nRatios of the medians (processor time in this process, clock time for whole processes):\n");
    int missed = 0;
    for (const Ratio& ratio : ratios)
        missed += print_ratio(keeper, ratio) ? 0 : 1;
    std::printf(missed ? "Goals missed: %d.\n" : "No goal missed.\n", missed);
    return 0;
}

} // namespace bench
