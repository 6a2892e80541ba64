/*
 * Turns a property list of scenes into a layout that has been checked whole, or into a single
 * error message. Loading reads the asset into a dictionary and hands it on to the reading step,
 * which runs one checker over the scenes in turn and builds the layout object only when all of
 * them pass. The checker compares entries with tables of key rules, its own for "Load" and
 * "Animate" and those of the widget class for the rest, and stops at the first problem. The later
 * calls, which load resources and work out animations, read values without testing their types
 * again, so they depend on that check having run first.
 */
#include "GalleryLayout.h"

#include "Containers/DataDictionary.h"
#include "GalleryClass.h"
#include "game/Anchor.h"
#include "lang/Throwable.h"
#include "ui/geometry/UIAnchor.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/widgets/View.h"
#include "world/progress/SerializationUtils.h"

#include <cmath>

namespace gallery
{

namespace
{

using Containers::DataDictionary;

// ---- The gallery's own keys

const char* const ClassKey = "Class";
const char* const SubviewsKey = "Subviews";
const char* const VisibleKey = "Visible";
const char* const OnTapKey = "OnTap";
const char* const OnPressKey = "OnPress";
const char* const AnimateKey = "Animate";
const char* const LoadKey = GalleryLayout::LoadKey;

// The entry without a key ends the table, and its null nested pointer says that no further list
// follows; its kind is never looked at. The order here is also the order in which an error message
// lists the keys.
const KeyRule LoadRules[] = {
    {"SpriteSheets", KeyRule::STRINGS, nullptr}, {"CompoSpriteSets", KeyRule::STRINGS, nullptr},
    {"Fonts", KeyRule::STRINGS, nullptr},        {"Settings", KeyRule::STRINGS, nullptr},
    {"Localization", KeyRule::BOOL, nullptr},    {"Common", KeyRule::BOOL, nullptr},
    {nullptr, KeyRule::INTEGER, nullptr}};

// The table settles only the types. Ranges are tested in Checker::Animate and the values for
// absent keys come from GalleryLayout::Animation, so a new key has to be added there as well to
// have an effect.
const KeyRule AnimateRules[] = {{"X", KeyRule::NUMBER, nullptr},       {"Y", KeyRule::NUMBER, nullptr},
                                {"W", KeyRule::NUMBER, nullptr},       {"H", KeyRule::NUMBER, nullptr},
                                {"Angle", KeyRule::NUMBER, nullptr},   {"Alpha", KeyRule::NUMBER, nullptr},
                                {"Scale", KeyRule::NUMBER, nullptr},   {"PivotX", KeyRule::NUMBER, nullptr},
                                {"PivotY", KeyRule::NUMBER, nullptr},  {"Curve", KeyRule::INTEGER, nullptr},
                                {"Delay", KeyRule::NUMBER, nullptr},   {"Duration", KeyRule::NUMBER, nullptr},
                                {"Repeat", KeyRule::INTEGER, nullptr}, {nullptr, KeyRule::INTEGER, nullptr}};

// Larger layouts are no gallery's.
const int MaxLayoutBytes = 1 << 20;

// ---- Checking

lang::String quoted(const lang::String& text)
{
    return lang::String("\"") + text + "\"";
}

bool isHorizontalAnchor(const lang::String& word)
{
    // HNONE is also the result that counts as "word not known" here, so the word itself has to be
    // accepted before the conversion is asked.
    return word == "HNONE" || UIAnchor::fromString(word, "").horizontal != UIAnchor::HNONE;
}

bool isVerticalAnchor(const lang::String& word)
{
    return word == "VNONE" || UIAnchor::fromString("", word).vertical != UIAnchor::VNONE;
}

bool isFontAnchor(const lang::String& word)
{
    // A scratch anchor that only receives the parse; its starting value does not matter, because
    // the answer is whether fromString throws.
    game::Anchor anchor = {game::Anchor::TOP, game::Anchor::LEFT};
    try
    {
        anchor.fromString(word.c_str());
    }
    catch (const lang::Throwable&)
    {
        return false;
    }
    // Empty text is refused here even if the parse let it through without throwing.
    return word.length() > 0;
}

// An empty array passes, as the loop then finds nothing to object to.
bool IsStrings(const DataDictionary& dictionary, const lang::String& key)
{
    if (dictionary.GetValueType(key) != Containers::TYPE_ARRAY)
    {
        return false;
    }
    const DataDictionary& array = *dictionary.GetValueArray(key);
    for (int i = 0; i < array.Size(); ++i)
    {
        if (array.GetValueType(array.GetKeys()[i]) != Containers::TYPE_STRING)
        {
            return false;
        }
    }
    return true;
}

// The next rule of a list, going on with the list that an ending rule names; null at the very end.
const KeyRule* nextRule(const KeyRule* rule)
{
    // A loop rather than a single step, because the list gone on with may itself begin with an
    // ending rule. For a class list {A, end -> base} and a base list {B, end -> null}, the walk
    // gives A, B and then null.
    while (rule && !rule->key)
    {
        rule = rule->nested;
    }
    return rule;
}

const KeyRule* ruleOf(const KeyRule* rules, const lang::String& key)
{
    // Stepping to rule + 1 stays inside the table: nextRule returns only rules with a key, and at
    // least the ending rule comes after such a one. The first match wins, so a class's own rule
    // takes precedence over one with the same key in the list it goes on with.
    for (const KeyRule* rule = nextRule(rules); rule; rule = nextRule(rule + 1))
    {
        if (key == rule->key)
        {
            return rule;
        }
    }
    return nullptr;
}

lang::String keyNames(const KeyRule* rules)
{
    lang::String names;
    for (const KeyRule* rule = nextRule(rules); rule; rule = nextRule(rule + 1))
    {
        // The first name goes in without a comma, so the result reads "X, Y, W"; a list without
        // keys gives empty text.
        names = names.length() > 0 ? names + ", " + rule->key : lang::String(rule->key);
    }
    return names;
}

// Checks one layout: each failure is the first problem found, with the entry's path.
class Checker
{
public:
    // Both arguments are kept as references, so the dictionary and the error text must outlive the
    // checker. The error is written only when something fails.
    Checker(const DataDictionary& scenes, lang::String& error) : m_scenes(scenes), m_error(error) {}

