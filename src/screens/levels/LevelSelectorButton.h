#pragma once

#include "lang/String.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/LabelView.h"
#include "ui/widgets/OutlineLabelView.h"
#include "ui/widgets/View.h"

namespace zq
{
struct LocationInfo;
struct LocationState;
} // namespace zq

namespace UI
{

// The tile that stands for one level in every level list: a thumbnail in a frame, up to three stars,
// the level's number or name and a trash can. Its picture grows while it is pressed, and the number of
// an open chapter level not played yet pulses. Every tile reads its layout from the level selection's
// "LevelSelectorButton" settings.
class LevelSelectorButton : public Button
{
public:
    enum ButtonType
    {
        ButtonNone = 0,
        ButtonChapterLevel = 1,
        ButtonDownloadedLevel = 2,
        ButtonOwnLevel = 3,
        ButtonEmptyFrame = 6
    };

    LevelSelectorButton();

    void Init(const UIRect& frame) override;
    // The per-frame update of the button and its parts does not run for a tile.
    void Update(float dt) override;
    lang::String GetName() const override;
    void AnimationFinished(int id) override;
    void ZoomIn() override;
    void ZoomOut() override;

    // Shows the level as the type asks; false only for an own level without a title, which leaves the
    // tile empty.
    bool Setup(ButtonType type, int levelIndex, const zq::LocationState& state, const zq::LocationInfo& info);
    // The named thumbnail, or "DEFAULT_THUMBNAIL" when the name is empty or does not load; nothing for an
    // empty tile.
    void SetThumbImage(const lang::String& name);
    void ReleaseThumbImage();
    void SetTrashCanVisible(bool visible);
    // One step of the number's pulse.
    void AnimateButton();

    ButtonType GetType() const { return m_type; }
    int GetLevelIndex() const { return m_levelIndex; }
    const lang::String& GetThumbnailName() const { return m_thumbnailName; }
    // The running step of the pulse, 0 when none.
    int GetPulseAnimation() const { return m_pulseAnimation; }

    const View& GetPanelTop() const { return m_panelTop; }
    const ImageView& GetThumbEmpty() const { return m_thumbEmpty; }
    const ImageView& GetThumbNormal() const { return m_thumbNormal; }
    const ImageView& GetFrameEmpty() const { return m_frameEmpty; }
    const ImageView& GetFrameNormal() const { return m_frameNormal; }
    const ImageView& GetStar(int index) const { return *m_stars[index]; }
    const ImageView& GetTrash() const { return m_trash; }
    const LabelView& GetLabelNumber() const { return m_labelNumber; }
    const OutlineLabelView& GetLabelName() const { return m_labelName; }

    // The frame drawing of a level index: a fixed table, so that a chapter's tiles keep their frames.
    static int GetFrameId(int levelIndex);
    // A frame from the process's generator, never the one it gave last.
    static int GetFrameId();

    static constexpr const char* DefaultThumbnail = "DEFAULT_THUMBNAIL";
    static constexpr unsigned int LockedColor = 0xFF1C639E;

private:
    // PanelTop over the normal thumbnail, with the panel margin below it.
    void PlaceTopPanel(float scale);
    // The normal frame of the frame number.
    void SetFrameImage(int frameId);
    // Full stars up to the count, empty ones after, all shown.
    void ShowStars(int stars);
    void HideAll();
    // The thumbnail of a data-directory level, held under the tile's thumbnail name.
    void LoadDocsThumbnail(const lang::String& path);
    int Zoom(float target, float duration);
    void CancelPulse();

    int m_levelIndex;
    ButtonType m_type;
    lang::String m_thumbnailName;
    lang::String m_framePattern;
    lang::String m_starImage;
    lang::String m_emptyStarImage;
    bool m_pulseDirection;
    int m_pulseAnimation;
    View m_layoutView;
    View m_panelTop;
    ImageView m_thumbEmpty;
    ImageView m_thumbNormal;
    ImageView m_frameEmpty;
    ImageView m_frameNormal;
    ImageView m_starOne;
    ImageView m_starTwo;
    ImageView m_starThree;
    ImageView m_trash;
    LabelView m_labelNumber;
    OutlineLabelView m_labelName;
    ImageView* m_stars[3];
    lang::Array<View*> m_zoomViews;
};

} // namespace UI
