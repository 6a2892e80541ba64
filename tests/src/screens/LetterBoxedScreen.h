#pragma once

#include "shell/GameParams.h"
#include "ui/widgets/View.h"

#include <gtest/gtest.h>

namespace screentest
{

// The frame width of the letter-boxed screen below, at one pixel per point.
constexpr float LetterBoxFrame = 80.0f;

// Initialises the view over the whole screen as a letter-boxed screen would, leaving the screen's
// settings as they were.
inline void InitLetterBoxed(UI::View& view)
{
    const bool letterBox = zq::GameParams::LetterBox;
    const float frameWidth = zq::GameParams::LetterBoxFrameWidth;
    const float pixelScale = zq::GameParams::PixelScale;
    zq::GameParams::LetterBox = true;
    zq::GameParams::LetterBoxFrameWidth = LetterBoxFrame;
    zq::GameParams::PixelScale = 1.0f;
    view.Init({0.0f, 0.0f, static_cast<float>(zq::GameParams::NativeScreenWidth),
               static_cast<float>(zq::GameParams::NativeScreenHeight)});
    zq::GameParams::LetterBox = letterBox;
    zq::GameParams::LetterBoxFrameWidth = frameWidth;
    zq::GameParams::PixelScale = pixelScale;
}

// The bars of a view initialised by InitLetterBoxed lie against the frame's inner edges.
inline void ExpectBarsBesideFrame(const UI::View& left, const UI::View& right)
{
    EXPECT_EQ(left.GetViewName(), "BorderLeft");
    EXPECT_EQ(right.GetViewName(), "BorderRight");
    EXPECT_FLOAT_EQ(left.GetPosition().x, LetterBoxFrame - left.GetSize().width);
    EXPECT_FLOAT_EQ(right.GetPosition().x,
                    static_cast<float>(zq::GameParams::NativeScreenWidth) - LetterBoxFrame - 1.0f);
}

} // namespace screentest
