#include "utf16_to_utf8.h"

namespace tv::runner {

namespace {

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

std::string wideToUtf8(const char16_t* text)
{
    if (!text)
        return {};
    std::size_t length = 0;
    while (length < kMaxArgumentUnits && text[length] != 0)
        ++length;
    // The cut is ours: it never takes the first half of a pair without the second, which would
    // turn a valid argument into an invalid one. The unit after the cut can be read, since the
    // text goes on at least to its zero.
    if (length == kMaxArgumentUnits && isHighSurrogate(text[length - 1]) && isLowSurrogate(text[length]))
        --length;
    std::string out;
    out.reserve(length * 3);
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t unit = text[i];
        if (isLowSurrogate(unit))
            return {};
        if (!isHighSurrogate(unit)) {
            appendUtf8(out, unit);
            continue;
        }
        if (i + 1 >= length || !isLowSurrogate(text[i + 1]))
            return {};
        const char32_t code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
        appendUtf8(out, code);
        ++i;
    }
    return out;
}

std::vector<std::string> argumentsAfterProgramName(const std::vector<const char16_t*>& argv)
{
    std::vector<std::string> arguments;
    if (argv.size() > 1)
        arguments.reserve(argv.size() - 1);
    for (std::size_t i = 1; i < argv.size(); ++i)
        arguments.push_back(wideToUtf8(argv[i]));
    return arguments;
}

} // namespace tv::runner
