#pragma once
// A stand-in engine for the runner's smoke program: its view is a plain child window that
// "draws" a frame when asked to redraw (and on WM_PAINT), and it records what the runner did.
#include "engine_embedding.h"

#include <memory>
#include <string>
#include <vector>

namespace tv::smoke {

enum class PlainMode { draws, neverDraws, fails };

struct PlainEngineLog {
    int enginesCreated = 0;
    int framesDrawn = 0;
    bool shownByFrame = false;          // the window was visible right after the next-frame callback
    bool visibleBeforeFrame = false;    // the window was visible when the first frame came
    std::vector<std::string> arguments; // the project's entry point arguments
    std::vector<std::string> registered; // plugins, in registration order
};

inline constexpr const char* kPlainFailureReason = "the stand-in engine refused to start";

std::unique_ptr<runner::EngineEmbedding> makePlainEngine(PlainMode mode, PlainEngineLog& log);

} // namespace tv::smoke
