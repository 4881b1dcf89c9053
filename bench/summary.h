#pragma once

#include <string>
#include <vector>

namespace bench {

// A quotient of two benchmarks' medians, with the largest value that meets its goal. Without a
// denominator, the numerator's median itself, with its goal in seconds.
struct Ratio {
    std::string label;
    std::string numerator;   // benchmark names as registered
    std::string denominator;
    double goal = 0;         // 0: no goal, the ratio is only shown
    std::string counter = {}; // compares this counter instead of the time
};

// Runs the benchmarks that the command line selects and prints the ratios after them.
// A ratio whose benchmarks did not run is left out.
int run_and_print(int argc, char** argv, const std::vector<Ratio>& ratios);

} // namespace bench
