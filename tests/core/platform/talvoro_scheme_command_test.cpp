// The command Windows is told to run for a talvoro link: the program quoted as one word, the link
// quoted as one argument, and no command at all from a path that could break out of its quotes.
#include "core/platform/windows/talvoro_scheme_command.h"

#include <gtest/gtest.h>

#include <QtCore/QString>

namespace tv {
namespace {

TEST(TalvoroSchemeCommandTest, TheProgramAndTheLinkAreEachOneQuotedWord)
{
    struct Case {
        const wchar_t* exePath;
        std::optional<std::wstring> command;
    };
    const Case cases[] = {
        {L"C:\\Talvoro\\talvoro.exe", L"\"C:\\Talvoro\\talvoro.exe\" \"%1\""},
        {L"C:\\Program Files\\Talvoro POS\\talvoro.exe", L"\"C:\\Program Files\\Talvoro POS\\talvoro.exe\" \"%1\""},
        {L"C:\\Users\\\u0639\u0644\u06cc\\AppData\\Local\\Talvoro\\talvoro.exe",
         L"\"C:\\Users\\\u0639\u0644\u06cc\\AppData\\Local\\Talvoro\\talvoro.exe\" \"%1\""},
        {L"C:\\x\" \"--evil\" \"talvoro.exe", std::nullopt},
        {L"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.exePath).toStdString());
        EXPECT_EQ(windows_links::schemeOpenCommand(c.exePath), c.command);
    }
}

} // namespace
} // namespace tv
