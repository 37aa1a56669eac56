/*
 * Checks and reads the published-figures layout in place, with no allocation and no exceptions. A
 * Cursor walks the bytes forward, and any mismatch fails the step. The constructor runs parse()
 * once: it checks the fixed head fields in order, then walks every answer head and body up to the
 * last byte. find() walks the same answers again and can skip every check, since parse() has
 * already bounded each length. Any text it returns points into the caller's bytes.
 */
#include "published/PublishedFile.h"

#include <cstring>

namespace taviro {

namespace {

// Enough digits for any count, length, process number or time here, never an overflow.
constexpr std::size_t MostDigits = 18;

// A forward-only reader whose position never passes the size, so the size minus the position never
// wraps.
class Cursor
{
public:
    Cursor(const char* bytes, std::size_t size)
        : m_bytes(bytes)
        , m_size(size)
    {}

    std::size_t at() const { return m_at; }
    bool atEnd() const { return m_at == m_size; }

    bool word(const char* expected)
    {
        const std::size_t length = std::strlen(expected);
        if (m_size - m_at < length || std::memcmp(m_bytes + m_at, expected, length) != 0) {
            return false;
        }
        m_at += length;
        return true;
    }

    // Accepts only unsigned decimals of 1 to 18 digits, so a value never goes negative or
    // overflows; a 19th digit or no digit at all fails.
    bool number(long long* value)
    {
        std::size_t digits = 0;
        long long read = 0;
        while (m_at < m_size && m_bytes[m_at] >= '0' && m_bytes[m_at] <= '9') {
            if (++digits > MostDigits) {
                return false;
            }
            read = read * 10 + (m_bytes[m_at++] - '0');
        }
        *value = read;
        return digits > 0;
    }

    // A field "<name> <number>\n".
    bool field(const char* name, long long* value)
    {
        return word(name) && word(" ") && number(value) && word("\n");
    }

    // A field "<name> <text>\n" whose text is at most capacity bytes of digits or dashes.
    bool textField(const char* name, char* text, std::size_t capacity)
    {
        if (!word(name) || !word(" ")) {
            return false;
        }
        std::size_t length = 0;
        while (m_at < m_size && m_bytes[m_at] != '\n') {
            const char letter = m_bytes[m_at++];
            // The byte at text[capacity] is left free for the NUL terminator; a byte that is not a
            // digit or a dash fails the whole field.
            if (length == capacity || !((letter >= '0' && letter <= '9') || letter == '-')) {
                return false;
            }
            text[length++] = letter;
        }
        text[length] = '\0';
        return word("\n");
    }

    bool skip(std::size_t length)
    {
        if (m_size - m_at < length) {
            return false;
        }
        m_at += length;
        return true;
    }

private:
    const char* m_bytes;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// One answer's head, "<key bytes> <text bytes> <alert exit>\n".
struct AnswerHead
{
    long long keyLength = 0;
    long long textLength = 0;
    long long alertExit = 0;

    // The key length is capped at MostKeyBytes and the alert exit at 255; the text length is
    // bounded later, when the cursor skips it within the file.
    bool read(Cursor& cursor)
    {
        return cursor.number(&keyLength) && cursor.word(" ") && cursor.number(&textLength) &&
               cursor.word(" ") && cursor.number(&alertExit) && cursor.word("\n") &&
               keyLength <= static_cast<long long>(PublishedFile::MostKeyBytes) && alertExit <= 255;
    }
};

} // namespace

PublishedFile::PublishedFile(const char* bytes, std::size_t size)
    : m_bytes(bytes)
    , m_size(size)
{
    // When the file is too large, parse() never runs and the object stays invalid.
    m_valid = size <= MostBytes && parse();
}

bool PublishedFile::parse()
{
    Cursor cursor(m_bytes, m_size);
    long long online = 0;
    // The day must be exactly ten characters, and online takes only 0 or 1, since numbers cannot
    // be negative.
    if (!cursor.word(Magic) || !cursor.word("\n") || !cursor.field("pid", &m_pid) || m_pid <= 0 ||
        !cursor.textField("started", m_started, MostStartedBytes) ||
        !cursor.textField("day", m_day, sizeof m_day - 1) || std::strlen(m_day) != 10 ||
        !cursor.field("online", &online) || online > 1 || !cursor.field("kept-until", &m_keptUntilMs) ||
        !cursor.field("answers", &m_answerCount)) {
        return false;
    }
    m_online = online == 1;
    m_answersAt = cursor.at();
    // Every answer is checked once here, so that find() can trust the lengths.
    for (long long index = 0; index < m_answerCount; ++index) {
        AnswerHead head;
        if (!head.read(cursor) || !cursor.skip(std::size_t(head.keyLength)) ||
            !cursor.skip(std::size_t(head.textLength)) || !cursor.word("\n")) {
            return false;
        }
    }
    return cursor.atEnd();
}

bool PublishedFile::find(const char* key, std::size_t keyLength, Answer* answer) const
{
    if (!m_valid) {
        return false;
    }
    Cursor cursor(m_bytes, m_size);
    cursor.skip(m_answersAt);
    for (long long index = 0; index < m_answerCount; ++index) {
        AnswerHead head;
        head.read(cursor);
        const char* found = m_bytes + cursor.at();
        // Steps over the key, the text and their closing "\n"; parse() proved these fit inside the
        // file.
        cursor.skip(std::size_t(head.keyLength + head.textLength) + 1);
        // Only the first answer whose key matches is returned. Its text is not NUL-terminated, so
        // length must be used.
        if (std::size_t(head.keyLength) == keyLength && std::memcmp(found, key, keyLength) == 0) {
            answer->text = found + keyLength;
            answer->length = std::size_t(head.textLength);
            answer->alertExit = int(head.alertExit);
            return true;
        }
    }
    return false;
}

} // namespace taviro
