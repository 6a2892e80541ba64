#pragma once

namespace lang
{
class String;
}

namespace game
{

class Sprite;

// Finds loaded sprites by name for a composite sprite set while it loads.
class SpriteProvider
{
public:
    // Null when no loaded sprite has the name.
    virtual Sprite* getSprite(const lang::String& name) = 0;

protected:
    // Providers are never deleted through this interface.
    ~SpriteProvider() = default;
};

} // namespace game
