/*
 * Splits a Windows command line with the system's own parser and converts the arguments after the
 * program name to UTF-8.
 */
#include "command_line.h"

#include "../common/utf16_to_utf8.h"

#include <windows.h>

#include <shellapi.h>

namespace tv::runner {

// The pointer cast in SplitCommandLineUtf8 relies on this.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

std::vector<std::string> SplitCommandLineUtf8(const wchar_t* commandLine)
{
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(commandLine, &count);
    if (!argv)
        return {};
    std::vector<const char16_t*> units;
    units.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        units.push_back(reinterpret_cast<const char16_t*>(argv[i]));
    std::vector<std::string> arguments = argumentsAfterProgramName(units);
    // Freed only now, since units points into this block; arguments holds its own copies.
    LocalFree(argv);
    return arguments;
}

std::vector<std::string> ReadCommandLineUtf8()
{
    return SplitCommandLineUtf8(GetCommandLineW());
}

} // namespace tv::runner
