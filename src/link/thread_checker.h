#pragma once

// Hand-over points that ThreadSanitizer cannot see because they happen inside Qt, which is not
// built with it (QThread::wait, for one). Marking them keeps the checker's reports to real races.
// Without the checker these are empty.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
namespace thread_checker {
inline void release(void *token)
{
    __tsan_release(token);
}
inline void acquire(void *token)
{
    __tsan_acquire(token);
}
} // namespace thread_checker
#else
namespace thread_checker {
inline void release(void *) {}
inline void acquire(void *) {}
} // namespace thread_checker
#endif
