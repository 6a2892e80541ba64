#pragma once

#include "screens/menus/ChapterComicType.h"
#include "screens/menus/ComicView.h"
#include "ui/scenes/Scene.h"

namespace UI
{

// The screen of the chapter comics. Each comic gets a view of its own, made from its layout in the
// comics' settings; the scene owns the current one. Once the comic has left the stack every comic group
// is released.
class ComicScene : public Scene
{
public:
    ComicScene();
    ~ComicScene() override;
    ComicScene(const ComicScene&) = delete;
    ComicScene& operator=(const ComicScene&) = delete;

    void Init(gr::Context* context, zq::AudioSystem* audio) override;
    void Activate() override;
    void InactivationComplete() override;
    lang::String GetName() const override { return "ComicScene"; }

    // The view of the chapter's comic of that kind, in place of the previous one.
    void setComicView(ChapterComicType::Enum type, int locationIndex);

    ComicView* GetComicView() const { return m_view; }

private:
    ComicView* m_view;
};

} // namespace UI
