/*
 * Keeps a stack of stop flags per thread: each guard saves the outer flag when made and puts it
 * back when destroyed.
 */
#include "storage/SqliteInterruption.h"

namespace taviro {

namespace {

thread_local const std::atomic_bool* ThreadStop = nullptr;

} // namespace

SqliteInterruption::SqliteInterruption(const std::atomic_bool& stop)
    : m_outer(ThreadStop)
{
    ThreadStop = &stop;
}

SqliteInterruption::~SqliteInterruption()
{
    ThreadStop = m_outer;
}

const std::atomic_bool* SqliteInterruption::current()
{
    return ThreadStop;
}

} // namespace taviro
