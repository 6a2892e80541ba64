#pragma once

#include "lang/Array.h"
#include "lang/Object.h"
#include "lang/String.h"
#include "ui/geometry/UIAnchor.h"
#include "ui/geometry/UIPadding.h"
#include "ui/geometry/UIPoint.h"
#include "ui/geometry/UIRect.h"
#include "ui/geometry/UISize.h"
#include "ui/scenes/EventReceiver.h"

namespace Containers
{
class DataDictionary;
}

namespace gr
{
class Context;
}

namespace UI
{

class Scene;

// The node of the retained 2D view tree that every widget and screen is made of: a frame in its
// parent's coordinates, optional percent-of-screen position and size, padding and anchors, alpha, scale,
// rotation around a pivot, a background colour, visibility and interaction switches, a name, an id and
// subviews in drawing order. A view never owns its subviews; the tree, the touch routing and the animator
// keep plain pointers, and a destroyed view leaves none of them dangling.
class View : public EventReceiver, public lang::Object
{
public:
    View();
    // The root view of a scene, named "DefaultName".
    explicit View(Scene* scene);
    // Leaves its parent's list, detaches its subviews and forgets its animations and touches.
    ~View() override;
    // The tree, the touches and the animator know a view by its address.
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // ---- Touches and keys (the base ignores touches and offers keys to its subviews)
    void TouchesStarted(const Event& event) override;
    void TouchesFinishedInside(const Event& event) override;
    void TouchesFinishedOutside(const Event& event) override;
    void TouchesMovedInside(const Event& event) override;
    void TouchesMovedOutside(const Event& event) override;
    void TouchesMovedEnter(const Event& event) override;
    void TouchesMovedExit(const Event& event) override;
    // The visible, interactive subviews from the topmost down; true once one takes the key.
    bool KeyDown(const Event& event) override;

    // ---- Set-up and the frame
    virtual void Init(const UIRect& frame);
    // Reads the view keys of layout settings; every key is optional. The frame is placed later by
    // UpdateViewAnchors.
    virtual void Init(Containers::DataDictionary* settings);
    virtual void UpdateLocale();
    // The view's own content, in its own coordinates from (0, 0); screenRect is where it lies on the
    // screen.
    virtual void Draw(gr::Context* context, UIRect screenRect);
    // Every subview, hidden ones too.
    virtual void Update(float dt);

    // ---- The tree
    // Appends the child (drawn on top) unless it is already listed; the child's subtree gets this view's
    // scene. The child is not taken out of an earlier parent's list.
    virtual void AddSubview(View& child);
    // Removes the child if listed; either way the child has no parent and its subtree no scene.
    virtual void RemoveSubview(View& child);
    // Dismantles the whole subtree below this view; scenes are left as they were.
    virtual void ClearSubviews();

    // ---- Properties
    virtual void Show(bool animated);
    virtual void Hide(bool animated);
    virtual void SetScale(float scale);
    virtual void SetAlpha(float alpha);
    // 0xAARRGGBB; 0 draws no background.
    virtual void SetBackgroundColor(unsigned int color);
    // Radians.
    virtual void SetAngle(float angle);
    virtual void SetFrame(const UIRect& frame);
    // The position that centres the current size on the point, rounded up.
    virtual void SetCenter(const UIPoint& center);
    // Rounded up to whole pixels.
    virtual void SetPivot(const UIPoint& pivot);
    virtual void SetVisible(bool visible);
    virtual void SetInteraction(bool interactive);
    virtual void SetClipSubviews(bool clip);
    // Rounded up to whole pixels.
    virtual void SetPosition(const UIPoint& position);
    // Rounded to the nearest pixel.
    virtual void SetSize(const UISize& size);
    virtual void SetPadding(const UIPadding& padding);
    // Percent of the screen width (left, right) and height (top, bottom), kept as pixels.
    virtual void SetRelativePadding(const UIPadding& percent);
    virtual void SetViewAnchor(const UIAnchor& own, const UIAnchor& target, lang::String horizontalTarget,
                               lang::String verticalTarget);
    // Which of x, y, width and height follow the relative position and size.
    virtual void SetRelative(bool x, bool y, bool width, bool height);
    // Percent of the screen; the values marked relative take effect at once.
    virtual void SetRelativePosition(const UIPoint& percent);
    virtual void SetRelativeSize(const UISize& percent);
    virtual void SetViewName(const lang::String& name);
    // The view name; widgets and screen views answer their class name instead.
    virtual lang::String GetName() const;
    virtual void TouchesCancel(const Event& event);
    // Edges included, in the view's own coordinates; scale, angle and padding are ignored.
    virtual bool IsPointInView(const UIPoint& point) const;

