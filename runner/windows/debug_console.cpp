/*
 * Gives the process a console: the parent's when it can attach to one, otherwise a new one when a
 * debugger is present.
 */
#include "debug_console.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace tv::runner {

ConsoleKind PrepareConsole()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS))
        return ConsoleKind::parent;
    if (IsDebuggerPresent() && OpenDebugConsole())
        return ConsoleKind::opened;
    return ConsoleKind::none;
}

bool OpenDebugConsole()
{
    // Fails when the process already has a console, since it can have only one.
    if (!AllocConsole())
        return false;
    if (!std::freopen("CONOUT$", "w", stdout))
        _dup2(_fileno(stdout), 1);
    if (!std::freopen("CONOUT$", "w", stderr))
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
    return true;
}

} // namespace tv::runner
