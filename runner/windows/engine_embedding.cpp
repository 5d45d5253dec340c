/*
 * Fills in the engine's project description by appending fixed names to the data folder, which is
 * expected without a trailing backslash.
 */
#include "engine_embedding.h"

namespace tv::runner {

EngineProject EngineProject::fromDataFolder(const std::wstring& dataFolder, std::vector<std::string> arguments)
{
    EngineProject project;
    project.assetsPath = dataFolder + L"\\assets";
    project.icuDataPath = dataFolder + L"\\icudtl.dat";
    project.appCodePath = dataFolder + L"\\app.dll";
    project.entryPointArguments = std::move(arguments);
    return project;
}

} // namespace tv::runner
