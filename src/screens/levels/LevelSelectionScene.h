#pragma once

#include "screens/levels/LevelSelectionView.h"
#include "ui/scenes/Scene.h"

namespace UI
{

// The level picker of one chapter, registered as "LevelSelectionScene".
class LevelSelectionScene : public Scene
{
public:
    void Init(gr::Context* context, zq::AudioSystem* audio) override;
    void Activate() override;
    void Inactivate() override;
    void ActivationComplete() override;
    void InactivationComplete() override;
    lang::String GetName() const override;
    // Releases every tile's thumbnail.
    virtual void PurgeThumbs();
    virtual void SetReturningFromGame(bool returning);

    LevelSelectionView& GetLevelSelectionView() { return m_view; }

private:
    LevelSelectionView m_view;
};

} // namespace UI
