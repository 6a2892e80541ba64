/*
 * Checks how the level view resets GL before widgets are drawn over it, and how it hands touches
 * to the level. The first test dirties the engine's cached state and two GL matrices, runs one
 * frame without a level and expects both back at their starting values. The second follows one
 * touch id from its beginning to its end through a level controller.
 */
#include "screens/SceneViewUtils.h"

#include "gr/EGL_State.h"
#include "play/GameScreenController.h"
#include "play/input/TouchUtils.h"
#include "shell/GameParams.h"
#include "support/GlesContext.h"
#include "support/RecordingGL.h"
#include "ui/scenes/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using test::RecordingGL;
using UI::SceneViewUtils;

bool IsIdentity(GLenum matrix)
{
    GLfloat values[16];
    glGetFloatv(matrix, values);
    for (int i = 0; i < 16; ++i)
    {
        // Indices 0, 5, 10 and 15 are the diagonal of the 4 x 4 matrix. The comparison is exact,
        // with no tolerance.
        if (values[i] != (i % 5 == 0 ? 1.0f : 0.0f))
        {
            return false;
        }
    }
    return true;
}

TEST(SceneViewUtils, TheWidgetsOverTheLevelStartFromTheEngineDefaultsAndIdentityMatrices)
{
    test::GlesContext surface;
    ASSERT_TRUE(surface.ok()) << surface.error();
    // The cache is static and outlives this test, so it is copied here and put back on the last
    // line. The checks in between are EXPECTs, which let a failing test still reach that line.
    const EGL_State saved = EGL_State::sm_current;
    // What drawing the world leaves behind the engine's back.
    EGL_State::sm_current.lineWidth = 4.0f;
    EGL_State::sm_current.boundTexture[0] = 7;
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(10.0f, 20.0f, 0.0f);
    glMatrixMode(GL_PROJECTION);
    glOrthof(0.0f, 1024.0f, 0.0f, 768.0f, -1.0f, 1.0f);

    {
        const RecordingGL recorded;
        SceneViewUtils::DrawLevelFrame(nullptr, 1.0f / 60.0f);
        // Through the engine's table, as every GL call of the game.
        EXPECT_EQ(recorded.calls(),
                  (std::vector<std::string>{
                      RecordingGL::call("glMatrixMode", GL_PROJECTION), RecordingGL::call("glLoadIdentity"),
                      RecordingGL::call("glMatrixMode", GL_MODELVIEW), RecordingGL::call("glLoadIdentity")}));
    }

    EXPECT_EQ(EGL_State::sm_current.lineWidth, EGL_State::sm_defaults.lineWidth);
    EXPECT_EQ(EGL_State::sm_current.boundTexture[0], EGL_State::sm_defaults.boundTexture[0]);
    EXPECT_TRUE(IsIdentity(GL_PROJECTION_MATRIX));
    EXPECT_TRUE(IsIdentity(GL_MODELVIEW_MATRIX));
    // The cache's defaults say which matrix GL has selected: it must be so.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // The recorded calls select the modelview matrix last, so that is the mode the defaults have
    // to name.
    EXPECT_EQ(static_cast<GLenum>(mode), EGL_State::sm_defaults.appliedMatrixMode);
    EGL_State::sm_current = saved;
}

TEST(SceneViewUtils, ATouchNoWidgetTookReachesTheLevelOnlyWhenThereIsOne)
{
    zq::deriveScreenParameters(1024, 768, 0);
    UI::Event touch;
    touch.touchId = 3;
    touch.kind = UI::Event::KindTouch;
    touch.position = {100.0f, 200.0f};
    touch.tapCount = 1;
    const std::unique_ptr<GameScreenController> controller = std::make_unique<GameScreenController>();

    // Without a controller there is no count to look at; the call only has to return.
    SceneViewUtils::QueueLevelTouches(nullptr, touch, zq::TouchUtils::QueueTouchesBegan);
    SceneViewUtils::QueueLevelTouches(controller.get(), touch, zq::TouchUtils::QueueTouchesBegan);
    EXPECT_EQ(zq::TouchUtils::GetActiveTouchCount(controller->getTouches()), 1);
    // The end carries the same touch id, 3, as the beginning, so the count falls from 1 to 0.
    SceneViewUtils::QueueLevelTouches(controller.get(), touch, zq::TouchUtils::QueueTouchesEnded);
    EXPECT_EQ(zq::TouchUtils::GetActiveTouchCount(controller->getTouches()), 0);
}

} // namespace
