#pragma once
// The start of the Windows program after its console is settled: COM, the data folder, the
// main window with the engine, the message loop, and the exit code.
#include "debug_console.h"

#include <functional>
#include <memory>
#include <string>

namespace tv::runner {

class EngineEmbedding;

struct RunnerStart {
    std::wstring programFolder;                    // the folder "data" lies in
    // Makes the program's engine once COM is ready and the data folder was found.
    std::function<std::unique_ptr<EngineEmbedding>()> makeEmbedding;
    std::function<void(const std::string&)> tell;  // where a failed start is told
    ConsoleKind console = ConsoleKind::none;       // an opened console is handed to the engine
};

// 0 after the window was closed and the loop ended; 1 when the start failed (told through tell).
int RunRunner(const RunnerStart& start);

// The folder of this executable, without a trailing backslash.
std::wstring ExecutableFolder();

} // namespace tv::runner
