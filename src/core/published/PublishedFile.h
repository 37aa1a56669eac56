#pragma once

#include <cstddef>

namespace taviro {

// The bytes of `published-figures`, parsed in place. The layout is plain and length-prefixed so
// that the command line's front reads it without a library:
//
//   taviro-published-figures 3
//   pid <decimal>
//   started <process start, clock ticks since boot>
//   day <YYYY-MM-DD>
//   online <0|1>
//   kept-until <milliseconds since the epoch, 0 for never>
//   answers <count>
//   then for each answer: "<key bytes> <text bytes> <alert exit>\n", the key, the text, "\n"
//
// Anything else (a field out of place, a length past the end, bytes after the last answer) makes
// the whole file invalid. On the C library alone, without exceptions.
class PublishedFile
{
public:
    static constexpr const char* Magic = "taviro-published-figures 3";
    static constexpr std::size_t MostBytes = 4 * 1024 * 1024;
    static constexpr std::size_t MostKeyBytes = 4096;
    static constexpr std::size_t MostStartedBytes = 32;

    struct Answer
    {
        const char* text = nullptr;
        std::size_t length = 0;
        int alertExit = 0;
    };

    // bytes must outlive the object.
    PublishedFile(const char* bytes, std::size_t size);

    bool valid() const { return m_valid; }
    long long pid() const { return m_pid; }
    // NUL-terminated.
    const char* started() const { return m_started; }
    // "YYYY-MM-DD", NUL-terminated.
    const char* day() const { return m_day; }
    bool online() const { return m_online; }
    long long keptUntilMs() const { return m_keptUntilMs; }

    // The answer published under key; false when there is none.
    bool find(const char* key, std::size_t keyLength, Answer* answer) const;

private:
    bool parse();

    const char* m_bytes;
    std::size_t m_size;
    // Where the first answer starts.
    std::size_t m_answersAt = 0;
    long long m_answerCount = 0;
    bool m_valid = false;
    long long m_pid = 0;
    char m_started[MostStartedBytes + 1] = {};
    char m_day[11] = {};
    bool m_online = false;
    long long m_keptUntilMs = 0;
};

} // namespace taviro
