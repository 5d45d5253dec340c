// The command line as the application receives it: split as Windows splits it, each argument
// converted to UTF-8 whole or not at all, the count kept.
#include "command_line.h"
#include "smoke_check.h"

#include <string>
#include <vector>

using tv::smoke::check;

int main()
{
    struct Case {
        const char* name;
        std::wstring commandLine;
        std::vector<std::string> arguments;
    };
    const std::wstring loneSurrogate(1, wchar_t(0xD800));
    const std::vector<Case> cases = {
        {"two arguments, the second quoted with a blank", LR"(C:\Talvoro\talvoro.exe --first "second one")",
         {"--first", "second one"}},
        {"no arguments", LR"("C:\Program Files\Talvoro\talvoro.exe")", {}},
        {"a start link stays as it is", L"talvoro.exe talvoro://admin", {"talvoro://admin"}},
        {"Urdu and a character outside the basic plane", L"talvoro.exe \u062F\u06A9\u0627\u0646 \U0001F4B0",
         {"\xD8\xAF\xDA\xA9\xD8\xA7\xD9\x86", "\xF0\x9F\x92\xB0"}},
        {"an unpaired surrogate becomes an empty argument in its place",
         L"talvoro.exe a x" + loneSurrogate + L"y b", {"a", "", "b"}},
        {"an empty quoted argument counts", LR"(talvoro.exe "" last)", {"", "last"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> got = tv::runner::SplitCommandLineUtf8(c.commandLine.c_str());
        std::string shown;
        for (const std::string& a : got)
            shown += "[" + a + "]";
        check(got == c.arguments, std::string(c.name) + ": got " + shown);
    }
    // The program's own command line splits too (the script passes none).
    check(tv::runner::ReadCommandLineUtf8().empty(), "this program's own command line has no arguments");
    return tv::smoke::finish("args");
}
