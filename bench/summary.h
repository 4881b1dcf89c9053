#pragma once

#include <string>
#include <vector>

namespace bench {

// A limit on the quotient of two benchmarks' medians or, without a denominator, on the
// numerator's median itself in seconds.
struct Limit {
    std::string label;
    std::string numerator; // benchmark names as registered
    std::string denominator;
    double most;
};

// Runs the benchmarks, then prints a line per limit, "PASS" or "FAIL" first; returns 1 when
// a limit fails or its benchmarks did not run.
int run_and_judge(int argc, char** argv, const std::vector<Limit>& limits);

// The verdict line that scripts/bench collects.
void print_verdict(bool pass, const std::string& label, const std::string& figure, const std::string& limit);

} // namespace bench
