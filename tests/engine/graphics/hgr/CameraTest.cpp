/*
 * Renders small scenes through a camera and checks which visuals are drawn, in what order and with
 * which transforms, projection and lights. Each visual appends its name and the shader priority to
 * a shared log when drawn, so comparing the log checks both culling and sorting. Cached
 * transforms, statistics and the context's projection are read after render, which fills them in.
 * Several tests render twice on the same fixture and clear the log in between where the first pass
 * wrote to it.
 */
#include "hgr/Camera.h"

#include "SceneFixture.h"
#include "hgr/Light.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using test::RecordingVisual;
using Log = std::vector<std::string>;

// A scene root holding a camera at the origin, looking along +z, and visuals placed by the tests.
class CameraTest : public test::SceneFixture
{
protected:
    // The base class comes first because it provides the context. The angle is a quarter turn, so
    // on the square surface the view reaches as far to each side as it is deep: 10 units at depth
    // 10. The culling positions below rely on this and on the far plane at 100.
    void SetUp() override
    {
        SceneFixture::SetUp();
        camera->linkTo(root.ptr());
        camera->setHorizontalFov(1.5707964f);
        camera->setBack(100.0f);
    }

    // The new visual writes to the fixture's log and hangs below the root. The tests get a plain
    // pointer and keep no Ptr of their own, so the node must stay linked while they use it.
    RecordingVisual* visual(const char* name, const math::float3& position)
    {
        RecordingVisual* const v = new RecordingVisual(name, &log);
        v->setPosition(position);
        v->linkTo(root.ptr());
        return v;
    }

    // A box of half size 1 around the visual's origin, in its own space.
    static void bound(RecordingVisual* v)
    {
        v->setBoundBox(math::float3(-1, -1, -1), math::float3(1, 1, 1));
        v->setBoundRadius(1.7f);
    }

    // Members are destroyed in reverse order, so the log, declared first, is still there when the
    // root goes.
    Log log;
    lang::Ptr<hgr::Node> root = new hgr::Node();
    lang::Ptr<hgr::Camera> camera = new hgr::Camera();
};

TEST_F(CameraTest, DefaultsAndCopies)
{
    const hgr::Camera fresh;
    EXPECT_EQ(fresh.classId(), hgr::Node::NODE_CAMERA);
    EXPECT_NEAR(fresh.verticalFov(), 1.2886f, 1e-4f);
    EXPECT_NEAR(fresh.horizontalFov(), 1.57f, 1e-5f);
    EXPECT_EQ(fresh.projectionType(), hgr::Camera::PROJECTION_PERSPECTIVE);

    camera->setFront(2.0f);
    camera->setOrthographicProjection();
    // The clone takes the clipping distances and the projection type, but not the place in the
    // scene, so a caller has to link it before use.
    const lang::Ptr<hgr::Camera> copy = static_cast<hgr::Camera*>(camera->clone());
    EXPECT_EQ(copy->front(), 2.0f);
    EXPECT_EQ(copy->back(), 100.0f);
    EXPECT_EQ(copy->projectionType(), hgr::Camera::PROJECTION_ORTHOGRAPHIC);
    EXPECT_EQ(copy->parent(), nullptr);

    camera->setPosition(math::float3(1, 2, 3));
    camera->mirrorXAxis();
    EXPECT_EQ(camera->transform().m[0][0], -1.0f);
    // The view transform undoes the camera's own, so the camera's position must still land on the
    // origin after mirroring.
    EXPECT_EQ(camera->viewTransform().transform(math::float3(1, 2, 3)), math::float3(0, 0, 0));
}