    // The order matters: all widget names of the scene are gathered before any widget is checked,
    // since a tap or a setting may name a widget that comes later in the file.
    bool Scene(const lang::String& name)
    {
        if (m_scenes.GetValueType(name) != Containers::TYPE_DICT)
        {
            return Fail(name, "a scene is a dictionary of widgets");
        }
        const DataDictionary& widgets = *m_scenes.GetValueDictionary(name);
        // Wrapping the table in a rule of its own lets Value check "Load" like any nested
        // dictionary. No rule in the table is of kind WIDGET, so this can run before the names are
        // gathered.
        const KeyRule load = {LoadKey, KeyRule::DICTIONARY, LoadRules};
        if (widgets.ContainsKey(LoadKey) && !Value(load, widgets, LoadKey, name, LoadKey))
        {
            return false;
        }
        // One checker goes through all the scenes. Without this, a "show" could name a widget that
        // exists only in an earlier scene and still pass.
        m_viewNames.clear();
        CollectNames(widgets);
        return Widgets(widgets, name, true);
    }

private:
    // Runs before the shapes have been checked, so it steps over entries that are no dictionaries
    // and leaves it to Widgets to report them. Names from every depth of "Subviews" go into the
    // same flat list.
    void CollectNames(const DataDictionary& widgets)
    {
        for (const lang::String& key : widgets.GetKeys())
        {
            m_viewNames.add(key);
            const DataDictionary* const widget = widgets.GetValueDictionary(key);
            if (widget && widget->GetValueType(SubviewsKey) == Containers::TYPE_DICT)
            {
                CollectNames(*widget->GetValueDictionary(SubviewsKey));
            }
        }
    }

    bool Widgets(const DataDictionary& widgets, const lang::String& path, bool scene = false)
    {
        for (const lang::String& name : widgets.GetKeys())
        {
            // Only the top level of a scene sets this flag; inside "Subviews" an entry called
            // "Load" is checked as an ordinary widget.
            if (scene && name == LoadKey)
            {
                continue;
            }
            // The path leaves out the word "Subviews": widget B below widget A of scene S is
            // reported as "S/A/B".
            const lang::String at = path + "/" + name;
            if (widgets.GetValueType(name) != Containers::TYPE_DICT)
            {
                return Fail(at, "a widget is a dictionary");
            }
            if (!Widget(*widgets.GetValueDictionary(name), at))
            {
                return false;
            }
        }
        return true;
    }

