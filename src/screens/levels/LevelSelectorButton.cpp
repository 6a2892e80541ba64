/*
 * Builds one level tile, fills it for a given level and animates it. Init() must run first: it
 * creates the views from the settings and reads the picture names and the frame pattern that
 * Setup() uses later. Setup() can be called again for another level or type, and its type then
 * decides what SetThumbImage() and SetTrashCanVisible() do. The tile holds one thumbnail sprite at
 * a time under m_thumbnailName, and ReleaseThumbImage() gives it back before another is taken. The
 * number's pulse is a chain of single steps in which AnimationFinished() starts the next, while
 * the press zoom runs apart from it on the panel and its parts.
 */
#include "screens/levels/LevelSelectorButton.h"

#include "Containers/DataDictionary.h"
#include "lang/Format.h"
#include "play/ThumbnailUtils.h"
#include "shell/DeviceParams.h"
#include "shell/GameParams.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Animator.h"
#include "world/base/math/Random.h"
#include "world/levels/LocationInfo.h"
#include "world/levels/LocationState.h"
#include "world/progress/LevelInfoUtils.h"
#include "world/progress/LocationStateUtils.h"
#include "world/progress/SerializationUtils.h"

#include <cmath>

namespace UI
{

namespace
{

// Indexed by level, with values from 1 to 4 that fill the frame pattern. Neighbours can be equal,
// as the two 2s at indexes 7 and 8 are, unlike in the random draw.
const int FrameIds[zq::LocationInfo::MaxLevels] = {
    3, 1, 2, 4, 1, 4, 1, 2, 2, 1, 4, 3, 3, 4, 3, 2, 1, 4, 1, 2, 4, 3, 2, 4, 3, 2, 3, 4, 2, 3, 1, 2,
    3, 1, 4, 2, 4, 2, 3, 4, 4, 1, 4, 1, 3, 4, 3, 4, 1, 3, 4, 2, 3, 2, 1, 3, 2, 1, 4, 3, 4, 1, 2, 1,
    1, 4, 2, 4, 3, 2, 1, 2, 2, 4, 2, 1, 4, 1, 3, 2, 2, 1, 4, 3, 3, 4, 1, 2, 4, 1, 4, 2, 3, 2, 1, 4};

// The largest thumbnail the data-directory levels are stored with.
const int MaxDocsThumbnailSize = 175;
// Limits for the titles of downloaded and own levels. The other types set both limits to -1.
const int NameLetters = 20;
const int NameRows = 2;
// A share of the native screen height: at a height of 1000 the margin is 27.2.
const float PanelMargin = 0.0272f;
const float PressedScale = 1.15f;
// The pressed scale on top of the widescreen resting scale: 0.89 * 1.15 = 1.0235. A change to
// either factor has to be carried over here by hand.
const float PressedScaleWidescreen = 1.0235f;
const float PressDuration = 0.1f;
const float ReleaseDuration = 0.05f;
// A multiple of the resting scale, so the widescreen number grows to 0.89 * 1.1 = 0.979.
const float PulseScale = 1.1f;
const float PulseDuration = 0.25f;
// The delay before the growing step only. One full beat is 0.75 of waiting, 0.25 of growing and
// 0.25 of shrinking, 1.25 together.
const float PulsePause = 0.75f;

// The scale of a tile's parts at rest, to which both the pulse and the press zoom return.
float WidescreenFactor()
{
    return zq::DeviceParams::AssetScalingForWidescreen ? 0.89f : 1.0f;
}

// The path is relative to the tile's own settings: "Thumb" is looked up as
// "LevelSelectorButton/Thumb". The result can be null, which StringOf() checks for.
Containers::DataDictionary* Settings(const char* path)
{
    return ResourceProxy::Instance()->GetSettings("LevelSelectionScene",
                                                  lang::Format("LevelSelectorButton/{0}", path).format());
}

// A missing dictionary or key gives an empty string, so a gap in the settings is not reported
// here.
lang::String StringOf(const char* path, const char* key)
{
    const Containers::DataDictionary* const settings = Settings(path);
    return settings && settings->ContainsKey(key) ? settings->GetValueString(key) : lang::String();
}

// The frame number the generator gave last; 0 before the first draw.
int& LastFrameId()
{
    static int last = 0;
    return last;
}

// One generator for all tiles, made at the first draw and kept until the process ends. The fixed
// seed starts each run from the same state.
zq::Random& FrameGenerator()
{
    static zq::Random* const generator = []
    {
        zq::Random* const random = new zq::Random();
        random->SetSeed(1);
        return random;
    }();
    return *generator;
}

} // namespace

// Index -1 and ButtonNone mark a tile without a level. m_stars points at the tile's own three star
// views so that loops can reach them by index.
LevelSelectorButton::LevelSelectorButton()
    : m_levelIndex(-1), m_type(ButtonNone), m_pulseDirection(true),
      m_pulseAnimation(0), m_stars{&m_starOne, &m_starTwo, &m_starThree}
{
}

// An index outside the table, such as the -1 of a tile without a level, gets the first entry, 3.
int LevelSelectorButton::GetFrameId(int levelIndex)
{
    return levelIndex >= 0 && levelIndex < zq::LocationInfo::MaxLevels ? FrameIds[levelIndex] : FrameIds[0];
}

// Draws until the number differs from the last one: after a 3, another 3 is thrown away and a 1 is
// kept. The last number is shared by all tiles, so tiles filled one after the other get different
// frames. It starts at 0, which lets the first draw through.
int LevelSelectorButton::GetFrameId()
{
    int frame = FrameGenerator().GetInt(1, 4);
    while (frame == LastFrameId())
    {
        frame = FrameGenerator().GetInt(1, 4);
    }
    LastFrameId() = frame;
    return frame;
}

void LevelSelectorButton::Init(const UIRect& frame)
{
    Button::Init(frame);
    m_layoutView.SetViewName("LayoutView");
    m_layoutView.Init(UIRect{0, 0, frame.width, frame.height});

    m_panelTop.SetViewName("PanelTop");
    m_panelTop.Init(Settings("PanelTop"));

    // The placeholder's name is kept as the current thumbnail, so the first ReleaseThumbImage()
    // releases that sprite.
    m_thumbnailName = StringOf("Thumb", "ImageThumb");
    m_thumbEmpty.SetViewName("ThumbEmpty");
    m_thumbEmpty.Init(Settings("Thumb"));
    // The picture is set here only to give the view its size. It is taken off again below, which
    // leaves a plain area in the locked colour.
    m_thumbEmpty.SetImage(m_thumbnailName, false);
    m_thumbEmpty.ResizeFrameToImage(true, true);
    m_thumbEmpty.SetBackgroundColor(LockedColor);
    m_thumbEmpty.SetImage(lang::String(), false);
    m_thumbEmpty.SetPivot(m_thumbEmpty.GetCenter());
    m_thumbEmpty.SetVisible(false);

    m_thumbNormal.SetViewName("ThumbNormal");
    m_thumbNormal.Init(Settings("Thumb"));
    m_thumbNormal.SetImage(m_thumbnailName, false);
    m_thumbNormal.ResizeFrameToImage(true, true);
    m_thumbNormal.SetVisible(false);

    m_framePattern = StringOf("Frame", "ImageLevel");
    m_frameEmpty.SetViewName("FrameEmpty");
    m_frameEmpty.Init(Settings("Frame"));
    m_frameEmpty.ResizeFrameToImage(true, true);
    // The centre depends on the size, so the pivot is set after the resize.
    m_frameEmpty.SetPivot(m_frameEmpty.GetCenter());
    m_frameEmpty.SetVisible(false);
    m_frameNormal.SetViewName("FrameNormal");
    m_frameNormal.Init(Settings("Frame"));
    m_frameNormal.SetVisible(false);

    m_starImage = StringOf("Stars", "Image");
    m_emptyStarImage = StringOf("Stars", "ImageEmpty");
    const char* const starPaths[] = {"Stars/One", "Stars/Two", "Stars/Three"};
    const char* const starNames[] = {"StarOne", "StarTwo", "StarThree"};
    for (int i = 0; i < 3; ++i)
    {
        m_stars[i]->SetViewName(starNames[i]);
        m_stars[i]->Init(Settings(starPaths[i]));
        m_stars[i]->SetVisible(false);
    }

    m_labelName.SetViewName("LabelName");
    m_labelName.Init(Settings("LabelName"));
    m_labelName.SetNonLocalizedText(lang::String());
    m_labelName.SetSize(UISize{m_layoutView.GetSize().width * 0.92f, -1});
    m_labelName.SetVisible(false);
    m_labelNumber.SetViewName("LabelNumber");
    m_labelNumber.Init(Settings("LabelNumber"));
    m_labelNumber.SetVisible(false);
    m_trash.SetViewName("Trash");
    m_trash.Init(Settings("Trash"));
    m_trash.SetVisible(false);

    AddSubview(m_layoutView);
    m_layoutView.AddSubview(m_panelTop);
    m_layoutView.AddSubview(m_labelName);
    // The list order is the order of adding: thumbnails, frames, number, stars, trash can. The
    // name label is not among them because it belongs to the layout view, outside the panel that
    // the press zoom scales.
    View* const parts[] = {&m_thumbEmpty, &m_thumbNormal, &m_frameEmpty, &m_frameNormal, &m_labelNumber,
                           &m_starOne,    &m_starTwo,     &m_starThree,  &m_trash};
    for (View* const part : parts)
    {
        m_panelTop.AddSubview(*part);
        part->SetInteraction(false);
    }
    m_layoutView.SetInteraction(false);
    m_panelTop.SetInteraction(false);
    m_labelName.SetInteraction(false);

    if (zq::DeviceParams::AssetScalingForWidescreen)
    {
        // The casts give the list elements one common type, without which the loop could not
        // deduce the type of the braced list.
        for (View* const view : {static_cast<View*>(&m_panelTop), static_cast<View*>(&m_thumbEmpty),
                                 static_cast<View*>(&m_thumbNormal), static_cast<View*>(&m_frameEmpty),
                                 static_cast<View*>(&m_frameNormal), static_cast<View*>(&m_labelNumber)})
        {
            view->SetScale(WidescreenFactor());
        }
    }
}

void LevelSelectorButton::Update(float) {}

lang::String LevelSelectorButton::GetName() const
{
    return "LevelSelectorButton";
}

// Centres the panel by the thumbnail's present frame, so the thumbnail must have its size already.
// In a tile 200 wide, a thumbnail 160 wide puts the panel at x = 20. With a screen height of 1000
// and a scale of 0.89 the panel is about 24.2 higher than the thumbnail.
void LevelSelectorButton::PlaceTopPanel(float scale)
{
    const UIRect thumb = m_thumbNormal.GetRealFrame();
    const float margin = PanelMargin * static_cast<float>(zq::GameParams::NativeScreenHeight);
    m_panelTop.Init(
        UIRect{(GetSize().width - thumb.width) * 0.5f, 0, thumb.width, thumb.height + margin * scale});
}

// The resize follows the image because the view takes its size from it.
void LevelSelectorButton::SetFrameImage(int frameId)
{
    m_frameNormal.SetImage(lang::Format(m_framePattern, frameId).format(), false);
    m_frameNormal.ResizeFrameToImage(true, true);
}

// With a count of 2, indexes 0 and 1 are full and index 2 is empty. A count of 0 shows three empty
// stars, so callers that want none hide the views themselves.
void LevelSelectorButton::ShowStars(int stars)
{
    for (int i = 0; i < 3; ++i)
    {
        m_stars[i]->SetImage(stars > i ? m_starImage : m_emptyStarImage, false);
        m_stars[i]->ResizeFrameToImage(true, true);
        m_stars[i]->SetVisible(true);
    }
}

void LevelSelectorButton::HideAll()
{
    View* const parts[] = {&m_thumbEmpty, &m_thumbNormal, &m_frameEmpty,  &m_frameNormal, &m_starOne,
                           &m_starTwo,    &m_starThree,   &m_labelNumber, &m_labelName,   &m_trash};
    for (View* const part : parts)
    {
        part->SetVisible(false);
    }
}

// Clearing the id also ends the chain: AnimationFinished() no longer recognises the cancelled step
// and starts no other. The label's scale and the direction stay as they were, and Setup() resets
// them for a chapter level.
void LevelSelectorButton::CancelPulse()
{
    if (m_pulseAnimation != 0)
    {
        Animator::Instance()->CancelAnimation(m_pulseAnimation);
        m_pulseAnimation = 0;
    }
}

// The old sprite is released first, while m_thumbnailName still holds its name. If loading fails,
// the name stays empty and the view has no picture; the default thumbnail is used only by
// SetThumbImage().
void LevelSelectorButton::LoadDocsThumbnail(const lang::String& path)
{
    ReleaseThumbImage();
    if (ResourceProxy::Instance()->ReloadLoadSpriteFromDocs(path))
    {
        m_thumbnailName = path;
        m_thumbNormal.SetImage(path, false);
        m_thumbNormal.SetDrawMode(DRAW_MODE_FIT);
        m_thumbNormal.SetPivot(m_thumbNormal.GetCenter());
    }
}

bool LevelSelectorButton::Setup(ButtonType type, int levelIndex, const zq::LocationState& state,
                                const zq::LocationInfo& info)
{
    m_type = type;
    m_levelIndex = levelIndex;
    // The tile may still be pulsing for the level it showed before.
    CancelPulse();
    const float s = WidescreenFactor();
    // Guards the level arrays below. A chapter level outside the range counts as locked.
    const bool inList = levelIndex >= 0 && levelIndex < zq::LocationInfo::MaxLevels;

    switch (type)
    {
    case ButtonChapterLevel:
    {
        // This case does not touch the thumbnail's picture, which SetThumbImage() supplies.
        const int status = inList ? state.levels[levelIndex].status : zq::LocationState::Locked;
        // The status values are compared by order: up to Locked the level is closed, and from
        // Completed on it shows stars.
        const bool locked = status <= zq::LocationState::Locked;
        SetFrameImage(GetFrameId(levelIndex));
        PlaceTopPanel(s);
        const lang::String title = zq::LevelInfoUtils::LoadLevelTitle(levelIndex, info, true);
        m_labelName.SetMaxLetters(-1);
        m_labelName.SetMaxRows(-1);
        // A cancelled pulse can leave the label between two scales, so the resting scale is set
        // again.
        m_labelNumber.SetScale(s);
        if (locked)
        {
            m_labelNumber.SetNonLocalizedText("?");
        }
        else
        {
            // Levels are counted from 1 on screen: index 0 shows "1".
            m_labelNumber.SetNonLocalizedText(lang::Format("{0}", levelIndex + 1).format());
            m_labelName.SetText(title, lang::String());
        }
        m_labelNumber.SetPivot(m_labelNumber.GetCenter());
        // The pulse begins with the step to the resting scale, which has no delay.
        m_pulseDirection = true;
        m_labelNumber.SetVisible(true);
        m_labelName.SetVisible(!locked);
        m_thumbEmpty.SetVisible(locked);
        m_thumbNormal.SetVisible(!locked);
        m_frameNormal.SetVisible(true);
        m_frameEmpty.SetVisible(false);
        // A completed level without stars shows three empty ones, while a level not completed
        // shows none at all.
        if (status >= zq::LocationState::Completed)
        {
            ShowStars(zq::LocationStateUtils::GetLevelStarCount(state, levelIndex));
        }
        else
        {
            for (ImageView* const star : m_stars)
            {
                star->SetVisible(false);
            }
        }
        m_trash.SetVisible(false);
        UpdateViewAnchors(true, false);
        if (status == zq::LocationState::Playable &&
            !zq::LocationStateUtils::IsLevelPlayed(state, levelIndex))
        {
            if (m_pulseAnimation == 0)
            {
                AnimateButton();
            }
        }
        else
        {
            CancelPulse();
        }
        return true;
    }
    case ButtonDownloadedLevel:
    case ButtonOwnLevel:
    {
        const lang::String title = zq::LevelInfoUtils::LoadLevelTitle(levelIndex, info, false);
        if (type == ButtonOwnLevel && title.length() == 0)
        {
            // With the type back at ButtonNone, SetThumbImage() ignores the tile and
            // SetTrashCanVisible() keeps the trash can hidden.
            m_levelIndex = -1;
            m_type = ButtonNone;
            UpdateViewAnchors(true, false);
            return false;
        }
        // Own levels get a new random frame at each setup, while a downloaded level keeps the
        // frame of its index.
        SetFrameImage(type == ButtonOwnLevel ? GetFrameId() : GetFrameId(levelIndex));
        PlaceTopPanel(s);
        m_labelName.SetMaxLetters(NameLetters);
        m_labelName.SetMaxRows(NameRows);
        m_labelName.SetNonLocalizedText(title);
        // The thumbnail beside the level in its own folder, at the largest size stored there.
        const int size =
            std::min(ThumbnailUtils::GetThumbnailSize(ThumbnailUtils::Level), MaxDocsThumbnailSize);
        // A level "abc" gives "abc_175.jpg" when the thumbnail size is 175 or more, and
        // "abc_128.jpg" when it is 128. Outside the list the name stays empty and the present
        // picture is kept.
        const lang::String file =
            inList ? lang::Format("{0}_{1}{2}", info.levels[levelIndex], size, ".jpg").format()
                   : lang::String();
        if (file.length() > 0)
        {
            LoadDocsThumbnail(zq::SerializationUtils::AllocPathFromDocs(info.folder, file));
        }
        m_thumbNormal.SetVisible(true);
        m_frameNormal.SetVisible(true);
        m_thumbEmpty.SetVisible(false);
        m_frameEmpty.SetVisible(false);
        m_labelName.SetVisible(true);
        m_labelNumber.SetVisible(false);
        // Own levels have no stars, and a downloaded level with a count of 0 shows none instead of
        // three empty ones.
        const int stars = type == ButtonDownloadedLevel && inList
                              ? zq::LocationStateUtils::GetLevelStarCount(state, levelIndex)
                              : 0;
        if (stars >= 1)
        {
            ShowStars(stars);
        }
        else
        {
            for (ImageView* const star : m_stars)
            {
                star->SetVisible(false);
            }
        }
        break;
    }
    case ButtonEmptyFrame:
    {
        // No thumbnail shows here, so the panel is placed by the empty frame, with the margin left
        // unscaled.
        const UIRect frame = m_frameEmpty.GetRealFrame();
        const float margin = PanelMargin * static_cast<float>(zq::GameParams::NativeScreenHeight);
        m_panelTop.Init(
            UIRect{(GetSize().width - frame.width) * 0.5f, 0, frame.width, frame.height + margin});
        m_labelName.SetMaxLetters(-1);
        m_labelName.SetMaxRows(-1);
        // Has to come before the empty frame is shown, because it hides that frame too.
        HideAll();
        m_frameEmpty.SetVisible(true);
        m_frameEmpty.SetPivot(m_frameEmpty.GetCenter());
        ReleaseThumbImage();
        break;
    }
    default:
        m_labelName.SetMaxLetters(-1);
        m_labelName.SetMaxRows(-1);
        HideAll();
        ReleaseThumbImage();
        break;
    }
    UpdateViewAnchors(true, false);
    return true;
}

// Needs the type that Setup() stored: chapter levels load from the level thumbnails, downloaded
// and own levels from the data directory.
void LevelSelectorButton::SetThumbImage(const lang::String& name)
{
    if (m_type == ButtonNone || m_type == ButtonEmptyFrame)
    {
        return;
    }
    ReleaseThumbImage();
    m_thumbnailName = name;
    bool loaded = false;
    if (name.length() > 0)
    {
        ResourceProxy* const proxy = ResourceProxy::Instance();
        loaded = m_type == ButtonChapterLevel ? proxy->ReloadLoadSpriteFromLevelThumbs(name) != nullptr
                                              : proxy->ReloadLoadSpriteFromDocs(name) != nullptr;
    }
    // An empty name arrives here too, since loaded is still false.
    if (!loaded)
    {
        m_thumbnailName = DefaultThumbnail;
    }
    m_thumbNormal.SetImage(m_thumbnailName, false);
    m_thumbNormal.SetDrawMode(DRAW_MODE_FIT);
    m_thumbNormal.SetPivot(m_thumbNormal.GetCenter());
}

// The view lets go of the picture before the sprite is released, so it does not refer to a
// released one. Clearing the name makes a second call release nothing.
void LevelSelectorButton::ReleaseThumbImage()
{
    m_thumbNormal.SetImage(lang::String(), false);
    if (m_thumbnailName.length() > 0)
    {
        ResourceProxy::Instance()->ReleaseSprite(m_thumbnailName);
    }
    m_thumbnailName.clear();
}

void LevelSelectorButton::SetTrashCanVisible(bool visible)
{
    m_trash.SetVisible(visible && (m_type == ButtonDownloadedLevel || m_type == ButtonOwnLevel));
}

// Starts from the label's current values and changes the scale, so its other values stay. Without
// widescreen scaling the steps alternate between 1.0 at once and 1.1 after the pause.
void LevelSelectorButton::AnimateButton()
{
    AnimationParameters parameters = Animator::CurrentValues(m_labelNumber);
    const float s = WidescreenFactor();
    if (m_pulseDirection)
    {
        parameters.scale = s;
        parameters.curve = 2;
        parameters.delay = 0.0f;
    }
    else
    {
        parameters.scale = PulseScale * s;
        parameters.curve = 1;
        parameters.delay = PulsePause;
    }
    parameters.duration = PulseDuration;
    parameters.repeat = 1;
    // Flipped before the step starts, so the next call goes the other way.
    m_pulseDirection = !m_pulseDirection;
    m_pulseAnimation = Animator::Instance()->Animate(&m_labelNumber, parameters, this);
}

void LevelSelectorButton::AnimationFinished(int id)
{
    // The test for 0 keeps an id of 0 from matching when no pulse is running. Other ids go on to
    // the base class.
    if (id != 0 && id == m_pulseAnimation)
    {
        AnimateButton();
        return;
    }
    Button::AnimationFinished(id);
}

int LevelSelectorButton::Zoom(float target, float duration)
{
    m_zoomViews.clear();
    View* const views[] = {&m_panelTop,   &m_frameEmpty,  &m_frameNormal,
                           &m_thumbEmpty, &m_thumbNormal, &m_labelNumber};
    for (View* const view : views)
    {
        m_zoomViews.add(view);
    }
    AnimationParameters parameters{};
    // This is a change of scale and not a final one. With panel and tile at 1.0, a target of 1.15
    // gives 0.15, and the way back to 1.0 gives -0.15. A tile scaled to 0.95 takes another 0.05
    // off, which leaves 0.10. The panel's scale is measured for all the views.
    parameters.scale = (target - m_panelTop.GetScale()) - (1.0f - GetScale());
    parameters.curve = 4;
    parameters.duration = duration;
    parameters.repeat = 1;
    return Animator::Instance()->Animate(m_zoomViews, parameters, this);
}

// Enlarges the tile, and ZoomIn() brings it back to rest. A press animation that is still recorded
// blocks a second one, which would be measured from a half-grown panel.
void LevelSelectorButton::ZoomOut()
{
    if (GetPressAnimation() == 0)
    {
        SetPressAnimation(
            Zoom(zq::DeviceParams::AssetScalingForWidescreen ? PressedScaleWidescreen : PressedScale,
                 PressDuration));
    }
}

void LevelSelectorButton::ZoomIn()
{
    if (GetReleaseAnimation() == 0)
    {
        SetReleaseAnimation(Zoom(WidescreenFactor(), ReleaseDuration));
    }
}

} // namespace UI
