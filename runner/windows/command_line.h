#pragma once
// The program's command-line arguments as the UTF-8 texts the application receives: split as
// Windows splits them, nothing interpreted.
#include <string>
#include <vector>

namespace tv::runner {

// The arguments after the program name in this command line; an argument that is not valid
// UTF-16 becomes the empty string in its place; a line that cannot be split gives no arguments.
std::vector<std::string> SplitCommandLineUtf8(const wchar_t* commandLine);

// The same for this process's own command line.
std::vector<std::string> ReadCommandLineUtf8();

} // namespace tv::runner
