// Start-up as whole processes, from starting the program to its first paint, where it ends
// (and callgrind stops counting):
// the program's own start-up (startup_mirabund) beside a bare Qt window with the same controls
// (startup_bare). Limits: at most 1.15 × the bare program's instructions, counted by
// callgrind because the clock here cannot resolve a few per cent, and at most 1.10 × its
// peak memory, the median of several runs. Offscreen always; on the X server too when
// DISPLAY is set.

#include "summary.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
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

constexpr double most_instructions = 1.15;
constexpr double most_memory = 1.10;
constexpr int memory_runs = 11;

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

// Whether the program printed its first paint before it ended. A program still running after
// the limit is ended: a start-up stuck, say in an error box, must not stop the benchmark.
bool painted_before_end(int output, pid_t child)
{
    std::string printed;
    pollfd ready{output, POLLIN, 0};
    char buffer[64];
    while (poll(&ready, 1, 300000) > 0) {
        const ssize_t got = read(output, buffer, sizeof buffer);
        if (got <= 0)
            return !printed.empty();
        printed.append(buffer, std::size_t(got));
    }
    kill(child, SIGKILL);
    return false;
}

// Runs the command to its end and gives its peak memory in KiB.
long run_once(std::vector<std::string> command, const char* platform)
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
    std::vector<char*> arguments;
    for (std::string& argument : command)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);

    pid_t child = 0;
    const int spawned = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        throw std::runtime_error("cannot start " + command[0]);
    }
    const bool painted = painted_before_end(output[0], child);
    close(output[0]);

    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !painted)
        throw std::runtime_error(command.back() + " did not end cleanly after a first paint");
    return usage.ru_maxrss;
}

// The instructions from the start to the first paint, as callgrind counts them.
double instructions(const char* program, const char* platform)
{
    const std::string counts = std::string("startup.callgrind.") + platform;
    run_once({"valgrind", "--tool=callgrind", "--callgrind-out-file=" + counts, program}, platform);
    std::ifstream file(counts);
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("totals: ", 0) == 0 || line.rfind("summary: ", 0) == 0)
            return std::stod(line.substr(line.find(' ') + 1));
    }
    throw std::runtime_error("no instruction count in " + counts);
}

// The median peak memory of several runs of each program, taken in turns.
std::pair<double, double> peak_memory(const char* platform)
{
    std::vector<long> ours;
    std::vector<long> bare;
    for (int run = 0; run < memory_runs; ++run) {
        ours.push_back(run_once({STARTUP_MIRABUND}, platform));
        bare.push_back(run_once({STARTUP_BARE}, platform));
    }
    for (auto* runs : {&ours, &bare})
        std::nth_element(runs->begin(), runs->begin() + memory_runs / 2, runs->end());
    return {double(ours[memory_runs / 2]), double(bare[memory_runs / 2])};
}

std::string figure(double ours, double bare, const char* unit)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.3f (%.1f %s / %.1f %s)", ours / bare, ours, unit, bare, unit);
    return text;
}

bool judge(const std::string& label, double ours, double bare, const char* unit, double most)
{
    const bool pass = ours <= most * bare;
    char limit[16];
    std::snprintf(limit, sizeof limit, "%.2f", most);
    bench::print_verdict(pass, label, figure(ours, bare, unit), limit);
    return pass;
}

} // namespace

int main()
{
    // Both programs find the start picture under the working directory.
    if (chdir(MIRABUND_BUILD_DIR) != 0) {
        std::perror(MIRABUND_BUILD_DIR);
        return 1;
    }
    std::vector<const char*> platforms{"offscreen"};
    if (std::getenv("DISPLAY"))
        platforms.push_back("xcb");
    bool passed = true;
    try {
        for (const char* platform : platforms) {
            const std::string on = std::string(", ") + platform;
            passed = judge("start-up instructions, ours / bare" + on, instructions(STARTUP_MIRABUND, platform) / 1e6,
                           instructions(STARTUP_BARE, platform) / 1e6, "M", most_instructions)
                && passed;
            const auto [ours, bare] = peak_memory(platform);
            passed = judge("start-up peak memory, ours / bare" + on, ours / 1024, bare / 1024, "MiB", most_memory)
                && passed;
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        bench::print_verdict(false, "start-up", failure.what(), "a clean run");
        return 1;
    }
    return passed ? 0 : 1;
}
