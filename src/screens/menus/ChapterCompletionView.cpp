/*
 * Builds a completion screen from its settings and fills its card for the current chapter. Init
 * configures the widgets and creates every tile and icon slot hidden; each Show then picks the
 * card's picture, fills as many slots as there are items with icons, and lays them out. The button
 * and the back key both end in ButtonPressed, which the derived classes supply along with the
 * choice of items.
 */
#include "screens/menus/ChapterCompletionView.h"

#include "Containers/DataDictionary.h"
#include "framework/App.h"
#include "lang/Format.h"
#include "play/GameServices.h"
#include "screens/ScreenWidgets.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Event.h"
#include "world/GameState.h"
#include "world/items/ItemType.h"
#include "world/progress/GameProgressUtils.h"
#include "world/progress/LocationInfoUtils.h"

#include <algorithm>

namespace UI
{

namespace
{

// The books of the chapter selection name the pictures, one per chapter.
const char* const ChapterKeys[] = {"CLASSROOM", "BACKYARD", "BEDROOM", "TREEHOUSE"};

// The keys of the completion sheet's item icons, which are the toolbox's. The radio controller and the
// trapdoor's lever come with the truck and the trapdoor and have none of their own.
const struct
{
    zq::ItemType::Enum type;
    const char* key;
} ItemIcons[] = {
    {zq::ItemType::Shelf, "SHELF"},
    {zq::ItemType::TennisBall, "TENNIS_BALL"},
    {zq::ItemType::BowlingBall, "BOWLING_BALL"},
    {zq::ItemType::SoccerBall, "SOCCER_BALL"},
    {zq::ItemType::Balloon, "BALLOON"},
    {zq::ItemType::Scissors, "SCISSORS"},
    {zq::ItemType::Bucket, "BUCKET"},
    {zq::ItemType::Hook, "HOOK"},
    {zq::ItemType::Rope, "ROPE"},
    {zq::ItemType::MediumBox, "MEDIUM_BOX"},
    {zq::ItemType::SmallBox, "SMALL_BOX"},
    {zq::ItemType::PiggyBank, "PIGGY_BANK"},
    {zq::ItemType::BoxingGlove, "BOXING_GLOVE"},
    {zq::ItemType::Book, "BOOK"},
    {zq::ItemType::BilliardsBall, "BILLIARDS_BALL"},
    {zq::ItemType::Pipe, "PIPE"},
    {zq::ItemType::Pipe90, "PIPE90"},
    {zq::ItemType::Doll, "DOLL"},
    {zq::ItemType::Skateboard, "SKATEBOARD"},
    {zq::ItemType::Seesaw, "SEESAW"},
    {zq::ItemType::GoalStar, "STAR"},
    {zq::ItemType::Magnet, "MAGNET"},
    {zq::ItemType::Pinball, "PINBALL"},
    {zq::ItemType::PaperPlane, "PLANE"},
    {zq::ItemType::Spring, "SPRING"},
    {zq::ItemType::Dart, "DART"},
    {zq::ItemType::HangingLamp, "LAMP"},
    {zq::ItemType::LaundryBasket, "BASKET"},
    {zq::ItemType::Bumper, "BUMPER"},
    {zq::ItemType::Slingshot, "SLINGSHOT"},
    {zq::ItemType::Truck, "TRUCK"},
    {zq::ItemType::Trapdoor, "TRAPDOOR"},
    {zq::ItemType::Helicopter, "HELICOPTER"},
    {zq::ItemType::BouncyBall, "BOUNCY_BALL"},
    {zq::ItemType::ZipLine, "ZIP_LINE"},
};

// The first match wins. Null makes ShowItems leave the item out.
const char* IconKey(zq::ItemType::Enum type)
{
    for (const auto& icon : ItemIcons)
    {
        if (icon.type == type)
        {
            return icon.key;
        }
    }
    return nullptr;
}

// The most items a row of the card holds.
const int MaxColumns = 6;

// A missing key gives an empty string.
lang::String StringOr(const Containers::DataDictionary& settings, const char* key)
{
    return settings.ContainsKey(key) ? settings.GetValueString(key) : lang::String();
}

Containers::DataDictionary* Settings(const char* scene, const char* view)
{
    return ResourceProxy::Instance()->GetSettings(scene, view);
}

// The widget's entry of the view's settings.
Containers::DataDictionary* Entry(Containers::DataDictionary* settings, const char* name)
{
    return settings ? settings->GetValueDictionary(name) : nullptr;
}

} // namespace

// Only the pointers are kept, so the names must outlive the view; the derived classes pass string
// literals.
ChapterCompletionView::ChapterCompletionView(const char* sceneName, const char* viewName)
    : m_sceneName(sceneName), m_viewName(viewName), m_itemCount(0)
{
}

void ChapterCompletionView::Init(const UIRect& frame)
{
    View::Init(frame);
    Containers::DataDictionary* const settings = Settings(m_sceneName, m_viewName);
    // The background reads the view's own settings, while the other widgets each read an entry
    // nested inside them.
    ScreenWidgets::Configure(m_background, "Background", settings);
    ScreenWidgets::Configure(m_buttonNext, "ButtonNext", Entry(settings, "ButtonNext"));
    m_buttonNext.SetDelegate(this);
    ScreenWidgets::Configure(m_imageUnlockedItems, "ImageUnlockedItems",
                             Entry(settings, "ImageUnlockedItems"));
    ScreenWidgets::Configure(m_labelCongratulations, "LabelCongratulations",
                             Entry(settings, "LabelCongratulations"));
    ScreenWidgets::Configure(m_labelUnlockedItems, "LabelUnlockedItems",
                             Entry(settings, "LabelUnlockedItems"));
    for (View* child :
         std::initializer_list<View*>{&m_background, &m_imageUnlockedItems, &m_labelUnlockedItems,
                                      &m_labelCongratulations, &m_buttonNext})
    {
        AddSubview(*child);
    }
    // All slots join the card once, here. Show only changes their images, places and visibility,
    // so showing the view again adds no views.
    for (int i = 0; i < MaxItems; ++i)
    {
        m_itemTiles[i].SetVisible(false);
        m_itemIcons[i].SetVisible(false);
        m_imageUnlockedItems.AddSubview(m_itemTiles[i]);
        m_imageUnlockedItems.AddSubview(m_itemIcons[i]);
    }
    UpdateViewAnchors(true, true);
}

void ChapterCompletionView::Show(bool)
{
    const Containers::DataDictionary* const items =
        Entry(Settings(m_sceneName, m_viewName), "ImageUnlockedItems");
    const zq::GameState* const state = GameServices::Get().getGameState();
    const int chapter = state ? state->location.index : -1;
    // Without settings or a valid chapter the card is left as it was, but input is still turned on
    // below, so that Next works.
    if (items && chapter >= 0 && chapter < zq::LocationInfoUtils::ChapterCount)
    {
        // The chapter's key is put into the image name from the settings: chapter 2 supplies
        // "BEDROOM".
        m_imageUnlockedItems.SetImage(
            lang::Format(StringOr(*items, "ItemsImage"), ChapterKeys[chapter]).format(), false);
        // The card needs its final size before ShowItems, because the layout centres the items on
        // that size.
        m_imageUnlockedItems.ResizeFrameToImage(true, true);
        ShowItems(*items, chapter);
    }
    UpdateViewAnchors(true, ResolvesTargetsOnShow());
    SetInteraction(true);
}

void ChapterCompletionView::ShowItems(const Containers::DataDictionary& settings, int chapter)
{
    const lang::String tile = StringOr(settings, "ItemTile");
    const lang::String icon = StringOr(settings, "ItemIcon");
    // Starts again from the first slot, as the view may be shown more than once.
    m_itemCount = 0;
    for (const zq::ItemType::Enum type : zq::GameProgressUtils::GetChapterItems(chapter, ShowsBonusItem()))
    {
        const char* const key = IconKey(type);
        // The count moves on only for items that are shown, so a skipped one leaves no gap. The
        // limit keeps the writes below inside the arrays.
        if (!key || m_itemCount == MaxItems)
        {
            continue;
        }
        m_itemTiles[m_itemCount].SetImage(tile, false);
        m_itemTiles[m_itemCount].ResizeFrameToImage(true, true);
        m_itemIcons[m_itemCount].SetImage(lang::Format(icon, key).format(), false);
        m_itemIcons[m_itemCount].ResizeFrameToImage(true, true);
        ++m_itemCount;
    }
    // Goes over every slot, not just the filled ones, to hide those left from an earlier, longer
    // list.
    for (int i = 0; i < MaxItems; ++i)
    {
        m_itemTiles[i].SetVisible(i < m_itemCount);
        m_itemIcons[i].SetVisible(i < m_itemCount);
    }
    LayOutItems();
}

void ChapterCompletionView::LayOutItems()
{
    // Each item takes a cell of the tile's size (or of its icon's, were that larger), an eighth of a cell
    // apart; the card's art holds six to a row with room to spare.
    UISize cell = m_itemCount > 0 ? m_itemTiles[0].GetSize() : UISize{0.0f, 0.0f};
    for (int i = 0; i < m_itemCount; ++i)
    {
        cell.width = std::max(cell.width, m_itemIcons[i].GetSize().width);
        cell.height = std::max(cell.height, m_itemIcons[i].GetSize().height);
    }
    // With no items the cell has no width, and this return also keeps the column count below from
    // dividing by zero rows.
    if (cell.width <= 0.0f)
    {
        return;
    }
    const UISize card = m_imageUnlockedItems.GetSize();
    const float gap = cell.width / 8.0f;
    // n cells need n widths and n - 1 gaps, hence the extra gap on the card's side. With a card
    // 500 wide, cells of 80 and a gap of 10, 510 / 90 gives 5. At least one column is kept on a
    // card narrower than a cell.
    const int fit =
        std::min(MaxColumns, std::max(1, static_cast<int>((card.width + gap) / (cell.width + gap))));
    // Both divisions round up. Seven items with a fit of 6 take 2 rows, then 4 columns, giving
    // rows of 4 and 3 where filling each row first would give 6 and 1.
    const int rows = (m_itemCount + fit - 1) / fit;
    const int columns = (m_itemCount + rows - 1) / rows;
    const float top =
        (card.height - static_cast<float>(rows) * cell.height - static_cast<float>(rows - 1) * gap) / 2.0f;
    for (int i = 0; i < m_itemCount; ++i)
    {
        const int row = i / columns;
        // The last row may be shorter: of seven items in 4 columns, row 1 holds 7 - 4 = 3.
        const int inRow = std::min(columns, m_itemCount - row * columns);
        // Each row is centred by its own length. On the card 500 wide, four cells of 80 start at
        // 75 and three start at 120.
        const float left =
            (card.width - static_cast<float>(inRow) * cell.width - static_cast<float>(inRow - 1) * gap) /
            2.0f;
        // The gap comes from the cell's width but also separates the rows.
        const UIPoint at{left + static_cast<float>(i % columns) * (cell.width + gap),
                         top + static_cast<float>(row) * (cell.height + gap)};
        // Tile and icon are centred in the cell separately, since their sizes may differ: an icon
        // 60 wide in a cell of 80 sits 10 in from its edge.
        for (ImageView* const part : {&m_itemTiles[i], &m_itemIcons[i]})
        {
            const UISize size = part->GetSize();
            part->SetPosition(
                {at.x + (cell.width - size.width) / 2.0f, at.y + (cell.height - size.height) / 2.0f});
        }
    }
}

// The base view has the first chance at the key. Back and escape count as handled even when
// ButtonPressed ignores them because input is off.
bool ChapterCompletionView::KeyDown(const Event& event)
{
    if (View::KeyDown(event))
    {
        return true;
    }
    if (event.keyCode == framework::App::KEY_BACK || event.keyCode == framework::App::ESCAPE)
    {
        ButtonPressed(NextId());
        return true;
    }
    return false;
}

lang::String ChapterCompletionView::GetName() const
{
    return m_viewName;
}

// Nothing in this view waits for an animation to end.
void ChapterCompletionView::AnimationFinished(int) {}

} // namespace UI
