/*
 * Takes the clear-screen game through its hooks, configure, init and one update, and reads the
 * drawn colour back. The GL surface is made first because the drawing needs it, and the
 * application is declared last so that it goes before the context and the OS interface lent to it.
 */
#include "GameApp/ClearScreenApp.h"

#include "framework/AndroidOSInterface.h"
#include "framework/init.h"
#include "gr/EGL_Context.h"
#include "lang/Ptr.h"
#include "support/GlesContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// The game's start-up hooks give an application that clears every frame to the background colour.
TEST(ClearScreenApp, GameHooksGiveAnApplicationClearingEachFrame)
{
    test::GlesContext surface(16, 8);
    ASSERT_TRUE(surface.ok()) << surface.error();
    const lang::Ptr<gr::Context> context = gr::EGL_createContext(16, 8, gr::Context::ORIENTATION_0);
    framework::AndroidOSInterface os;
    framework::App::Configuration configuration;
    framework::configure(configuration, os);
    EXPECT_EQ(configuration.orientation, gr::Context::ORIENTATION_0) << "the game keeps the defaults";
    const std::unique_ptr<framework::App> app(framework::init(&os, context.ptr()));
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(framework::App::get(), app.get());
    EXPECT_EQ(app->os(), &os);
    app->update(0.016f, context.ptr(), 3);
    EXPECT_EQ(surface.pixel(0, 0), (test::GlesContext::Rgba{32, 64, 128, 255}));
    // The corner opposite to (0, 0) on the 16 x 8 surface, so the clear covered more than one
    // spot.
    EXPECT_EQ(surface.pixel(15, 7), (test::GlesContext::Rgba{32, 64, 128, 255}));
}

} // namespace
