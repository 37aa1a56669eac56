#pragma once

#include "published/PublishedFile.h"

#include <climits>
#include <cstddef>

namespace taviro {

// Finds a current answer in the profile's `published-figures`: only while the recorder that wrote
// it holds the profile's lock (its process number and start time both match), for the day it was
// written, while the recorder says it keeps it current and, during a session, while it is being
// renewed. A lookup that finds the writer running leaves the demand mark
// `published-figures-wanted`, the only thing a call writes. Shared by the command line and its
// front, which has only the C library: no exceptions, no allocation but the file's bytes.
class PublishedLookup
{
public:
    explicit PublishedLookup(const char* profileFolder);
    ~PublishedLookup();
    PublishedLookup(const PublishedLookup&) = delete;
    PublishedLookup& operator=(const PublishedLookup&) = delete;

    // The answer published under key if it is current at nowMs (milliseconds since the epoch) on
    // today ("YYYY-MM-DD"); its text lives as long as this object.
    bool find(const char* key, std::size_t keyLength, long long nowMs, const char* today,
              PublishedFile::Answer* answer);
    // The process that wrote the file, 0 when there is no readable file.
    long long writer();

    // When process pid started, as /proc says it (clock ticks since the boot): with the process
    // number it names one run of a program. False when the process is gone.
    static bool processStart(long long pid, char* start, std::size_t capacity);

    static constexpr const char* FileName = "published-figures";
    static constexpr const char* DemandName = "published-figures-wanted";
    static constexpr const char* LockName = "taviro.lock";

private:
    // Reads the file afresh; false when it is missing, not a regular file or too large.
    bool load();
    bool path(const char* name, char* into) const;

    char m_folder[PATH_MAX] = {};
    bool m_usable = false;
    char* m_bytes = nullptr;
    std::size_t m_size = 0;
    long long m_modified = 0;
};

} // namespace taviro
