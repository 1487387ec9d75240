#pragma once
// The command line's numeric arguments, read strictly: a whole argument must be one number of the
// expected kind, or the command stops with a usage error. Negative numbers are values.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace uq3d_export {

// A bad command line; main() prints it as one line and exits with status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Arguments {
public:
    // names describe the arguments for error messages ("RADIUS LONGS LATS").
    Arguments(std::vector<std::string> values, std::string what, std::string names);

    // Throws UsageError unless there are exactly count values.
    void expectCount(std::size_t count) const;

    float floatAt(std::size_t i) const;
    double doubleAt(std::size_t i) const;
    std::int32_t intAt(std::size_t i) const;
    std::uint32_t unsignedAt(std::size_t i) const;
    bool flagAt(std::size_t i) const;  // 0 or 1
    const std::string& textAt(std::size_t i) const { return values_.at(i); }

private:
    [[noreturn]] void reject(std::size_t i, const char* kind) const;

    std::vector<std::string> values_;
    std::string what_, names_;
};

}  // namespace uq3d_export
