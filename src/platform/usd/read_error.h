#pragma once
// The one failure the readers throw inside: a sentence for the user. The entry points of
// usd_reader.h catch it (and running out of memory) and hand the sentence back.

#include <cctype>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/usd/usd_reader.h"

namespace usd {

class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `message` as a sentence: a capital first letter and a full stop.
inline std::string sentence(std::string message) {
    if (!message.empty()) message[0] = char(std::toupper(static_cast<unsigned char>(message[0])));
    if (!message.empty() && message.back() != '.') message += '.';
    return message;
}

// The value `read()` returns, or its ReadError as the result's sentence.
template <typename T, typename Read>
ReadResult<T> guardedRead(Read&& read) {
    try {
        return {read(), {}};
    } catch (const ReadError& error) {
        return ReadResult<T>::failure(sentence(error.what()));
    } catch (const std::bad_alloc&) {
        return ReadResult<T>::failure("There is not enough memory to read the model.");
    }
}

}  // namespace usd
