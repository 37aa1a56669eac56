/*
 * Converts interface names between the kernel's bytes and display text. fromKernel walks the
 * bytes, copies each valid printable UTF-8 sequence, and writes every other byte as "\xNN".
 * toKernel turns each "\x" followed by two hex digits back into one byte and encodes everything
 * else as UTF-8. A literal backslash byte is itself written as an escape, so a "\x" in
 * fromKernel's output is always an escape, and the round trip gives back the same bytes.
 */
#include "net/KernelName.h"

namespace taviro {

namespace {

bool isContinuation(unsigned char byte)
{
    // Continuation bytes have the form 10xxxxxx.
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence of a printable character at `at`; 0 when there is none.
qsizetype sequenceAt(const QByteArray& bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) {
        return static_cast<unsigned char>(bytes.at(at + i));
    };
    const unsigned char lead = byte(0);
    // Control characters, DEL and the backslash are never copied as they are, which keeps "\x"
    // unambiguous for toKernel.
    if (lead < 0x20 || lead == 0x7F || lead == '\\') {
        return 0;
    }
    if (lead < 0x80) {
        return 1;
    }
    qsizetype length = 0;
    char32_t code = 0;
    // Lead bytes 0xC0 and 0xC1 can only begin overlong two-byte forms, and 0xF5 and above would go
    // past U+10FFFF, so they fall to the else branch and are escaped.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is not valid, so its lead byte is escaped on its
    // own and the bytes after it are examined one at a time.
    if (at + length > bytes.size()) {
        return 0;
    }
    for (qsizetype i = 1; i < length; ++i) {
        if (!isContinuation(byte(i))) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // E0 80 80 decodes to 0 with length 3, an overlong form, so it is rejected.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // The C1 controls U+0080 to U+009F are refused as not printable: C2 85 becomes "\xc2\x85".
    if (overlong || surrogate || code > 0x10FFFF || (code >= 0x80 && code < 0xA0)) {
        return 0;
    }
    return length;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

} // namespace

QString KernelName::fromKernel(const QByteArray& name)
{
    QString text;
    qsizetype at = 0;
    while (at < name.size()) {
        if (const qsizetype length = sequenceAt(name, at)) {
            text += QString::fromUtf8(name.constData() + at, length);
            at += length;
        } else {
            // A byte is written as two lowercase hex digits, padded with zero: 0xFF gives "\xff"
            // and 0x09 gives "\x09".
            text += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(name.at(at)), 2, 16, QChar(u'0'));
            ++at;
        }
    }
    return text;
}

QByteArray KernelName::toKernel(const QString& name)
{
    QByteArray bytes;
    qsizetype at = 0;
    while (at < name.size()) {
        // An escape needs four characters. When the two characters after "\x" are not both hex
        // digits, the backslash is encoded as an ordinary character.
        if (name.at(at) == u'\\' && at + 3 < name.size() && name.at(at + 1) == u'x') {
            const int high = hexDigit(name.at(at + 2));
            const int low = hexDigit(name.at(at + 3));
            if (high >= 0 && low >= 0) {
                bytes += char(high * 16 + low);
                at += 4;
                continue;
            }
        }
        // A surrogate pair is one character of two code units.
        const qsizetype length = name.at(at).isHighSurrogate() && at + 1 < name.size() ? 2 : 1;
        bytes += QStringView(name).mid(at, length).toUtf8();
        at += length;
    }
    return bytes;
}

} // namespace taviro
