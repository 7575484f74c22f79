#pragma once

#include <mutex>

// Which mutex guards what, said so that clang's thread-safety analysis checks it. Other compilers read the
// annotations as nothing.
#if defined(__clang__)
#define ZORV_THREAD_ANNOTATION(attribute) __attribute__((attribute))
#else
#define ZORV_THREAD_ANNOTATION(attribute)
#endif

#define ZORV_GUARDED_BY(mutex) ZORV_THREAD_ANNOTATION(guarded_by(mutex))
#define ZORV_PT_GUARDED_BY(mutex) ZORV_THREAD_ANNOTATION(pt_guarded_by(mutex))
#define ZORV_REQUIRES(...) ZORV_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define ZORV_EXCLUDES(...) ZORV_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ZORV_ACQUIRE(...) ZORV_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define ZORV_RELEASE(...) ZORV_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define ZORV_ACQUIRED_BEFORE(...) ZORV_THREAD_ANNOTATION(acquired_before(__VA_ARGS__))

namespace zorv {

/// A `std::mutex` that the analysis knows as one.
class ZORV_THREAD_ANNOTATION(capability("mutex")) Mutex {
public:
    void lock() ZORV_ACQUIRE() { mutex_.lock(); }
    void unlock() ZORV_RELEASE() { mutex_.unlock(); }

private:
    std::mutex mutex_;
};

/// Holds a `Mutex` for its scope. A `std::condition_variable_any` waits on it as on any lock.
class ZORV_THREAD_ANNOTATION(scoped_lockable) MutexLock {
public:
    explicit MutexLock(Mutex& mutex) ZORV_ACQUIRE(mutex) : mutex_{mutex} { mutex_.lock(); }
    ~MutexLock() ZORV_RELEASE() {
        if (held_)
            mutex_.unlock();
    }

    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    void lock() ZORV_ACQUIRE() {
        mutex_.lock();
        held_ = true;
    }
    void unlock() ZORV_RELEASE() {
        held_ = false;
        mutex_.unlock();
    }

private:
    Mutex& mutex_;
    bool held_ = true;
};

} // namespace zorv
