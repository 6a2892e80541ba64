#include "ui/SceneManager.h"

namespace UI
{

SceneManager* SceneManager::_instance = nullptr;

SceneManager* SceneManager::Instance()
{
    if (_instance == nullptr)
    {
        _instance = new SceneManager();
    }
    return _instance;
}

SceneManager::SceneManager() : userInteractionEnabled(true) {}

SceneManager::~SceneManager()
{
    // A later initialisation in the same process starts with a new manager.
    if (_instance == this)
    {
        _instance = nullptr;
    }
}

void SceneManager::SetUserInteractionEnabled(bool enabled)
{
    userInteractionEnabled = enabled;
}

bool SceneManager::IsUserInteractionEnabled() const
{
    return userInteractionEnabled;
}

} // namespace UI
