#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace core {

// The quantities run from 0 to at most this; the upper bound is chosen from 3 on.
inline constexpr int largest_quantity = 10;
inline constexpr int smallest_bound = 3;

// The pictures' paths are relative to the working directory and written with "\" between
// folders on every system; the core's file access reads them the system's way.
inline const std::string start_picture = ".\\bilder\\bild_start_mirabund.bmp";

// ".\bilder\fzb_07_blau.bmp" shows seven things.
std::string quantity_picture(int quantity);

// The reward after 10, 20, 30, 40 or 50 right answers.
std::string reward_picture(int right_answers);

// The next quantity from 0 to bound: a first 0 is drawn once more and the second draw stands,
// so 0 comes rarely. random_below(n) gives a uniform integer from 0 to n - 1.
int draw_quantity(int bound, const std::function<int(int)>& random_below);

enum class Verdict {
    none, // no answer yet: empty, or no digit in front
    wait, // "1" in front while ten is asked: the next key decides
    wrong,
    right,
};

// Judges the answer field. An answer is the digit in front; only ten takes two, "10".
Verdict judge_answer(std::string_view text, int expected);

enum class Progress {
    next_question,
    pause, // after 10, 20, 30 and 40 right answers
    finished, // after 50
};

Progress progress_after(int right_answers);

} // namespace core