TEST_F(CameraTest, DrawsPrioritiesFromTheHighestWithOddOnesFarthestFirst)
{
    test::PriorityShader three(context.ptr(), 3);
    test::PriorityShader two(context.ptr(), 2);
    test::PriorityShader one(context.ptr(), 1);
    for (RecordingVisual* v :
         {visual("mid", {0, 0, 20}), visual("far", {0, 0, 30}), visual("near", {0, 0, 10})})
    {
        // Shader three is listed twice, yet each visual is drawn once per priority: the log has 3
        // x 3 entries, not 12. The shaders are also out of order, so the order of drawing must
        // come from the priorities.
        v->shaders = {&one, &three, &two, &three};
    }
    camera->render(context.ptr());
    EXPECT_EQ(log, (Log{"far:3", "mid:3", "near:3", "near:2", "mid:2", "far:2", "far:1", "mid:1", "near:1"}));
    EXPECT_EQ(camera->statistics().visualsExamined, 3);
    EXPECT_EQ(camera->statistics().visualsVisible, 3);

    // Only the priorities of the range are drawn.
    log.clear();
    lang::Array<hgr::Visual*> visuals;
    visuals.add(static_cast<hgr::Visual*>(root->findNodeByName("near")));
    lang::Array<int> priorities;
    for (int p : {3, 2, 1})
    {
        priorities.add(p);
    }
    // The list holds one visual, so the other two stay out even though they are still in the
    // scene.
    camera->render(context.ptr(), 2, 2, visuals, priorities, nullptr);
    EXPECT_EQ(log, Log{"near:2"});
}

TEST_F(CameraTest, CullsBoundedVisualsOutsideTheFrustum)
{
    // With the view 10 wide to each side at depth 10, the box of "left" ends at x = -29 and is
    // outside. "behind" spans z from -11 to -9, and "beyond" starts at 199, past the far plane.
    for (RecordingVisual* v : {visual("ahead", {0, 0, 10}), visual("left", {-30, 0, 10}),
                               visual("behind", {0, 0, -10}), visual("beyond", {0, 0, 200})})
    {
        v->shaders = {context->getPlainShader()};
        bound(v);
    }
    // Without bounds there is nothing to test against the frustum, so this one is drawn although
    // it lies behind the camera.
    RecordingVisual* const unbounded = visual("unbounded", {0, 0, -50});
    unbounded->shaders = {context->getPlainShader()};
    RecordingVisual* const hidden = visual("hidden", {0, 0, 10});
    hidden->setEnabled(false);
    RecordingVisual* const world = visual("world", {0, 0, 0});
    world->shaders = {context->getPlainShader()};
    // This box is given in world space, away from the node's own origin, and is what keeps the
    // visual in view.
    world->setBoundBoxWorld(math::float3(-1, -1, 40), math::float3(1, 1, 42));
    world->setBoundRadius(1.0f);

    camera->render(context.ptr());
    // Sorting uses the signed depth of the node's origin: -50, 0 and 10. By its box at 40, "world"
    // would come after "ahead".
    EXPECT_EQ(log, (Log{"unbounded:0", "world:0", "ahead:0"})) << "nearest first at an even priority";
    // Seven visuals are linked; the disabled one is skipped before it is counted.
    EXPECT_EQ(camera->statistics().visualsExamined, 6);
    EXPECT_EQ(camera->statistics().visualsVisible, 3);

    // An orthographic camera culls nothing.
    log.clear();
    camera->setOrthographicProjection();
    camera->render(context.ptr());
    // The six enabled visuals are drawn; the disabled one stays out here too.
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(CameraTest, FollowsItsOwnWorldTransform)
{
    RecordingVisual* const v = visual("v", {0, 0, -10});
    v->shaders = {context->getPlainShader()};
    bound(v);
    camera->render(context.ptr());
    // The camera looks along +z, so a box around z = -10 is behind it. This pass shows that the
    // later one draws because of the camera's move.
    EXPECT_EQ(log, Log{});

    // Turned half around below a moved parent.
    const lang::Ptr<hgr::Node> rig = new hgr::Node();
    rig->linkTo(root.ptr());
    rig->setPosition(math::float3(0, 0, 5));
    // Linking again moves the camera from the root to the rig. From z = 5 and turned to look along
    // -z, it sees the visual 15 units ahead.
    camera->linkTo(rig.ptr());
    camera->setRotation(math::float3x3(math::float3(0, 1, 0), 3.1415927f));
    camera->render(context.ptr());
    EXPECT_EQ(log, Log{"v:0"});
    EXPECT_NEAR(camera->cachedWorldTransform().translation().z, 5.0f, 1e-5f);
    EXPECT_NEAR(camera->cachedViewTransform().transform(math::float3(0, 0, -10)).z, 15.0f, 1e-4f);
    // This is the visual's world transform, not one relative to the camera, so it stays at -10.
    EXPECT_NEAR(camera->cachedTransform(*v).translation().z, -10.0f, 1e-5f);
}

TEST_F(CameraTest, SetsItsProjectionOnTheContext)
{
    camera->setFront(2.0f);
    camera->render(context.ptr());
    // The frustum takes the context's aspect, 1 on the square surface.
    EXPECT_FLOAT_EQ(camera->frustum().aspect(), 1.0f);
    math::float4x4 expected;
    expected.setPerspectiveProjection(1.5707964f, 2.0f, 100.0f, 1.0f);
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR(context->projectionTransform().m[r][c], expected.m[r][c], 1e-5f);
        }
    }
    const math::float4x4 viewProjection = context->projectionTransform() * camera->cachedViewTransform();
    // The camera keeps the product in this order, projection times view, from the last render.
    EXPECT_EQ(camera->viewProjection().m[2][2], viewProjection.m[2][2]);

    math::float4x4 custom(2.0f);
    camera->setCustomProjection(custom);
    camera->render(context.ptr());
    EXPECT_EQ(context->projectionTransform().m[0][0], 2.0f);
    // Choosing a built-in projection drops the custom matrix, whose 2 on the diagonal gives way to
    // 1.
    camera->setOrthographicProjection();
    camera->render(context.ptr());
    EXPECT_EQ(context->projectionTransform().m[0][0], 1.0f);
}

