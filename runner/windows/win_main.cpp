// talvoro.exe: settles the console, then starts the engine's window and runs the message loop.
#include "debug_console.h"
#include "engine_embedding.h"
#include "failure_report.h"
#include "runner_start.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    using namespace tv::runner;
    const ConsoleKind console = PrepareConsole();
    RunnerStart start;
    start.programFolder = ExecutableFolder();
    start.makeEmbedding = makeEngineEmbedding;
    start.console = console;
    start.tell = [console](const std::string& text) { TellStartFailure(text, console); };
    return RunRunner(start);
}
