#pragma once

#include "lang/String.h"
#include "util/Installed.h"
#include "world/records/AudioId.h"

class GameScreenController;
class LevelUploader;

namespace zq
{
struct AudioSystem;
struct GameResources;
struct GameState;
class GraphicsDevice;
} // namespace zq

// What the level-play controller, the sharing manager and the screens ask of the application: its game
// objects, its music, the loading of levels and the few things of the layers above that level play
// needs. The application installs itself as it is made and takes itself away as it goes, so that code
// run without one (a tool's level runner) finds none.
class GameServices : public util::Installed<GameServices>
{
public:
    // The running application's services; only called where one runs.
    static GameServices& Get();

    // ---- The game's objects; null before game set-up
    virtual zq::GameState* getGameState() const = 0;
    virtual zq::GameResources* getGameScreenResources() const = 0;
    virtual zq::GraphicsDevice* getGraphicsDevice() const = 0;
    virtual zq::AudioSystem* getAudioSystem() const = 0;
    virtual GameScreenController* getGameScreenController() const = 0;

    // ---- What the application does for them
    virtual void playMusic(zq::AudioId::Enum id) = 0;
    virtual void stopMusic() = 0;
    // While suspended, the application's frame does nothing at all.
    virtual void suspendUpdates(bool suspend) = 0;
    // Makes the index the current level of the current location and builds the game state from its file;
    // false, with only the index changed, when the file cannot be read or applied.
    virtual bool selectLevel(int index, bool fromAssets) = 0;
    // Rebuilds the world from a solution file of the data directory; false, with the world as it was, when
    // the file cannot be read or applied.
    virtual bool createWorldFromSolution(const lang::String& path, bool forSetUp) = 0;

    // ---- What level play asks of the layers above it
    // Where the player's own levels go when shared.
    virtual LevelUploader& getLevelUploader() const = 0;
    // A chapter or shared level has started; the ads count them.
    virtual void levelStarted() = 0;
    // While disabled, the screens take no touch: an item's flip runs undisturbed.
    virtual void setUserInteractionEnabled(bool enabled) = 0;
    // The screens forget the picture they hold of the file, so that the next use reads the file again.
    virtual void releaseSprite(const lang::String& path) = 0;
    // True while a control of the screens owns a touch; the level then takes none.
    virtual bool touchesReservedByUI() const = 0;

protected:
    virtual ~GameServices() = default;
};
