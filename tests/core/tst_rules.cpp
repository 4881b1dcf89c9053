#include "core/rules.h"

#include <doctest/doctest.h>

#include <random>
#include <stdexcept>
#include <vector>

using core::Progress;
using core::Verdict;

TEST_CASE("judges the answer field")
{
    struct Row {
        const char* name;
        const char* text;
        int expected;
        Verdict verdict;
    };
    const Row rows[] = {
        {"empty", "", 4, Verdict::none},
        {"placeholder", "?", 4, Verdict::none},
        {"wrong placeholder", "??", 4, Verdict::none},
        {"letter in front", "a?", 4, Verdict::none},
        {"digit behind placeholder", "?4", 4, Verdict::none},
        {"right in front of placeholder", "4?", 4, Verdict::right},
        {"wrong in front of placeholder", "5?", 4, Verdict::wrong},
        {"right in front of wrong mark", "4??", 4, Verdict::right},
        {"pasted with letters", "3abc", 3, Verdict::right},
        {"only first digit counts", "43", 4, Verdict::right},
        {"zero", "0?", 0, Verdict::right},
        {"one is one at once", "1?", 1, Verdict::right},
        {"ten: one waits", "1?", 10, Verdict::wait},
        {"ten: one alone waits", "1", 10, Verdict::wait},
        {"ten: ten", "10?", 10, Verdict::right},
        {"ten: eleven", "11?", 10, Verdict::wrong},
        {"ten: other digit", "7?", 10, Verdict::wrong},
        {"ten: zero", "0?", 10, Verdict::wrong},
        {"non-ASCII first", "٤?", 4, Verdict::none},
    };
    for (const Row& row : rows) {
        INFO(row.name);
        CHECK(core::judge_answer(row.text, row.expected) == row.verdict);
    }
}

TEST_CASE("the draw stays within its bound and gives zero rarely")
{
    for (const int bound : {3, 10}) {
        INFO("bound ", bound);
        std::mt19937 generator(1234);
        auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(generator); };
        std::vector<int> seen(static_cast<std::size_t>(bound) + 2, 0);
        for (int i = 0; i < 20000; ++i) {
            const int drawn = core::draw_quantity(bound, below);
            REQUIRE((drawn >= 0 && drawn <= bound));
            ++seen[static_cast<std::size_t>(drawn)];
        }
        for (int quantity = 0; quantity <= bound; ++quantity)
            CHECK_MESSAGE(seen[static_cast<std::size_t>(quantity)] > 0, "never drawn: ", quantity);
        // A zero needs two zeros in a row: far rarer than any other quantity.
        CHECK(seen[0] * 4 < seen[1]);
    }
}

TEST_CASE("the draw redraws a first zero once")
{
    struct Row {
        const char* name;
        std::vector<int> draws;
        int result;
        int calls;
    };
    const Row rows[] = {
        {"first draw not zero", {5}, 5, 1},
        {"zero, then another", {0, 7}, 7, 2},
        {"zero twice stands", {0, 0, 9}, 0, 2},
    };
    for (const Row& row : rows) {
        INFO(row.name);
        std::size_t made = 0;
        const int drawn = core::draw_quantity(10, [&](int n) {
            if (n != 11)
                throw std::logic_error("asked for the wrong range");
            if (made == row.draws.size())
                throw std::logic_error("drew too often");
            return row.draws[made++];
        });
        CHECK(drawn == row.result);
        CHECK(made == static_cast<std::size_t>(row.calls));
    }
}

TEST_CASE("progress pauses every ten and ends at fifty")
{
    const std::pair<int, Progress> rows[] = {
        {1, Progress::next_question},
        {9, Progress::next_question},
        {10, Progress::pause},
        {11, Progress::next_question},
        {20, Progress::pause},
        {30, Progress::pause},
        {40, Progress::pause},
        {49, Progress::next_question},
        {50, Progress::finished},
        // Past 50 only when the final picture failed to load: no pause any more.
        {51, Progress::next_question},
        {60, Progress::next_question},
    };
    for (const auto& row : rows) {
        INFO(row.first, " right answers");
        CHECK(core::progress_after(row.first) == row.second);
    }
}

// Fixed relative paths with "\" between folders, on every system.
TEST_CASE("names the pictures")
{
    CHECK(core::quantity_picture(0) == ".\\bilder\\fzb_00_blau.bmp");
    CHECK(core::quantity_picture(7) == ".\\bilder\\fzb_07_blau.bmp");
    CHECK(core::quantity_picture(10) == ".\\bilder\\fzb_10_blau.bmp");
    CHECK(core::reward_picture(30) == ".\\bilder\\bilder_richtige_30.bmp");
    CHECK(core::reward_picture(50) == ".\\bilder\\bilder_richtige_50.bmp");
    CHECK(core::start_picture == ".\\bilder\\bild_start_mirabund.bmp");
}
