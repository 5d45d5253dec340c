/*
 * Delivers one UTF-8 failure text through the first channel that takes it: a redirected standard
 * error, then the attached console, then a message box. Each writer answers whether the text went
 * out whole, and the next is tried only on false.
 */
#include "failure_report.h"

#include <windows.h>

namespace tv::runner {

namespace {

bool writeToRedirectedStandardError(const std::string& line)
{
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (err == nullptr || err == INVALID_HANDLE_VALUE)
        return false;
    // A console handle reports FILE_TYPE_CHAR and is declined here, so console text goes out as
    // UTF-16 through writeToConsole and not as raw UTF-8 bytes.
    const DWORD type = GetFileType(err);
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE)
        return false;
    DWORD written = 0;
    return WriteFile(err, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) && written == line.size();
}

bool writeToConsole(const std::wstring& line)
{
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteConsoleW(console, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(console);
    return ok;
}

} // namespace

std::wstring Utf8ToWide(const std::string& text)
{
    // MultiByteToWideChar fails on a length of zero, so empty text is answered first.
    if (text.empty())
        return {};
    // This call only measures. With an explicit length no terminator is counted: the two bytes C3
    // A9 give 1.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

void TellStartFailure(const std::string& text, ConsoleKind console)
{
    if (console != ConsoleKind::none) {
        // The standard error a starting shell redirected comes first; else the console itself.
        if (writeToRedirectedStandardError(text + "\r\n") || writeToConsole(Utf8ToWide(text + "\r\n")))
            return;
    }
    MessageBoxW(nullptr, Utf8ToWide(text).c_str(), L"Talvoro", MB_OK | MB_ICONERROR);
}

} // namespace tv::runner
