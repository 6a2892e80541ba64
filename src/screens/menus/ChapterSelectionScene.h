#pragma once

#include "screens/menus/ChapterSelectionView.h"
#include "ui/scenes/Scene.h"

namespace UI
{

// The chapter picker, registered as "ChapterSelectionScene".
class ChapterSelectionScene : public Scene
{
public:
    void Init(gr::Context* context, zq::AudioSystem* audio) override;
    void AboutToActivate() override;
    void Activate() override;
    void ActivationComplete() override;
    void InactivationComplete() override;
    lang::String GetName() const override;
    virtual void UpdateChapterPosition();
    virtual void SetReturningFromGame(bool returning);
    // The page is the view's to choose.
    virtual void SetActivePage(int page);

    ChapterSelectionView& GetChapterSelectionView() { return m_view; }

private:
    ChapterSelectionView m_view;
};

} // namespace UI