    bool Widget(const DataDictionary& widget, const lang::String& path)
    {
        // The class comes first, because it decides which of the other keys are allowed.
        if (widget.GetValueType(ClassKey) != Containers::TYPE_STRING)
        {
            return Fail(path, "needs a \"Class\" string");
        }
        const lang::String className = widget.GetValueString(ClassKey);
        const GalleryClass* const type = GalleryClass::Find(className);
        if (!type)
        {
            return Fail(path, "class " + quoted(className) + " is none of the gallery's (" +
                                  GalleryClass::Names() + ")");
        }
        // The gallery's own keys are tried before the class's rules, so a class rule with one of
        // those names would not be reached. A key that neither side knows is an error, which
        // catches misspelt settings.
        for (const lang::String& key : widget.GetKeys())
        {
            bool ok = true;
            if (key == ClassKey)
            {
                continue;
            }
            if (key == SubviewsKey)
            {
                // Widgets has to succeed before Pressing runs: Pressing uses each subview's
                // dictionary and class without testing for null, and the && gives it only subviews
                // that have both.
                ok = widget.GetValueType(key) == Containers::TYPE_DICT
                         ? Widgets(*widget.GetValueDictionary(key), path) &&
                               (!type->takesPressing || Pressing(*widget.GetValueDictionary(key), path))
                         : Fail(path, "\"Subviews\" is a dictionary of widgets");
            }
            else if (key == VisibleKey)
            {
                // The dictionary has separate types for true and false, so a boolean takes two
                // comparisons.
                const Containers::DictionaryObjectType visible = widget.GetValueType(key);
                ok = visible == Containers::TYPE_TRUE || visible == Containers::TYPE_FALSE ||
                     Fail(path, "\"Visible\" is true or false");
            }
            else if (key == OnTapKey || (key == OnPressKey && type->presses))
            {
                // "OnPress" gets here only for a class whose presses complete; for others it falls
                // through to the class's rules and, if not listed there, is reported as unknown.
                ok = Tap(widget, path, key);
            }
            else if (key == AnimateKey)
            {
                ok = Animate(widget, path);
            }
            else if (const KeyRule* const rule = ruleOf(type->keys, key))
            {
                ok = Value(*rule, widget, key, path, key);
            }
            else
            {
                ok = Fail(path, quoted(key) + " is no key of class " + quoted(className) + " (" +
                                    keyNames(type->keys) + ", " + SubviewsKey + ", " + VisibleKey + ", " +
                                    OnTapKey + (type->presses ? lang::String(", ") + OnPressKey : "") + ", " +
                                    AnimateKey + ")");
            }
            if (!ok)
            {
                return false;
            }
        }
        return true;
    }

    // "OnTap" or "OnPress".
    bool Tap(const DataDictionary& widget, const lang::String& path, const lang::String& key)
    {
        // The text is parsed first and its target looked up afterwards, so bad wording and a
        // missing target give different messages.
        TapAction action;
        if (widget.GetValueType(key) != Containers::TYPE_STRING ||
            !TapAction::Parse(widget.GetValueString(key), action))
        {
            return Fail(path, quoted(key) + " is \"push S\", \"pop\", \"root S\", \"show V\" or \"hide V\"");
        }
        // "push" and "root" may name any scene of the layout, including one not yet checked, since
        // the lookup goes to the whole "Scenes" dictionary.
        const bool scene = action.verb == TapAction::PUSH || action.verb == TapAction::ROOT;
        if (scene && !m_scenes.ContainsKey(action.target))
        {
            return Fail(path, quoted(key) + " names no scene of the layout: " + quoted(action.target));
        }
        // "show" and "hide" reach only widgets of the scene being checked. "pop" sets neither flag
        // and needs no lookup.
        const bool view = action.verb == TapAction::SHOW || action.verb == TapAction::HIDE;
        if (view && m_viewNames.indexOf(action.target) < 0)
        {
            return Fail(path, quoted(key) + " names no widget of the scene: " + quoted(action.target));
        }
        return true;
    }

    // The subviews of a class that takes only widgets that press.
    bool Pressing(const DataDictionary& widgets, const lang::String& path)
    {
        for (const lang::String& name : widgets.GetKeys())
        {
            // Find cannot give null here, since Widgets has already accepted the class of each of
            // these subviews.
            if (!GalleryClass::Find(widgets.GetValueDictionary(name)->GetValueString(ClassKey))->presses)
            {
                return Fail(path + "/" + name, "a sliding button's subviews are buttons");
            }
        }
        return true;
    }

