#pragma once
// Telling the thread sanitizer about hand-offs it cannot see. Qt and the X libraries are not
// built for it: their locks are invisible, so memory that one of their threads fills and hands
// to ours looks raced. Where our own data crosses threads, hand it over under our own lock
// instead; this is for memory a library owns and hands to us. Never suppress our own code.

#if defined(__SANITIZE_THREAD__)
#define AREOLUX_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define AREOLUX_THREAD_SANITIZER 1
#endif
#endif

#ifdef AREOLUX_THREAD_SANITIZER
// A function that only reads memory an uninstrumented library handed over under its own lock:
// its accesses are not checked. Keep such a function to the read of the handed-over data.
#define AREOLUX_READS_HANDED_OVER_MEMORY __attribute__((no_sanitize("thread")))
#else
#define AREOLUX_READS_HANDED_OVER_MEMORY
#endif
