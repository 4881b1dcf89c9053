#include "core/huffman_rows.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace core {
namespace {

// The codes of ITU-T T.4, tables 2 and 3: runs of 0 to 63 pixels, then make-up runs of 64 to
// 1728 in steps of 64, which a run of 0 to 63 completes; the longer make-up runs of 1792 to
// 2560 are the same for both colours.
constexpr std::array<std::string_view, 64> white_runs{
    "00110101", "000111",   "0111",     "1000",     "1011",     "1100",     "1110",     "1111",
    "10011",    "10100",    "00111",    "01000",    "001000",   "000011",   "110100",   "110101",
    "101010",   "101011",   "0100111",  "0001100",  "0001000",  "0010111",  "0000011",  "0000100",
    "0101000",  "0101011",  "0010011",  "0100100",  "0011000",  "00000010", "00000011", "00011010",
    "00011011", "00010010", "00010011", "00010100", "00010101", "00010110", "00010111", "00101000",
    "00101001", "00101010", "00101011", "00101100", "00101101", "00000100", "00000101", "00001010",
    "00001011", "01010010", "01010011", "01010100", "01010101", "00100100", "00100101", "01011000",
    "01011001", "01011010", "01011011", "01001010", "01001011", "00110010", "00110011", "00110100"};
constexpr std::array<std::string_view, 27> white_make_up{
    "11011",     "10010",     "010111",    "0110111",   "00110110",  "00110111",  "01100100",
    "01100101",  "01101000",  "01100111",  "011001100", "011001101", "011010010", "011010011",
    "011010100", "011010101", "011010110", "011010111", "011011000", "011011001", "011011010",
    "011011011", "010011000", "010011001", "010011010", "011000",    "010011011"};
constexpr std::array<std::string_view, 64> black_runs{
    "0000110111",   "010",          "11",           "10",           "011",          "0011",         "0010",
    "00011",        "000101",       "000100",       "0000100",      "0000101",      "0000111",      "00000100",
    "00000111",     "000011000",    "0000010111",   "0000011000",   "0000001000",   "00001100111",  "00001101000",
    "00001101100",  "00000110111",  "00000101000",  "00000010111",  "00000011000",  "000011001010", "000011001011",
    "000011001100", "000011001101", "000001101000", "000001101001", "000001101010", "000001101011", "000011010010",
    "000011010011", "000011010100", "000011010101", "000011010110", "000011010111", "000001101100", "000001101101",
    "000011011010", "000011011011", "000001010100", "000001010101", "000001010110", "000001010111", "000001100100",
    "000001100101", "000001010010", "000001010011", "000000100100", "000000110111", "000000111000", "000000100111",
    "000000101000", "000001011000", "000001011001", "000000101011", "000000101100", "000001011010", "000001100110",
    "000001100111"};
constexpr std::array<std::string_view, 27> black_make_up{
    "0000001111",    "000011001000",  "000011001001",  "000001011011",  "000000110011",  "000000110100",
    "000000110101",  "0000001101100", "0000001101101", "0000001001010", "0000001001011", "0000001001100",
    "0000001001101", "0000001110010", "0000001110011", "0000001110100", "0000001110101", "0000001110110",
    "0000001110111", "0000001010010", "0000001010011", "0000001010100", "0000001010101", "0000001011010",
    "0000001011011", "0000001100100", "0000001100101"};
constexpr std::array<std::string_view, 13> long_make_up{
    "00000001000",  "00000001100",  "00000001101",  "000000010010", "000000010011", "000000010100", "000000010101",
    "000000010110", "000000010111", "000000011100", "000000011101", "000000011110", "000000011111"};

constexpr int longest_code = 13;
constexpr int end_of_line_zeros = 11;

// The run of each code of one colour, found by the code's bits behind a leading 1 (so that
// codes of different lengths never share a place).
class Codes {
public:
    Codes(const std::array<std::string_view, 64>& runs, const std::array<std::string_view, 27>& make_up)
    {
        runs_.fill(no_code);
        for (std::size_t i = 0; i < runs.size(); ++i)
            add(runs[i], static_cast<int>(i));
        for (std::size_t i = 0; i < make_up.size(); ++i)
            add(make_up[i], static_cast<int>(64 * (i + 1)));
        for (std::size_t i = 0; i < long_make_up.size(); ++i)
            add(long_make_up[i], static_cast<int>(1792 + 64 * i));
    }

    std::optional<int> run(unsigned marked_code) const
    {
        if (runs_[marked_code] < 0)
            return std::nullopt;
        return runs_[marked_code];
    }

private:
    void add(std::string_view code, int run)
    {
        unsigned marked = 1;
        for (char bit : code)
            marked = marked << 1 | (bit == '1');
        runs_[marked] = static_cast<std::int16_t>(run);
    }

    static constexpr std::int16_t no_code = -1;
    std::array<std::int16_t, 2u << longest_code> runs_;
};

class Bits {
public:
    explicit Bits(std::span<const std::uint8_t> data)
        : data_(data)
    {
    }

    // Past the end of the data the bits read as 0 and overran() tells.
    unsigned next()
    {
        if (at_ >= 8 * data_.size()) {
            overran_ = true;
            return 0;
        }
        return bit(at_++);
    }
    bool overran() const { return overran_; }

    // Takes the end-of-line codes and the fill before them, if any come next.
    void skip_ends_of_lines()
    {
        for (;;) {
            std::size_t zeros = 0;
            while (at_ + zeros < 8 * data_.size() && bit(at_ + zeros) == 0)
                ++zeros;
            if (zeros < end_of_line_zeros)
                return;
            at_ = std::min(at_ + zeros + 1, 8 * data_.size());
        }
    }

private:
    unsigned bit(std::size_t at) const { return data_[at / 8] >> (7 - at % 8) & 1u; }

    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
    bool overran_ = false;
};

enum class Row { done, ended, invalid };

// The run of the next code of one colour; nothing where the bits form no code.
std::optional<int> next_run(Bits& in, const Codes& codes)
{
    unsigned marked = 1;
    for (int length = 1; length <= longest_code; ++length) {
        marked = marked << 1 | in.next();
        if (const std::optional<int> run = codes.run(marked))
            return run;
    }
    return std::nullopt;
}

Row decode_row(Bits& in, std::int64_t width, std::array<std::uint32_t, 2> colours, std::uint32_t* row)
{
    static const Codes white(white_runs, white_make_up);
    static const Codes black(black_runs, black_make_up);
    bool is_black = false;
    for (std::int64_t x = 0; x < width; is_black = !is_black) {
        // Make-up runs until one of 0 to 63 ends the run.
        std::int64_t run = 0;
        for (int code = 64; code >= 64;) {
            const std::optional<int> next = next_run(in, is_black ? black : white);
            // A code that needs bits past the end of the data is cut off, not invalid.
            if (in.overran())
                return Row::ended;
            if (!next || *next > width - x - run)
                return Row::invalid;
            code = *next;
            run += code;
        }
        std::fill(row + x, row + x + run, colours[is_black]);
        x += run;
    }
    return Row::done;
}

} // namespace

bool decode_huffman_rows(std::span<const std::uint8_t> data, std::int64_t width, std::int64_t height,
                         std::array<std::uint32_t, 2> colours, std::uint32_t* out)
{
    Bits in(data);
    for (std::int64_t y = height - 1; y >= 0; --y) {
        in.skip_ends_of_lines();
        const Row row = decode_row(in, width, colours, out + y * width);
        if (row != Row::done)
            return row == Row::ended;
    }
    return true;
}

} // namespace core