    bool Animate(const DataDictionary& widget, const lang::String& path)
    {
        const KeyRule rule = {AnimateKey, KeyRule::DICTIONARY, AnimateRules};
        // The types have to be settled first: the reads below take "Curve" and "Repeat" as
        // integers and the times as floats without asking again.
        if (!Value(rule, widget, AnimateKey, path, AnimateKey))
        {
            return false;
        }
        const DataDictionary& animate = *widget.GetValueDictionary(AnimateKey);
        // An absent curve counts as 0, the same value that GalleryLayout::Animation fills in, and
        // so passes the range test.
        const int curve = animate.ContainsKey("Curve") ? animate.GetValueInteger("Curve") : 0;
        if (curve < 0 || curve > 4)
        {
            return Fail(path, "Animate/Curve is 0 to 4");
        }
        if (animate.ContainsKey("Repeat") && animate.GetValueInteger("Repeat") < 0)
        {
            return Fail(path, "Animate/Repeat is 0 (for ever) or more");
        }
        for (const char* const key : {"Delay", "Duration"})
        {
            // Zero is allowed and an absent key is skipped; a delay of -0.5 fails.
            if (animate.ContainsKey(key) && animate.GetValueFloat(key) < 0.0f)
            {
                return Fail(path, lang::String("Animate/") + key + " is not negative");
            }
        }
        return true;
    }

    // The value of key in dictionary, named name below the widget's path.
    bool Value(const KeyRule& rule, const DataDictionary& dictionary, const lang::String& key,
               const lang::String& path, const lang::String& name)
    {
        // Each case reads "test || Fail(...)": Fail returns false, so a value that passes gives
        // true and one that does not gives false with the message set. The value is read only
        // after its type has matched.
        const Containers::DictionaryObjectType type = dictionary.GetValueType(key);
        switch (rule.kind)
        {
        case KeyRule::INTEGER:
            return type == Containers::TYPE_INTEGER || Fail(path, name + " is a whole number");
        case KeyRule::NUMBER:
            // Whole numbers are accepted too; the finite test turns away infinities and NaN, which
            // would otherwise reach the animation or the widget as coordinates.
            return ((type == Containers::TYPE_INTEGER || type == Containers::TYPE_REAL) &&
                    std::isfinite(dictionary.GetValueDouble(key))) ||
                   Fail(path, name + " is a finite number");
        case KeyRule::STRING:
            return type == Containers::TYPE_STRING || Fail(path, name + " is a string");
        case KeyRule::HORIZONTAL_ANCHOR:
            return (type == Containers::TYPE_STRING && isHorizontalAnchor(dictionary.GetValueString(key))) ||
                   Fail(path, name + " is one of HNONE, LEFT, HCENTER, RIGHT, HPIVOT");
        case KeyRule::VERTICAL_ANCHOR:
            return (type == Containers::TYPE_STRING && isVerticalAnchor(dictionary.GetValueString(key))) ||
                   Fail(path, name + " is one of VNONE, TOP, VCENTER, BOTTOM, VPIVOT, BASELINE");
        case KeyRule::FONT_ANCHOR:
            return (type == Containers::TYPE_STRING && isFontAnchor(dictionary.GetValueString(key))) ||
                   Fail(path, name + " is one of TOP, VCENTER, BOTTOM, BASELINE, VPIVOT, LEFT, HCENTER, "
                                     "RIGHT, HPIVOT");
        case KeyRule::BOOL:
            return type == Containers::TYPE_TRUE || type == Containers::TYPE_FALSE ||
                   Fail(path, name + " is true or false");
        case KeyRule::STRINGS:
            return IsStrings(dictionary, key) || Fail(path, name + " is an array of strings");
        case KeyRule::WIDGET:
            // Depends on m_viewNames holding the current scene's names, so it is valid only after
            // CollectNames has run for that scene.
            return (type == Containers::TYPE_STRING &&
                    m_viewNames.indexOf(dictionary.GetValueString(key)) >= 0) ||
                   Fail(path, name + " names a widget of the scene");
        // Leaves the switch for the shared code below, which checks the dictionary key by key.
        case KeyRule::DICTIONARY:
            break;
        }
        if (type != Containers::TYPE_DICT)
        {
            return Fail(path, name + " is a dictionary");
        }
        const DataDictionary& nested = *dictionary.GetValueDictionary(key);
        // Only keys that are present are checked, so none is required and an empty dictionary
        // passes.
        for (const lang::String& inner : nested.GetKeys())
        {
            const KeyRule* const innerRule = ruleOf(rule.nested, inner);
            // The name grows with each level while the path stays that of the widget, so a bad "X"
            // in "Animate" is reported as "S/A: Animate/X is a finite number".
            const lang::String innerName = name + "/" + inner;
            if (!innerRule)
            {
                return Fail(path, quoted(innerName) + " is no key (" + keyNames(rule.nested) + ")");
            }
            if (!Value(*innerRule, nested, inner, path, innerName))
            {
                return false;
            }
        }
        return true;
    }

