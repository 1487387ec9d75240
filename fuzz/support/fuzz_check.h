#pragma once
// A property every input must keep. A broken one is a finding: the message goes to standard
// error and the process aborts, which libFuzzer records as a crash with the input that did it,
// and which fails the corpus replay in the ordinary test suite.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, ...)                                                           \
    do {                                                                                     \
        if (!(condition)) {                                                                  \
            std::fprintf(stderr, "%s:%d: property broken: %s\n  ", __FILE__, __LINE__, #condition); \
            std::fprintf(stderr, __VA_ARGS__);                                               \
            std::fputc('\n', stderr);                                                        \
            std::abort();                                                                    \
        }                                                                                    \
    } while (false)
