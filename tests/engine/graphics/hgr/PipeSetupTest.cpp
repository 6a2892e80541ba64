/*
 * Checks what a pipe set-up gathers from the scene its camera belongs to: nodes, visuals, distinct
 * shaders, their priorities and the enabled lights, all without a draw call. The fixture links the
 * camera below a root node, and the tests hang recording visuals and shaders of chosen priority
 * into that scene or pass shaders straight to getPriorities. The log shared by the visuals would
 * show any drawing.
 */
#include "hgr/PipeSetup.h"

#include "SceneFixture.h"
#include "hgr/Light.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Log = std::vector<std::string>;

class PipeSetupTest : public test::SceneFixture
{
protected:
    void SetUp() override
    {
        // The base creates the context that the tests hand to their shaders, so it runs first. The
        // camera must hang below the root, since setup is given only the camera and has to find
        // the scene from it.
        SceneFixture::SetUp();
        camera->linkTo(root.ptr());
    }

    Log log;
    lang::Ptr<hgr::Node> root = new hgr::Node();
    lang::Ptr<hgr::Camera> camera = new hgr::Camera();
};

TEST_F(PipeSetupTest, PreparesTheCamerasSceneWithoutDrawing)
{
    hgr::PipeSetup setup(context.ptr());
    EXPECT_FALSE(setup.valid()) << "not before the first set-up";
    EXPECT_EQ(setup.context(), context.ptr());

    test::PriorityShader low(context.ptr(), 1);
    test::PriorityShader high(context.ptr(), 5);
    test::RecordingVisual* const near = new test::RecordingVisual("near", &log);
    near->setPosition(math::float3(0, 0, 5));
    near->shaders = {&low, &high};
    near->linkTo(root.ptr());
    test::RecordingVisual* const far = new test::RecordingVisual("far", &log);
    far->setPosition(math::float3(0, 0, 50));
    // The high shader is used by both visuals, so three entries must come out as two shaders.
    far->shaders = {&high};
    far->linkTo(root.ptr());
    (new hgr::Light())->linkTo(root.ptr());
    hgr::Light* const off = new hgr::Light();
    off->setEnabled(false);
    off->linkTo(root.ptr());
    // A scale other than 1 makes the final angle check meaningful, because setup then has a
    // changed angle to undo.
    context->setFovScaleBias(math::float2(2.0f, 0.0f));
    const float angle = camera->frustum().fov();

    setup.setup(camera.ptr());
    EXPECT_TRUE(setup.valid());
    EXPECT_EQ(log, Log{}) << "nothing is drawn";
    // The six are the root, the camera, two visuals and two lights. The disabled light is still a
    // node but is left out of the light sorter, which counts one.
    EXPECT_EQ(setup.nodes().size(), 6);
    EXPECT_EQ(setup.nodes()[0], root.ptr());
    ASSERT_EQ(setup.visuals().size(), 2);
    EXPECT_EQ(setup.visuals()[0], near);
    EXPECT_EQ(setup.shaders().size(), 2);
    ASSERT_EQ(setup.priorities().size(), 2);
    EXPECT_EQ(setup.priorities()[0], 5);
    EXPECT_EQ(setup.priorities()[1], 1);
    EXPECT_EQ(setup.lightSorter().lights(), 1);
    EXPECT_EQ(camera->frustum().fov(), angle) << "the angle is put back";
    setup.setTechnique("default");
}

TEST_F(PipeSetupTest, PrioritiesComeOnceEachFromTheHighest)
{
    lang::Array<gr::Shader*> shaders;
    // The array holds plain pointers, so these references keep the shaders alive until the call is
    // done.
    std::vector<lang::Ptr<test::PriorityShader>> kept;
    for (int priority : {2, 2, 7, -3, 2, 7})
    {
        kept.push_back(new test::PriorityShader(context.ptr(), priority));
        shaders.add(kept.back().ptr());
    }
    lang::Array<int> priorities;
    // A leftover value shows that the output is cleared first; 99 would otherwise remain as a
    // fourth entry.
    priorities.add(99);
    hgr::PipeSetup::getPriorities(shaders, priorities);
    ASSERT_EQ(priorities.size(), 3);
    EXPECT_EQ(priorities[0], 7);
    EXPECT_EQ(priorities[1], 2);
    EXPECT_EQ(priorities[2], -3);
}

} // namespace
