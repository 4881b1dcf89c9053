#include "core/rules.h"

#include <cstdio>

namespace core {

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

std::string two_digit_picture(const char* prefix, int number)
{
    char name[64];
    std::snprintf(name, sizeof name, ".\\bilder\\%s%02d", prefix, number);
    return name;
}

} // namespace

std::string quantity_picture(int quantity)
{
    return two_digit_picture("fzb_", quantity) + "_blau.bmp";
}

std::string reward_picture(int right_answers)
{
    return two_digit_picture("bilder_richtige_", right_answers) + ".bmp";
}

int draw_quantity(int bound, const std::function<int(int)>& random_below)
{
    const int first = random_below(bound + 1);
    return first != 0 ? first : random_below(bound + 1);
}

Verdict judge_answer(std::string_view text, int expected)
{
    if (text.empty() || !is_digit(text[0]))
        return Verdict::none;
    const int first = text[0] - '0';
    if (expected != largest_quantity)
        return first == expected ? Verdict::right : Verdict::wrong;
    if (first != 1)
        return Verdict::wrong;
    if (text.size() < 2 || !is_digit(text[1]))
        return Verdict::wait;
    return text[1] == '0' ? Verdict::right : Verdict::wrong;
}

Progress progress_after(int right_answers)
{
    switch (right_answers) {
    case 10:
    case 20:
    case 30:
    case 40:
        return Progress::pause;
    case 50:
        return Progress::finished;
    default:
        return Progress::next_question;
    }
}

} // namespace core
