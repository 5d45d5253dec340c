#include "runner_start.h"

#include "../common/start_failure.h"
#include "../common/utf16_to_utf8.h"
#include "com_apartment.h"
#include "command_line.h"
#include "engine_embedding.h"
#include "engine_host_window.h"
#include "failure_report.h"
#include "window_place_store.h"

#include <windows.h>

namespace tv::runner {

namespace {

const wchar_t* const kWindowTitle = L"Talvoro - Professional Business Accounting";

// A path in the failure's message; wchar_t is UTF-16 on Windows.
std::string startWideToUtf8(const std::wstring& text)
{
    return wideToUtf8(reinterpret_cast<const char16_t*>(text.c_str()));
}

bool startFolderExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool startFileExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The engine resolves the project's relative paths itself; these are the files without which it
// cannot start, checked first so the message can name the one that is missing.
std::optional<StartFailure> missingDataFile(const std::wstring& programFolder, const EngineProject& project)
{
    const std::wstring data = programFolder + L"\\data";
    if (!startFolderExists(data))
        return StartFailure{"the data folder is missing", startWideToUtf8(data)};
    const std::wstring app = programFolder + L"\\" + project.appCodePath;
    if (!startFileExists(app))
        return StartFailure{"the application library is missing", startWideToUtf8(app)};
    return std::nullopt;
}

} // namespace

std::wstring ExecutableFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return L".";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

int RunRunner(const RunnerStart& start)
{
    ComApartment com;
    if (com.failure())
        return reportStartFailure(*com.failure(), start.tell);

    EngineProject project = EngineProject::fromDataFolder(L"data", ReadCommandLineUtf8());
    if (const auto missing = missingDataFile(start.programFolder, project))
        return reportStartFailure(*missing, start.tell);
    const std::unique_ptr<EngineEmbedding> embedding = start.makeEmbedding ? start.makeEmbedding() : nullptr;
    if (!embedding)
        return reportStartFailure({"the engine could not be loaded", {}}, start.tell);

    // Destroyed before COM is uninitialised: the engine may hold COM objects to the end.
    EngineHostWindow window(*embedding, std::move(project));
    const WindowPlaceStore places = WindowPlaceStore::inHomeFolder();
    const auto monitorDpi = [&embedding](HMONITOR monitor) { return embedding->monitorDpi(monitor); };
    window.SetBeforeDestroy([&places, monitorDpi](HWND hwnd) {
        if (const auto place = WindowPlaceStore::normalPlaceOf(hwnd, monitorDpi))
            places.save(*place);
    });
    if (!window.Open(kWindowTitle, WindowPlaceStore::placeToOpen(places.load(), monitorDpi))) {
        // Not the place of a window that never appeared.
        window.SetBeforeDestroy(nullptr);
        return reportStartFailure({window.OpenFailure(), {}}, start.tell);
    }
    if (start.console == ConsoleKind::opened)
        window.engine()->rebindStandardStreams();
    window.SetQuitOnDestroy(true);

    MSG message;
    // -1 (an invalid call) ends the loop too, rather than spinning on it.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

} // namespace tv::runner
