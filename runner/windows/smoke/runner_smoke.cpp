// The whole start of the Windows program through a stand-in engine: shown on the first frame or
// at the latest after the wait, never before a frame; a failed start ends with 1 and a message
// naming the reason or the missing file; closing the window ends with 0; COM is balanced on every
// way out; the window's place is saved and reopened.
#include "../common/first_frame_show.h"
#include "engine_embedding.h"
#include "plain_engine.h"
#include "runner_start.h"
#include "smoke_check.h"
#include "win32_window.h"

#include <windows.h>

#include <objbase.h>

#include <cstdio>
#include <fstream>
#include <string>

using tv::smoke::check;
using tv::smoke::PlainEngineLog;
using tv::smoke::PlainMode;

namespace {

// Far beyond any start on a busy machine; reaching it fails the case rather than hanging.
constexpr ULONGLONG kGiveUpMs = 20000;

// State shared between runOnce and the timer callback. A timer callback has no parameter for the
// caller's own data, so this is a global; both sides run on the same thread, so it needs no lock.
struct Watch {
    ULONGLONG started = 0;
    ULONGLONG shownAfterMs = 0;
    bool shown = false;
    bool gaveUp = false;
    RECT shownRect{};
} g_watch;

// Runs about every 10 ms while a message loop on this thread dispatches the timer's messages, that
// is, from inside RunRunner. It plays the user: it notes when and where the window appeared and
// then closes it, which lets the run end.
void CALLBACK watchWindow(HWND, UINT, UINT_PTR, DWORD)
{
    HWND window = FindWindowW(tv::runner::WindowClassKeeper::className(), nullptr);
    const ULONGLONG elapsed = GetTickCount64() - g_watch.started;
    // Just the first sighting counts. Later ticks may still find the closing window, and they must
    // not overwrite the time and place or ask for a second close.
    if (window && IsWindowVisible(window) && !g_watch.shown) {
        g_watch.shown = true;
        g_watch.shownAfterMs = elapsed;
        GetWindowRect(window, &g_watch.shownRect);
        // Posted, not sent: the callback returns first and the runner's own loop handles the
        // close, as it would a click on the close button.
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    // The flag makes this happen once per run, and the cases that look at gaveUp then fail.
    if (elapsed > kGiveUpMs && !g_watch.gaveUp) {
        g_watch.gaveUp = true;
        if (window)
            PostMessageW(window, WM_CLOSE, 0, 0);
    }
}

// What one run returned and said. The code starts at -1, which no case expects, so it cannot pass
// for a real 0 or 1.
struct Outcome {
    int exitCode = -1;
    std::string told;
};

// One complete start and end of the runner on this thread. RunRunner blocks until its loop ends,
// so the Outcome, the log and g_watch are all final when this returns, and g_watch keeps its
// values until the next call.
Outcome runOnce(PlainMode mode, const std::wstring& folder, PlainEngineLog& log)
{
    // Both lines come before SetTimer: the first tick already measures against the start time, and
    // nothing from the previous run may count as shown.
    g_watch = Watch{};
    g_watch.started = GetTickCount64();
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, watchWindow);
    Outcome outcome;
    tv::runner::RunnerStart start;
    start.programFolder = folder;
    start.makeEmbedding = [mode, &log] { return tv::smoke::makePlainEngine(mode, log); };
    // Texts are appended, so a message told twice shows up as a mismatch in the cases that compare
    // the whole text.
    start.tell = [&outcome](const std::string& text) { outcome.told += text; };
    outcome.exitCode = tv::runner::RunRunner(start);
    KillTimer(nullptr, timer);
    // The loop ended on WM_QUIT; a later run must not see a stale one.
    MSG stale;
    // Messages are removed without being dispatched. KillTimer leaves ticks that are already
    // queued, and this drops them too, so watchWindow cannot change g_watch after the run.
    while (PeekMessageW(&stale, nullptr, 0, 0, PM_REMOVE)) {
    }
    return outcome;
}

// COM on this thread is as it was before the run: not initialised.
void checkComBalanced(const std::string& name)
{
    // S_OK means this call was the first to initialise COM on the thread. A leftover
    // initialisation would give S_FALSE in the same mode, or an error in the other one.
    const HRESULT again = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    check(again == S_OK, name + ": COM is uninitialised after the run");
    // S_FALSE counts as success too and also has to be paired with a CoUninitialize, or the probe
    // itself would unbalance the next case.
    if (SUCCEEDED(again))
        CoUninitialize();
}

// Creates just the last part of the path, so a parent folder has to be made before its children.
// Answers the path so that it can be stored in the same statement.
std::wstring makeFolder(const std::wstring& path)
{
    CreateDirectoryW(path.c_str(), nullptr);
    return path;
}

void writeFile(const std::wstring& path, const std::string& text)
{
    // Binary mode keeps the \r\n in the place files as written. The temporary stream closes at the
    // end of the statement, so the text is on disk before the next run starts.
    std::ofstream(path.c_str(), std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, which makes the searches in the saved
// place fail.
std::string readFile(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end()); // the temp paths here are ASCII
}

// The right and bottom edges lie just outside the window: (10,10) with 1280x800 has right 1290 and
// bottom 810.
bool sameRect(const RECT& r, int x, int y, int width, int height)
{
    return r.left == x && r.top == y && r.right - r.left == width && r.bottom - r.top == height;
}

std::string rectText(const RECT& r)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%ld,%ld %ldx%ld)", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return text;
}

} // namespace

