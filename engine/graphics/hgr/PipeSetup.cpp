/*
 * Gathers from a camera's scene what drawing it needs: nodes, lights, visuals left after culling,
 * shaders and priorities. setup() runs the steps in a fixed order, since later ones work on lists
 * filled by earlier ones, then stamps the result with a counter of the context. valid() holds
 * until that counter changes, and setTechnique() reaches only shaders found by the last setup().
 */
#include "hgr/PipeSetup.h"

#include "gr/Shader.h"
#include "hgr/Camera.h"
#include "hgr/Visual.h"
#include "lang/quicksort.h"

namespace hgr
{

namespace
{

// Drops the neighbours equal to the one before them in a sorted list.
template <class T> void removeDuplicates(lang::Array<T>& list)
{
    // Both the count kept and the next free place: 5 5 3 becomes 5 3.
    int kept = 0;
    for (int i = 0; i < list.size(); ++i)
    {
        if (kept == 0 || !(list[i] == list[kept - 1]))
        {
            list[kept++] = list[i];
        }
    }
    list.resize(kept);
}

} // namespace

PipeSetup::PipeSetup(gr::Context* context) : m_stamp(-1), m_context(context) {}

PipeSetup::~PipeSetup() = default;

void PipeSetup::setup(Camera* camera)
{
    {
        // Lives until the inner block closes, so it spans caching and culling.
        const Camera::ScaledFov scaledFov(*camera, *m_context);
        getNodes(camera, m_nodes);
        getLights(m_nodes, m_lightSorter);
        camera->cacheTransforms(m_context.ptr(), m_nodes);
        camera->cullVisuals(m_nodes, m_visuals);
        getShaders(m_visuals, m_shaders);
        getPriorities(m_shaders, m_priorities);
    }
    m_stamp = static_cast<int>(m_context->statistics().reserved1);
}

bool PipeSetup::valid() const
{
    // The constructor's -1 means no setup has run.
    return m_stamp >= 0 && m_stamp == static_cast<int>(m_context->statistics().reserved1);
}

void PipeSetup::setTechnique(const char* name)
{
    for (gr::Shader* const shader : m_shaders)
    {
        shader->setTechnique(name);
    }
}

void PipeSetup::getNodes(Node* node, lang::Array<Node*>& nodes)
{
    nodes.clear();
    Node* const root = node->root();
    for (Node* n = root; n; n = n->next(root))
    {
        nodes.add(n);
    }
}

void PipeSetup::getLights(const lang::Array<Node*>& nodes, LightSorter& sorter)
{
    sorter.removeLights();
    for (Node* const node : nodes)
    {
        if (node->enabled() && node->classId() == Node::NODE_LIGHT)
        {
            sorter.addLight(static_cast<Light*>(node));
        }
    }
}

void PipeSetup::getShaders(const lang::Array<Visual*>& visuals, lang::Array<gr::Shader*>& shaders)
{
    shaders.clear();
    for (Visual* const visual : visuals)
    {
        visual->getShaders(shaders);
    }
    // Sorting by address brings repeated shaders together for removeDuplicates.
    lang::quicksort(shaders.begin(), shaders.end());
    removeDuplicates(shaders);
}

void PipeSetup::getPriorities(const lang::Array<gr::Shader*>& shaders, lang::Array<int>& priorities)
{
    priorities.clear();
    for (const gr::Shader* const shader : shaders)
    {
        const int priority = shader->priority();
        // Drops repeats in a row only, as shaders are not in priority order: 2 2 1 2 gives 2 1 2,
        // and the descending sort and removeDuplicates make it 2 1.
        if (priorities.size() == 0 || priorities[priorities.size() - 1] != priority)
        {
            priorities.add(priority);
        }
    }
    lang::quicksort(priorities.begin(), priorities.end(), lang::greater<int>());
    removeDuplicates(priorities);
}

} // namespace hgr
