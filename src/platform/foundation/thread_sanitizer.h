#pragma once
// Telling the thread sanitizer about hand-offs it cannot see. Qt and the X libraries are not
// built for it: their locks are invisible, so memory that one of their threads fills and hands
// to ours looks raced. Name such a hand-off here (never by suppressing our own code), and keep
// each use to the read of the handed-over data. In other builds these are nothing.

#if defined(__SANITIZE_THREAD__)
#define AREOLUX_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define AREOLUX_THREAD_SANITIZER 1
#endif
#endif

#ifdef AREOLUX_THREAD_SANITIZER
extern "C" {
void __tsan_acquire(void* address);
void __tsan_release(void* address);
}
// Orders what was written before a release on `address` before what is read after an acquire
// on it, as a mutex held across the two would.
#define AREOLUX_TSAN_RELEASE(address) __tsan_release(const_cast<void*>(static_cast<const volatile void*>(address)))
#define AREOLUX_TSAN_ACQUIRE(address) __tsan_acquire(const_cast<void*>(static_cast<const volatile void*>(address)))
// A function that only reads memory handed over by an uninstrumented library under that
// library's own lock: its accesses are not checked.
#define AREOLUX_READS_HANDED_OVER_MEMORY __attribute__((no_sanitize("thread")))
#else
#define AREOLUX_TSAN_RELEASE(address) ((void)0)
#define AREOLUX_TSAN_ACQUIRE(address) ((void)0)
#define AREOLUX_READS_HANDED_OVER_MEMORY
#endif