// The cases run in order and share one home folder, so a place file left by one is there for the
// next. The first case depends on finding none, hence the process id in the folder name.
int main()
{
    wchar_t tempPath[MAX_PATH];
    GetTempPathW(MAX_PATH, tempPath);
    const std::wstring root = makeFolder(std::wstring(tempPath) + L"talvoro-runner-smoke-" + std::to_wstring(GetCurrentProcessId()));
    const std::wstring home = makeFolder(root + L"\\home");
    // Set before the first run, so that the runner keeps its place file in this folder and not in
    // the user's own.
    SetEnvironmentVariableW(L"TALVORO_HOME", home.c_str());
    const std::wstring program = makeFolder(root + L"\\program");
    makeFolder(program + L"\\data");
    // An empty file is enough here: the drawing, silent and failing cases use this folder and need
    // the library to exist.
    writeFile(program + L"\\data\\app.dll", "");
    const std::wstring noData = makeFolder(root + L"\\no-data");
    const std::wstring noApp = makeFolder(root + L"\\no-app");
    makeFolder(noApp + L"\\data");
    const std::wstring placeFile = home + L"\\window-win32.ini";

    {
        PlainEngineLog log;
        const Outcome out = runOnce(PlainMode::draws, program, log);
        check(out.exitCode == 0, "drawing engine: closing the window ends with 0, got " + std::to_string(out.exitCode));
        check(out.told.empty(), "drawing engine: nothing is told");
        check(g_watch.shown && !g_watch.gaveUp, "drawing engine: the window was shown");
        check(log.framesDrawn >= 1 && log.shownByFrame, "drawing engine: the first frame showed the window");
        check(!log.visibleBeforeFrame, "drawing engine: never visible before the first frame");
        check(log.arguments.empty(), "drawing engine: no arguments forwarded when none were given");
        check(log.registered == std::vector<std::string>({"connectivity", "url_launcher"}),
              "plugins registered alphabetically, the one without a registrar skipped");
        check(sameRect(g_watch.shownRect, 10, 10, 1280, 800),
              "first start: the window opens at (10,10 1280x800), got " + rectText(g_watch.shownRect));
        // Read after the run, since the place is saved on closing, and before the next case
        // overwrites the file.
        const std::string saved = readFile(placeFile);
        check(saved.find("x=10") != std::string::npos && saved.find("width=1280") != std::string::npos
                  && saved.find("height=800") != std::string::npos,
              "closing saves the place in window-win32.ini: " + saved);
        checkComBalanced("drawing engine");
    }
    {
        writeFile(placeFile, "[window]\r\nx=100\r\ny=80\r\nwidth=900\r\nheight=600\r\n");
        PlainEngineLog log;
        runOnce(PlainMode::draws, program, log);
        check(sameRect(g_watch.shownRect, 100, 80, 900, 600),
              "a saved place is where the window opens again, got " + rectText(g_watch.shownRect));
        // One unreadable number is enough to drop the whole place: y, width and height are fine
        // here, yet the window is expected at the first-start rectangle and not at a mix of both.
        writeFile(placeFile, "[window]\r\nx=ten\r\ny=80\r\nwidth=900\r\nheight=600\r\n");
        runOnce(PlainMode::draws, program, log);
        check(sameRect(g_watch.shownRect, 10, 10, 1280, 800),
              "a garbled place file counts as a first start, got " + rectText(g_watch.shownRect));
    }
    {
        PlainEngineLog log;
        const Outcome out = runOnce(PlainMode::neverDraws, program, log);
        check(out.exitCode == 0, "silent engine: ends with 0");
        // The 50 ms allow for the coarse steps of GetTickCount64. They are added on the left
        // because subtracting them from an unsigned limit below 50 would wrap around.
        check(g_watch.shown && !g_watch.gaveUp && log.framesDrawn == 0, "silent engine: the window is shown without a frame");
        // A timer never fires early, so this lower bound holds on any machine.
        check(g_watch.shownAfterMs + 50 >= static_cast<ULONGLONG>(tv::runner::FirstFrameShow::kLatest.count()),
              "silent engine: shown only once the wait ran out, after " + std::to_string(g_watch.shownAfterMs) + " ms");
        checkComBalanced("silent engine");
    }
    {
        PlainEngineLog log;
        const Outcome out = runOnce(PlainMode::fails, program, log);
        check(out.exitCode == 1, "failing engine: ends with 1");
        // Compared as a whole, so an extra or repeated message fails as well.
        check(out.told == std::string("Talvoro could not start: ") + tv::smoke::kPlainFailureReason,
              "failing engine: the message names the reason: " + out.told);
        check(!g_watch.shown, "failing engine: no window is shown");
        checkComBalanced("failing engine");
    }
    struct Missing {
        const char* name;
        std::wstring folder;
        std::string expected;
    };
    // The first folder has no data folder at all, the second has one without app.dll. The engine
    // mode is the one that works, so an exit code of 1 has to come from the missing file.
    const Missing missing[] = {
        {"no data folder", noData, "Talvoro could not start: the data folder is missing: " + narrow(noData) + "\\data"},
        {"no application library", noApp,
         "Talvoro could not start: the application library is missing: " + narrow(noApp) + "\\data\\app.dll"},
    };
    for (const Missing& m : missing) {
        PlainEngineLog log;
        const Outcome out = runOnce(PlainMode::draws, m.folder, log);
        check(out.exitCode == 1, std::string(m.name) + ": ends with 1");
        check(out.told == m.expected, std::string(m.name) + ": the message names the file: " + out.told);
        // Zero engines shows that the files are looked at before the engine is made.
        check(log.enginesCreated == 0, std::string(m.name) + ": no engine is started");
        checkComBalanced(m.name);
    }
    {
        // A thread already in the other apartment mode: the start goes on and leaves it as it was.
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        PlainEngineLog log;
        const Outcome out = runOnce(PlainMode::draws, program, log);
        check(out.exitCode == 0 && g_watch.shown, "COM in another mode: the start goes on");
        // S_FALSE says that COM is still initialised in the multithreaded mode. Had the runner
        // taken away this case's initialisation, the answer would be S_OK.
        const HRESULT still = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        check(still == S_FALSE, "COM in another mode: the runner did not uninitialise it");
        // Two calls for two successes: the one that opened this case and the probe above, which
        // counts although it answered S_FALSE.
        CoUninitialize();
        CoUninitialize();
    }
    return tv::smoke::finish("runner");
}
