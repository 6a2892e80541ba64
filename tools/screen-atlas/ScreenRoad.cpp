#include "ScreenRoad.h"

#include "SampleProfiles.h"
#include "common/LevelServerChild.h"
#include "common/ReplacingWrite.h"
#include "play/transitions/ToolboxPositions.h"
#include "screens/game/LevelView.h"
#include "shell/GameParams.h"
#include "ui/scenes/Scene.h"
#include "ui/scenes/SceneManager.h"
#include "ui/widgets/View.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace atlas
{

namespace
{

// Frames a view must keep its place before the step acts: half a second of the game's clock, which
// outlasts the screens' slides and fades once they have started.
const int RestFrames = 30;

// The first view of the tree, depth first, whose view name is the name and, when a screen is given,
// whose centre lies on it; hidden subtrees are skipped, so that of two views of one name the one shown
// is found.
const UI::View* findShown(const UI::View* view, const std::string& name, const UISize* screen)
{
    if (!view || !view->IsVisible() || !(view->GetScale() > 0.0f) || !(view->GetAlpha() > 0.0f))
    {
        return nullptr;
    }
    if (name == view->GetViewName().c_str())
    {
        const UIPoint at = view->GetGlobalPosition();
        const float x = at.x + view->GetSize().width * 0.5f, y = at.y + view->GetSize().height * 0.5f;
        if (!screen || (x >= 0.0f && y >= 0.0f && x < screen->width && y < screen->height))
        {
            return view;
        }
    }
    for (const UI::View* const child : view->GetSubviews())
    {
        if (const UI::View* const found = findShown(child, name, screen))
        {
            return found;
        }
    }
    return nullptr;
}

// The view a path of view names leads to, "PanelResult/ButtonMenu" being a ButtonMenu inside a
// PanelResult, each found depth first among the shown views, the last on the screen.
const UI::View* findPath(const UI::View* root, const std::string& path)
{
    const UI::View* view = root;
    size_t from = 0;
    while (view && from <= path.size())
    {
        const size_t slash = std::min(path.find('/', from), path.size());
        view = findShown(view, path.substr(from, slash - from), slash == path.size() ? &root->GetSize() : nullptr);
        from = slash + 1;
    }
    return view;
}

void describe(const UI::View* view, int depth, std::ostringstream& out)
{
    const UIPoint at = view->GetGlobalPosition();
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << '"' << view->GetViewName().c_str() << "\" "
        << view->GetName().c_str() << " (" << at.x << ", " << at.y << ", " << view->GetSize().width << " x "
        << view->GetSize().height << ")" << (view->IsVisible() ? "" : " hidden")
        << (view->GetAlpha() > 0.0f ? "" : " transparent") << '\n';
    for (const UI::View* const child : view->GetSubviews())
    {
        describe(child, depth + 1, out);
    }
}

} // namespace

RoadDriver::RoadDriver(const Road& road, std::string pictureFolder, int firstNumber, std::string seed,
                       bool trace, std::chrono::seconds timeout)
    : m_roadSpec(road), m_road(road.steps), m_folder(std::move(pictureFolder)), m_firstNumber(firstNumber),
      m_seed(std::move(seed)), m_trace(trace), m_timeout(timeout)
{
}

bool RoadDriver::Run(tools::InProcessHost::Options options, int width, int height)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "screen-atlas-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
    {
        throw std::runtime_error("cannot make a temporary data folder");
    }
    struct Cleanup
    {
        std::string folder;
        ~Cleanup()
        {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } cleanup{pattern};
    // The stand-in level server serves the featured pack and takes shared levels, on a root of the run.
    std::filesystem::create_directories(pattern + "/server");
    const tools::LevelServerChild server(LU4M_LEVEL_SERVER, pattern + "/server", m_seed);
    if (!server.running())
    {
        throw std::runtime_error("the stand-in level server did not start");
    }
    const std::string servers = pattern + "/servers.txt";
    tools::WriteReplacing(servers, server.serversLine());
    setenv("LU4M_SERVERS", servers.c_str(), 1);
    std::filesystem::create_directories(pattern + "/data");
    if (m_roadSpec.profile == Road::FirstChapterNearlyDone)
    {
        // An own level that can be shared, so that the editor opens on it.
        tools::SampleProfiles::WriteFirstChapterNearlyDone(options.assets, pattern + "/data");
        tools::SampleProfiles::WriteOwnLevel(LU4M_CHAPTER_LEVELS, pattern + "/data", "ramp",
                                             "classroom_press_play", "Ramp", true);
    }
    options.dataDir = pattern + "/data";
    options.width = width;
    options.height = height;
    // The steps end the run; the frames only bound it.
    options.frames = 1 << 30;
    m_stepStart = std::chrono::steady_clock::now();
    tools::InProcessHost host(options);
    const tools::InProcessHost::Ending ending = host.Run(
        [this, &host](int frame)
        {
            BeforeFrame(host, frame);
            if (Done() && m_fingerFrames == 0)
            {
                host.Stop();
            }
            else if (std::chrono::steady_clock::now() - m_stepStart > m_timeout)
            {
                m_seenLast = DescribeActiveScene();
                host.Stop();
            }
        });
    if (ending.byLibrary)
    {
        throw std::runtime_error("the game " +
                                 (ending.failure.empty() ? "quit" : "failed: " + ending.failure) +
                                 " on the road " + m_roadSpec.name + " before " + Waiting());
    }
    return Done();
}

void RoadDriver::Trace()
{
    const UI::Scene* const scene = UI::SceneManager::Instance()->GetActiveScene();
    const std::string now = scene ? std::string(scene->GetName().c_str()) + "/" +
                                        std::to_string(static_cast<int>(scene->GetState()))
                                  : "";
    if (now != m_seenScene)
    {
        m_seenScene = now;
        m_sceneFrames = 0;
    }
    // Once the scene has stood for as long as a step waits.
    if (++m_sceneFrames == RestFrames && now != m_tracedScene)
    {
        m_tracedScene = now;
        std::fputs(DescribeActiveScene().c_str(), stderr);
    }
}

std::string RoadDriver::DescribeActiveScene()
{
    const UI::Scene* const scene = UI::SceneManager::Instance()->GetActiveScene();
    if (!scene)
    {
        return "no active scene\n";
    }
    std::ostringstream out;
    out << "scene " << scene->GetName().c_str() << " (state " << static_cast<int>(scene->GetState()) << ")\n";
    if (scene->GetView())
    {
        describe(scene->GetView(), 1, out);
    }
    return out.str();
}

std::string RoadDriver::Waiting() const
{
    if (Done())
    {
        return "";
    }
    const RoadStep& step = m_road[m_next];
    return "road " + m_roadSpec.name + ", step " + std::to_string(m_next + 1) + " waits for scene " + step.scene +
           (step.view.empty() ? "" : " with view " + step.view) +
           (step.label.empty() ? "" : " (" + step.label + ")") +
           (m_seenLast.empty() ? "" : "; seen last:\n" + m_seenLast);
}

bool RoadDriver::StepReady(float& x, float& y)
{
    const RoadStep& step = m_road[m_next];
    const UI::SceneManager* const manager = UI::SceneManager::Instance();
    const UI::Scene* const scene = manager->GetActiveScene();
    if (!scene || scene->GetName() != step.scene.c_str() || scene->GetState() != UI::SCENE_ACTIVE ||
        !manager->IsUserInteractionEnabled())
    {
        m_restFrames = 0;
        return false;
    }
    const UI::View* const root = scene->GetView();
    const UI::View* const view = step.view.empty() ? root : findPath(root, step.view);
    const UIPoint at = view ? view->GetGlobalPosition() : UIPoint{0.0f, 0.0f};
    x = view ? at.x + view->GetSize().width * step.across : 0.0f;
    y = view ? at.y + view->GetSize().height * step.down : 0.0f;
    if (step.from != RoadStep::InView)
    {
        PointOf(step.from, step, x, y);
    }
    // A view slid off the screen is not there yet.
    if (!view || x < 0.0f || y < 0.0f || x >= root->GetSize().width || y >= root->GetSize().height)
    {
        m_restFrames = 0;
        return false;
    }
    // Fades and zooms count as movement too.
    const float look = view->GetAlpha() * 1000.0f + view->GetScale();
    if (x != m_lastX || y != m_lastY || look != m_lastLook)
    {
        m_lastX = x;
        m_lastY = y;
        m_lastLook = look;
        m_restFrames = 0;
        return false;
    }
    return ++m_restFrames >= RestFrames;
}

void RoadDriver::PointOf(RoadStep::Point point, const RoadStep& step, float& x, float& y)
{
    if (point == RoadStep::Toolbox)
    {
        x = zq::toolboxOnscreenX();
        y = static_cast<float>(zq::GameParams::NativeScreenHeight) - zq::toolboxY();
    }
    else if (point == RoadStep::Field)
    {
        const UIPoint at = UI::LevelView::ScreenPointOf(zq::Vec2{step.fieldX, step.fieldY});
        x = at.x;
        y = at.y;
    }
}

void RoadDriver::BeforeFrame(tools::InProcessHost& host, int)
{
    if (m_fingerFrames > 0)
    {
        m_fingerX += m_fingerStepX;
        m_fingerY += m_fingerStepY;
        host.Touch(--m_fingerFrames == 0 ? 1 : 2, m_fingerX, m_fingerY);
        return;
    }
    float x = 0.0f, y = 0.0f;
    if (Done())
    {
        return;
    }
    const bool ready = StepReady(x, y);
    if (m_trace)
    {
        Trace();
    }
    if (!ready)
    {
        return;
    }
    const RoadStep& step = m_road[m_next];
    if (m_trace)
    {
        std::fprintf(stderr, "step %zu at (%g, %g)\n", m_next + 1, x, y);
    }
    switch (step.kind)
    {
    case RoadStep::Picture:
    {
        char number[16];
        std::snprintf(number, sizeof number, "%02d-", m_firstNumber + static_cast<int>(m_pictures.size()) + 1);
        const std::string path = m_folder + "/" + number + step.label + ".png";
        host.Picture(path);
        m_pictures.push_back(path);
        m_labels.push_back(step.label);
        break;
    }
    case RoadStep::Tap:
    case RoadStep::Swipe:
    {
        host.Touch(0, x, y);
        m_fingerX = x;
        m_fingerY = y;
        // A tap lifts in the next frame; a swipe moves over a third of a second.
        m_fingerFrames = step.kind == RoadStep::Tap ? 1 : 20;
        const UISize screen = UI::SceneManager::Instance()->GetActiveScene()->GetView()->GetSize();
        float toX = x + step.distance * screen.width, toY = y + step.drop * screen.height;
        if (step.to != RoadStep::InView)
        {
            PointOf(step.to, step, toX, toY);
        }
        m_fingerStepX = (toX - x) / static_cast<float>(m_fingerFrames);
        m_fingerStepY = (toY - y) / static_cast<float>(m_fingerFrames);
        break;
    }
    case RoadStep::Back:
        // As the host hands over a back press: the press alone acts.
        host.Key(4, true);
        break;
    }
    ++m_next;
    m_stepStart = std::chrono::steady_clock::now();
    m_restFrames = 0;
    m_lastX = m_lastY = -1.0f;
}

} // namespace atlas
