// Start-up as whole processes: from starting the program to its first paint, and its peak
// memory, for the program's own start-up (startup_mirabund) beside a bare Qt window with
// the same controls (startup_bare). Offscreen always; on the X server too when DISPLAY is set.

#include "summary.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Outcome {
    double seconds_to_paint;
    long peak_kib;
};

long long monotonic_ns()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::vector<char*> environment_with(std::string& platform_setting)
{
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable) {
        if (std::string(*variable).rfind("QT_QPA_PLATFORM=", 0) != 0)
            environment.push_back(*variable);
    }
    environment.push_back(platform_setting.data());
    environment.push_back(nullptr);
    return environment;
}

// Everything the program prints until it ends. A program still running after the limit is
// ended: a start-up stuck, say in an error box, must not stop the benchmark.
std::string read_until_end(int output, pid_t child)
{
    std::string printed;
    pollfd ready{output, POLLIN, 0};
    char buffer[64];
    while (poll(&ready, 1, 30000) > 0) {
        const ssize_t got = read(output, buffer, sizeof buffer);
        if (got <= 0)
            return printed;
        printed.append(buffer, std::size_t(got));
    }
    kill(child, SIGKILL);
    return {};
}

// The program prints the monotonic clock at its first paint on its standard output.
Outcome run_once(const char* program, const char* platform)
{
    int output[2];
    if (pipe(output) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    std::string platform_setting = std::string("QT_QPA_PLATFORM=") + platform;
    std::vector<char*> environment = environment_with(platform_setting);
    char* arguments[] = {const_cast<char*>(program), nullptr};

    const long long started = monotonic_ns();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        throw std::runtime_error(std::string("cannot start ") + program);
    }
    const std::string printed = read_until_end(output[0], child);
    close(output[0]);

    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || printed.empty())
        throw std::runtime_error(std::string(program) + " did not end cleanly after a first paint");
    return {double(std::stoll(printed) - started) / 1e9, usage.ru_maxrss};
}

void start_up(benchmark::State& state, const char* program, const char* platform)
{
    for (auto _ : state) {
        try {
            const Outcome outcome = run_once(program, platform);
            state.SetIterationTime(outcome.seconds_to_paint);
            state.counters["peak_kib"] = double(outcome.peak_kib);
        } catch (const std::exception& failure) {
            state.SkipWithError(failure.what());
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Both programs find the start picture under the working directory.
    if (chdir(MIRABUND_BUILD_DIR) != 0) {
        std::perror(MIRABUND_BUILD_DIR);
        return 1;
    }
    std::vector<const char*> platforms{"offscreen"};
    if (std::getenv("DISPLAY"))
        platforms.push_back("xcb");

    std::vector<bench::Ratio> ratios;
    for (const char* platform : platforms) {
        const std::string ours = std::string("startup/ours/") + platform;
        const std::string bare = std::string("startup/bare/") + platform;
        // One process a repetition: the peak memory counter is that process's.
        benchmark::RegisterBenchmark(ours.c_str(), start_up, STARTUP_MIRABUND, platform)->UseManualTime()->Iterations(1);
        benchmark::RegisterBenchmark(bare.c_str(), start_up, STARTUP_BARE, platform)->UseManualTime()->Iterations(1);
        ratios.push_back({std::string("time to first paint, ") + platform, ours, bare, 1.05});
        ratios.push_back({std::string("peak memory, ") + platform, ours, bare, 1.05, "peak_kib"});
    }
    return bench::run_and_print(argc, argv, ratios);
}
