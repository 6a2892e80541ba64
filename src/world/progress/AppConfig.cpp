#include "world/progress/AppConfig.h"

namespace zq
{

const char* const AppConfig::GameProgressFile = "GameProgress.bin";
const char* const AppConfig::SolutionsDir = "Solutions";
const char* const AppConfig::SandboxDir = "Sandbox";
const char* const AppConfig::DownloadedDir = "Downloaded";
const char* const AppConfig::FeaturedDir = "Featured";
const char* const AppConfig::StateDir = "State";

} // namespace zq
