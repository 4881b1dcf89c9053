#pragma once

#include <stdexcept>

namespace core {

// A failure of one of our operations; its message is UTF-8 and carries no final ".",
// the error box adds that.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace core