    // Returns false so that callers can report and give up in one expression. Callers stop at the
    // first false, which keeps the message from being overwritten by a later problem.
    bool Fail(const lang::String& path, const lang::String& problem)
    {
        m_error = path + ": " + problem;
        return false;
    }

    const DataDictionary& m_scenes;
    lang::String& m_error;
    // Every widget name of the scene being checked, for "show" and "hide".
    lang::Array<lang::String> m_viewNames;
};

float numberOr(const DataDictionary& dictionary, const char* key, float fallback)
{
    return dictionary.ContainsKey(key) ? dictionary.GetValueFloat(key) : fallback;
}

} // namespace

// ---- Taps

bool TapAction::Parse(const lang::String& text, TapAction& action)
{
    // "push Shop" splits into two words and gives PUSH with target "Shop". "push" alone and "pop
    // Shop" have the wrong number of words for their verb and are refused.
    const lang::Array<lang::String> words = text.split(" ");
    struct Verbs
    {
        const char* word;
        Verb verb;
        bool target;
    };
    const Verbs verbs[] = {{"push", PUSH, true},
                           {"pop", POP, false},
                           {"root", ROOT, true},
                           {"show", SHOW, true},
                           {"hide", HIDE, true}};
    for (const Verbs& candidate : verbs)
    {
        // The size is tested before the first word is read, so text without words is refused
        // rather than indexed. The exact count also rules out names with spaces.
        if (words.size() > 0 && words[0] == candidate.word && words.size() == (candidate.target ? 2 : 1))
        {
            // A target that is present but empty is refused. On this and every other failure the
            // caller's action is left as it was.
            if (candidate.target && words[1].length() == 0)
            {
                return false;
            }
            action.verb = candidate.verb;
            // For "pop" the target is emptied, so an action used again does not keep the name from
            // an earlier parse.
            action.target = candidate.target ? words[1] : lang::String();
            return true;
        }
    }
    return false;
}

// ---- The layout

GalleryLayout::GalleryLayout(Containers::DataDictionary* layout) : m_layout(layout)
{
    // Relies on "Scenes" being a dictionary, which Read has made sure of before it calls this
    // private constructor. The position of a name in this list is the scene number that GetWidgets
    // takes.
    m_sceneNames = m_layout->GetValueDictionary("Scenes")->GetKeys();
}

GalleryLayout::~GalleryLayout()
{
    // The layout owns the dictionary from construction on; references given out by GetWidgets end
    // with it.
    delete m_layout;
}

GalleryLayout* GalleryLayout::Load(const lang::String& name, lang::String& error)
{
    const lang::String source = lang::String("XML/") + name + ".xml";
    const lang::String path = zq::SerializationUtils::AllocPathFromBundleAssets(true, source);
    // The size limit is 1 << 20, that is 1048576 bytes.
    DataDictionary* const layout = zq::SerializationUtils::LoadDictionary(path, true, MaxLayoutBytes);
    if (!layout)
    {
        error = path +
                ": no layout that reads: the asset is missing, not enciphered with the file key, or no "
                "property list";
        return nullptr;
    }
    // Ownership of the dictionary passes to Read, so nothing is freed here on either outcome.
    return Read(layout, source, error);
}

// Takes the dictionary in both outcomes: it is deleted on failure and belongs to the returned
// layout on success. The caller must not use or free it afterwards.
GalleryLayout* GalleryLayout::Read(Containers::DataDictionary* layout, const lang::String& source,
                                   lang::String& error)
{
    lang::String problem;
    bool ok = true;
    // The loop does not stop at an unknown key, so with several of them the message names the
    // last.
    for (const lang::String& key : layout->GetKeys())
    {
        if (key != "Scenes")
        {
            problem = quoted(key) + " is no key of a layout (Scenes)";
            ok = false;
        }
    }
    // The type is tested before the size, so the dictionary is fetched only when there is one. At
    // least one scene is needed because the first is the root.
    if (ok && (layout->GetValueType("Scenes") != Containers::TYPE_DICT ||
               layout->GetValueDictionary("Scenes")->Size() == 0))
    {
        problem = "\"Scenes\" is a dictionary of one scene at least";
        ok = false;
    }
    if (ok)
    {
        const DataDictionary& scenes = *layout->GetValueDictionary("Scenes");
        // The checker writes into the local problem text, and the source is put in front only at
        // the end, giving for example "XML/Main.xml: S/A: needs a "Class" string".
        Checker checker(scenes, problem);
        for (const lang::String& scene : scenes.GetKeys())
        {
            if (!checker.Scene(scene))
            {
                ok = false;
                break;
            }
        }
    }
    if (!ok)
    {
        error = source + ": " + problem;
        delete layout;
        return nullptr;
    }
    return new GalleryLayout(layout);
}

void GalleryLayout::LoadResources(UI::ResourceProxy& proxy) const
{
    // Gathered over all scenes, so the texts are loaded once at the end however many scenes ask
    // for them.
    bool localization = false;
    for (int scene = 0; scene < m_sceneNames.size(); ++scene)
    {
        const DataDictionary* const load = GetWidgets(scene).GetValueDictionary(LoadKey);
        // A scene may do without "Load"; it then adds nothing.
        if (!load)
        {
            continue;
        }
        // Applies to this scene's sheets, composite sets and fonts only; absent means false.
        const bool common = load->ContainsKey("Common") && load->GetValueBool("Common");
        // Calls use for each name in the array under key. A key that is left out gives a null
        // array, and the loop condition then ends it at once, so the calls below need no test of
        // their own.
        const auto each = [load](const char* key, const auto& use)
        {
            const DataDictionary* const names = load->GetValueArray(key);
            for (int i = 0; names && i < names->Size(); ++i)
            {
                use(names->GetValueString(i));
            }
        };
        each("SpriteSheets", [&](const lang::String& file) { proxy.CreateSpriteSheet(file, common); });
        each("CompoSpriteSets", [&](const lang::String& file) { proxy.CreateCompoSpriteSet(file, common); });
        each("Fonts", [&](const lang::String& file) { proxy.CreateBitmapFont(file, common); });
        // The fonts' outlines differ per asset profile; the other settings are shared.
        each("Settings", [&](const lang::String& name) { proxy.LoadSettings(name, name != "Fonts"); });
        localization =
            localization || (load->ContainsKey("Localization") && load->GetValueBool("Localization"));
    }
    if (localization)
    {
        proxy.LoadLocalization();
    }
}

// The number must be a valid index into GetSceneNames; it is not tested here. The reference stays
// good as long as the layout lives.
const Containers::DataDictionary& GalleryLayout::GetWidgets(int scene) const
{
    return *m_layout->GetValueDictionary("Scenes")->GetValueDictionary(m_sceneNames[scene]);
}

// Expects an "Animate" dictionary that the checker has passed. For a view at x 20, y 30, the
// entries X = 100 and Duration = 0.5 give x 100, y 30, duration 0.5, no delay and one run.
UI::AnimationParameters GalleryLayout::Animation(const Containers::DataDictionary& animate,
                                                 const UI::View& view)
{
    // The view's state is read at the time of the call, so the values filled in are those it has
    // now, not those it was created with.
    const UIRect frame = view.GetFrame();
    UI::AnimationParameters parameters;
    parameters.x = numberOr(animate, "X", frame.x);
    parameters.y = numberOr(animate, "Y", frame.y);
    parameters.width = numberOr(animate, "W", frame.width);
    parameters.height = numberOr(animate, "H", frame.height);
    parameters.angle = numberOr(animate, "Angle", view.GetAngle());
    parameters.alpha = numberOr(animate, "Alpha", view.GetAlpha());
    parameters.scale = numberOr(animate, "Scale", view.GetScale());
    parameters.pivotX = numberOr(animate, "PivotX", view.GetPivot().x);
    parameters.pivotY = numberOr(animate, "PivotY", view.GetPivot().y);
    parameters.curve = animate.ContainsKey("Curve") ? animate.GetValueInteger("Curve") : 0;
    parameters.delay = numberOr(animate, "Delay", 0.0f);
    parameters.duration = numberOr(animate, "Duration", 0.0f);
    // An absent "Repeat" must become 1 and not 0, because 0 means for ever.
    parameters.repeat = animate.ContainsKey("Repeat") ? animate.GetValueInteger("Repeat") : 1;
    return parameters;
}

} // namespace gallery
