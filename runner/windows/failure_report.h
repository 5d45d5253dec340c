#pragma once
// Telling the user why the start failed: on the console of the program that started this one,
// else in a message box, so that a failed start is never silent.
#include "debug_console.h"

#include <string>

namespace tv::runner {

void TellStartFailure(const std::string& text, ConsoleKind console);

// UTF-8 to the UTF-16 the system's calls take; bytes that are not UTF-8 become U+FFFD.
std::wstring Utf8ToWide(const std::string& text);

} // namespace tv::runner