TEST_F(CameraTest, DrawsWithTheScaledAngleAndOnN3dMirrored)
{
    RecordingVisual* const v = visual("v", {0, 0, 10});
    v->shaders = {context->getPlainShader()};
    context->setFovScaleBias(math::float2(0.5f, 0.25f));
    camera->render(context.ptr());
    // The context's pair acts as scale and offset: 1.5708 * 0.5 + 0.25 is about 1.035. The visual
    // records the angle while it is drawn, as the camera no longer has it afterwards.
    EXPECT_NEAR(v->drawnWithFov, 1.5707964f * 0.5f + 0.25f, 1e-6f);
    EXPECT_EQ(v->drawnWithTransform.m[0][0], 1.0f);
    EXPECT_NEAR(camera->horizontalFov(), 1.5707964f, 1e-6f) << "the angle comes back after drawing";

    context->setPlatform(gr::Context::PLATFORM_N3D);
    camera->render(context.ptr());
    EXPECT_EQ(v->drawnWithTransform.m[0][0], -1.0f);
    EXPECT_EQ(camera->transform().m[0][0], 1.0f) << "and the mirror goes after drawing";
}

TEST_F(CameraTest, CachedTransformsTakeTheCustomModelTransform)
{
    RecordingVisual* const v = visual("v", {0, 0, 10});
    context->setCustomModelTransform(math::float3x4(math::float3x3(1.0f), math::float3(0, 0, 100)));
    context->setCustomModelTransformEnabled(true);
    camera->render(context.ptr());
    // The visual's own 10 and the custom 100 add up.
    EXPECT_EQ(camera->cachedTransform(*v).translation(), math::float3(0, 0, 110));
    EXPECT_EQ(camera->cachedWorldTransform().translation(), math::float3(0, 0, 0))
        << "the camera's own is not moved";
}

TEST_F(CameraTest, VisualsGetTheNearestLightsWhileDrawn)
{
    // Light i sits i units from the point, so the ids also give the order by distance.
    for (int i = 1; i <= 10; ++i)
    {
        hgr::Light* const light = new hgr::Light();
        light->setID(i);
        light->setPosition(math::float3(0, 0, 10.0f + static_cast<float>(i)));
        light->linkTo(root.ptr());
    }
    // The nearest light is disabled and must not take a place.
    static_cast<hgr::Light*>(root->find(1))->setEnabled(false);
    RecordingVisual* const v = visual("v", {0, 0, 10});
    v->shaders = {context->getPlainShader()};
    const math::float3 point(0, 0, 10);
    // The visual keeps the address, so the point has to outlive the render call.
    v->lightPoint = &point;
    camera->render(context.ptr());
    std::vector<int> ids;
    for (const hgr::Light* light : v->lights)
    {
        ids.push_back(light->id());
    }
    // At most eight lights are returned: of the nine enabled ones, the farthest, 10, drops out.
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(camera->getLightsSortedByDistance(point).size(), 0) << "none outside drawing";
}

} // namespace
