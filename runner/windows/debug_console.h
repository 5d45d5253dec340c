#pragma once
// Where the program's text output goes: the console of the program that started it, or, for a
// start under a debugger without one, a console of its own.
namespace tv::runner {

enum class ConsoleKind { none, parent, opened };

// Attaches to the parent's console; else, under a debugger, opens one (OpenDebugConsole).
ConsoleKind PrepareConsole();

// Opens a console and points the C runtime's standard output and error at it; false when no
// console could be made. The engine re-binds its own streams once it exists.
bool OpenDebugConsole();

} // namespace tv::runner
