#pragma once

#include "gr/Context.h"
#include "hgr/LightSorter.h"
#include "lang/Array.h"
#include "lang/Object.h"
#include "lang/Ptr.h"

namespace gr
{
class Shader;
}

namespace hgr
{

class Camera;
class Node;
class Visual;

// The camera's preparation of a scene without the drawing: for a caller that wants the culled visuals,
// their shaders and priorities and the scene's lights. The static steps are the camera's too.
class PipeSetup : public lang::Object
{
public:
    explicit PipeSetup(gr::Context* context);
    ~PipeSetup() override;

    // Prepares the camera's scene into the set-up's lists, with the camera's field of view scaled as
    // for drawing.
    virtual void setup(Camera* camera);

    gr::Context* context() const { return m_context.ptr(); }
    // True from a set-up while the context's first statistics counter still equals its value then.
    bool valid() const;
    // Passes the technique to every shader of the list.
    void setTechnique(const char* name);

    const lang::Array<Node*>& nodes() const { return m_nodes; }
    const lang::Array<Visual*>& visuals() const { return m_visuals; }
    const lang::Array<gr::Shader*>& shaders() const { return m_shaders; }
    const lang::Array<int>& priorities() const { return m_priorities; }
    LightSorter& lightSorter() { return m_lightSorter; }

    // The whole tree of node's root in pre-order.
    static void getNodes(Node* node, lang::Array<Node*>& nodes);
    // The enabled lights of the list.
    static void getLights(const lang::Array<Node*>& nodes, LightSorter& sorter);
    // Every shader of the visuals once, in address order.
    static void getShaders(const lang::Array<Visual*>& visuals, lang::Array<gr::Shader*>& shaders);
    // The shaders' priorities once each, highest first.
    static void getPriorities(const lang::Array<gr::Shader*>& shaders, lang::Array<int>& priorities);

private:
    lang::Array<Node*> m_nodes;
    lang::Array<Visual*> m_visuals;
    LightSorter m_lightSorter;
    lang::Array<gr::Shader*> m_shaders;
    lang::Array<int> m_priorities;
    int m_stamp;
    lang::Ptr<gr::Context> m_context;
};

} // namespace hgr
