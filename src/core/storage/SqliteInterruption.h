#pragma once

#include <atomic>

namespace taviro {

// While one lives, every connection its thread opens checks the flag between the steps of its
// statements and ends the running statement (SQLITE_INTERRUPT) once the flag is set. This is how
// a worker's long read stops at once when it is cancelled from another thread, without that
// thread ever touching the worker's connection.
class SqliteInterruption
{
public:
    explicit SqliteInterruption(const std::atomic_bool& stop);
    ~SqliteInterruption();
    SqliteInterruption(const SqliteInterruption&) = delete;
    SqliteInterruption& operator=(const SqliteInterruption&) = delete;

    // The flag of this thread's innermost SqliteInterruption, else nullptr.
    static const std::atomic_bool* current();

private:
    const std::atomic_bool* m_outer;
};

} // namespace taviro
