#pragma once

namespace UI
{

// The scene stack of the user interface. So far it only keeps whether new touches and keys may be
// delivered, which level play switches off while an item flips.
class SceneManager
{
public:
    // Created on first use; lives until deleted.
    static SceneManager* Instance();

    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // While disabled, new touches and keys are not delivered.
    void SetUserInteractionEnabled(bool enabled);
    bool IsUserInteractionEnabled() const;

private:
    SceneManager();

    static SceneManager* _instance;
    bool userInteractionEnabled;
};

} // namespace UI
