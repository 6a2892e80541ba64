#pragma once

#include "lang/String.h"
#include "screens/editor/LevelOverlaysView.h"
#include "screens/game/LevelView.h"
#include "ui/geometry/UIPoint.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/OutlineLabelView.h"
#include "ui/widgets/ToggleButton.h"
#include "ui/widgets/View.h"

namespace UI
{

// The editor's heads-up display over the level-play controller's world: the left panel with Back,
// the background button, the right panel with Play and Ready, and one line of guidance, which lies
// under the toolbox. It steers the controller through the editing steps (construction, test run,
// puzzle step).
class SandboxView : public LevelView, public ButtonDelegate
{
public:
    SandboxView();

    // A touch hides the guidance line.
    void TouchesStarted(const Event& event) override;
    bool KeyDown(const Event& event) override;
    void Init(const UIRect& frame) override;
    void Update(float dt) override;
    // The level's frame without what lies over it, which the overlays' view draws in its place.
    void Draw(gr::Context* context, UIRect screenRect) override;
    // The entrance, always animated: construction of the loaded level.
    void Show(bool animated) override;
    void Hide(bool animated) override;
    lang::String GetName() const override { return "SandboxView"; }

    void ButtonPressed(int viewId) override;
    void AnimationStarted(int) override {}
    void AnimationFinished(int id) override;

    void ShowLeftPanel(bool animated);
    void HideLeftPanel(bool animated);
    void ShowGameControls(bool animated);
    void HideGameControls(bool animated);
    void ShowSimulationControls();
    void HideSimulationControls();
    void HideInstructions();

    int GetEntranceAnimation() const { return m_entranceAnimation; }
    int GetExitAnimation() const { return m_exitAnimation; }
    bool IsLeftPanelHidden() const { return m_leftPanelHidden; }
    const Button& GetBackButton() const { return m_back; }
    const Button& GetBackgroundButton() const { return m_background; }
    const ToggleButton& GetPlayButton() const { return m_play; }
    const ToggleButton& GetReadyButton() const { return m_ready; }
    const OutlineLabelView& GetInstructions() const { return m_instructions; }
    // The text id of the guidance line last shown.
    const lang::String& GetInstructionsText() const { return m_instructionsText; }

private:
    // ---- Layout beyond the settings' anchors
    void FrameBackButton();
    void PlaceRightPanelButtons();
    void PlaceConstructionBorders();
    void PlaceInstructions();

    bool InPuzzleStep() const;
    bool IsTested() const;
    void ShowInstructions(const lang::String& textId);
    // Moves the views by the offset in duration seconds, with this view told of the end.
    int Slide(const lang::Array<View*>& views, float dx, float dy, float duration);
    void PressBack();
    void PressPlay();
    void PressReady();
    void PressBackground();

    ImageView m_sidebarLeft;
    Button m_back;
    Button m_background;
    ImageView m_sidebarRight;
    ToggleButton m_play;
    ToggleButton m_ready;
    OutlineLabelView m_instructions;
    LevelOverlaysView m_levelOverlays;
    ImageView m_constructionBorderLeft;
    ImageView m_constructionBorderRight;

    float m_leftPanelWidth;
    UIPoint m_sidebarLeftPosition;
    UIPoint m_backPosition;
    UIPoint m_rightPanelOnScreen;
    UIPoint m_rightPanelOffScreen;
    bool m_leftPanelHidden;

    int m_entranceAnimation;
    int m_exitAnimation;
    int m_leftShowAnimation;
    int m_leftHideAnimation;
    int m_backgroundShowAnimation;
    int m_backgroundHideAnimation;
    int m_rightShowAnimation;
    int m_rightHideAnimation;

    int m_toolboxCount;
    bool m_pendingReturn;
    bool m_pendingBack;

    lang::String m_textWorkingContraption;
    lang::String m_textCompleteDesign;
    lang::String m_textThreeStars;
    lang::String m_textPiecesToToolbox;
    lang::String m_textAtleastOneItem;
    lang::String m_instructionsText;
};

} // namespace UI
