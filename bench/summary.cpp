#include "summary.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace bench {

namespace {

using Run = benchmark::BenchmarkReporter::Run;

// Whether the run gave no time to keep. Google Benchmark 1.8 replaced Run::error_occurred
// (Debian 12 has 1.7) by Run::skipped, which tells an error or a skip.
template <typename Result>
bool without_result(const Result& run)
{
    if constexpr (requires(const Result& result) { result.skipped; })
        return static_cast<bool>(run.skipped);
    else
        return run.error_occurred;
}

// Keeps, beside the usual console output, the median of each benchmark's repetitions, or its
// single run without repetitions: processor time, which the other jobs on a shared machine
// disturb less than the clock.
class MedianKeeper : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (without_result(run))
                continue;
            if (run.aggregate_name == "median" || (run.run_type == Run::RT_Iteration && !medians.count(name(run))))
                medians[name(run)] = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }

    const double* median(const std::string& benchmark) const
    {
        const auto found = medians.find(benchmark);
        return found == medians.end() ? nullptr : &found->second;
    }

private:
    static std::string name(const Run& run) { return run.run_name.function_name; }

    std::map<std::string, double> medians;
};

std::string seconds(double value)
{
    char text[32];
    if (value >= 0.01)
        std::snprintf(text, sizeof text, "%.2f ms", value * 1e3);
    else
        std::snprintf(text, sizeof text, "%.1f us", value * 1e6);
    return text;
}

std::string number(const char* format, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

bool judge(const MedianKeeper& keeper, const Limit& limit)
{
    const double* top = keeper.median(limit.numerator);
    const double* bottom = limit.denominator.empty() ? nullptr : keeper.median(limit.denominator);
    if (!top || (!limit.denominator.empty() && !bottom)) {
        print_verdict(false, limit.label, "did not run", "");
        return false;
    }
    if (!bottom) {
        print_verdict(*top <= limit.most, limit.label, seconds(*top), seconds(limit.most));
        return *top <= limit.most;
    }
    const double quotient = *top / *bottom;
    print_verdict(quotient <= limit.most, limit.label,
                  number("%.3f", quotient) + " (" + seconds(*top) + " / " + seconds(*bottom) + ")",
                  number("%.2f", limit.most));
    return quotient <= limit.most;
}

} // namespace

void print_verdict(bool pass, const std::string& label, const std::string& figure, const std::string& limit)
{
    std::printf("%s  %s: %s, limit %s\n", pass ? "PASS" : "FAIL", label.c_str(), figure.c_str(), limit.c_str());
    std::fflush(stdout);
}

int run_and_judge(int argc, char** argv, const std::vector<Limit>& limits)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    MedianKeeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    benchmark::Shutdown();

    std::printf("\nMedians against their limits:\n");
    bool passed = true;
    for (const Limit& limit : limits)
        passed = judge(keeper, limit) && passed;
    return passed ? 0 : 1;
}

} // namespace bench