    // ---- Tree
    void RemoveFromParentView();
    // Every view below this one (not this one) gets the scene.
    void UpdateParentScenes(Scene* scene);
    const lang::Array<View*>& GetSubviews() const { return m_subviews; }
    View* GetParentView() const { return m_parentView; }
    Scene* GetParentScene() const { return m_parentScene; }

    // ---- Accessors
    float GetScale() const { return m_scale; }
    float GetAlpha() const { return m_alpha; }
    unsigned int GetBackgroundColor() const { return m_backgroundColor; }
    float GetAngle() const { return m_angle; }
    UIRect GetFrame() const { return {m_position.x, m_position.y, m_size.width, m_size.height}; }
    const UIPoint& GetPosition() const { return m_position; }
    const UISize& GetSize() const { return m_size; }
    const UIPoint& GetPivot() const { return m_pivot; }
    const UIPadding& GetPadding() const { return m_padding; }
    int GetID() const { return m_id; }
    bool IsVisible() const { return m_visible; }
    bool IsInteractable() const { return m_interactive; }
    bool IsClippingSubviews() const { return m_clipSubviews; }
    const UIAnchor& GetViewAnchor() const { return m_ownAnchor; }
    bool IsRelativeX() const { return m_relativeX; }
    bool IsRelativeY() const { return m_relativeY; }
    const UIPoint& GetRelativePosition() const { return m_relativePosition; }
    const UISize& GetRelativeSize() const { return m_relativeSize; }
    // Always the view name, whatever GetName answers.
    const lang::String& GetViewName() const { return m_viewName; }

    // Half the size, rounded up, in the view's own coordinates.
    UIPoint GetCenter() const;
    UIPoint GetRealPivot() const;
    // The frame rounded up and scaled, with the padding added.
    UIRect GetRealFrame() const;
    // The sum of the positions up to the top of the tree (scale and angle ignored).
    UIPoint GetGlobalPosition() const;
    // A point in other's coordinates, in this view's.
    UIPoint ConvertPointFromView(const UIPoint& point, const View& other) const;

    // ---- Drawing
    // Draws the view and its subtree, preparing the context's 2D state for each view: screenRect is the
    // view's screen position with its frame size.
    void BaseDraw(gr::Context* context, UIRect screenRect);
    // Fills the frame with the background colour, its alpha scaled by the view's own alpha.
    void DrawBackgroundColor(gr::Context* context);

    // ---- Layout
    // Places the view by its anchors and relative position; withSubviews goes on through the subtree,
    // resolveTargets looks the target views up by name first and places them before this view. Each
    // call is one layout pass, in which every view is placed once; a later call places it again.
    void UpdateViewAnchors(bool withSubviews, bool resolveTargets);

    // The deepest, topmost visible and interactive view under point (in root's coordinates); root
    // itself when the point is outside it.
    static View* HitTest(const View& root, const UIPoint& point);

    // The next view's id; ids start at 1000 and are never reused.
    static int _idCounter;

private:
    // Finds the target views still unknown among the siblings, then further up the tree.
    void FindAnchorTargets();
    // Places the view by its anchors against its targets, placing them first when resolving.
    void PlaceByAnchors(bool resolveTargets);
    // Caches a target view, keeping the target's list of the views anchored to it.
    void CacheTarget(View*& slot, View* target);
    // Detaches a child without touching the list it is in.
    static void Detach(View& child);

    float m_angle;
    float m_scale;
    float m_alpha;
    UIPoint m_position;
    UISize m_size;
    unsigned int m_backgroundColor;
    View* m_parentView;
    Scene* m_parentScene;
    UIPoint m_pivot;
    bool m_clipSubviews;
    UIPadding m_padding;
    UIAnchor m_ownAnchor;
    UIAnchor m_targetAnchor;
    lang::String m_horizontalTargetName;
    lang::String m_verticalTargetName;
    View* m_horizontalTarget;
    View* m_verticalTarget;
    bool m_relativeX;
    bool m_relativeY;
    bool m_relativeWidth;
    bool m_relativeHeight;
    UIPoint m_relativePosition;
    UISize m_relativeSize;
    lang::Array<View*> m_subviews;
    int m_id;
    bool m_visible;
    bool m_interactive;
    lang::String m_viewName;
    // The views whose subview lists hold this one: its parent, and earlier parents it was not taken from.
    lang::Array<View*> m_listedIn;
    // The views whose cached targets name this one, cleared when it goes.
    lang::Array<View*> m_anchoredViews;
    // Set while the view places itself, so that a cycle of anchor targets ends.
    bool m_resolvingAnchors;
    // The layout pass that placed the view last.
    int m_placedInPass;

    // The current layout pass, and how deep its calls are nested.
    static int s_layoutPass;
    static int s_layoutDepth;
};

// The first view of the tree, depth first in list order, whose GetName equals name; null when none.
View* FindViewByName(View* view, const lang::String& name);

} // namespace UI
