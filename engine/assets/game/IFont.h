#pragma once

#include "game/Anchor.h"
#include "lang/Object.h"
#include "lang/String.h"

namespace gr
{
class Context;
}

namespace game
{

// A font through which strings are drawn and measured. Text is UTF-8; characters are UTF-16 code units,
// and those the font lacks are skipped.
class IFont : public lang::Object
{
public:
    ~IFont() override = default;

    // The whole text.
    virtual void drawString(gr::Context* context, const lang::String& text, float x, float y,
                            Anchor anchor) const = 0;
    // count characters from start on, the range clamped to the text.
    virtual void drawString(gr::Context* context, const lang::String& text, int start, int count, float x,
                            float y, Anchor anchor) const = 0;
    // The text without the characters the font lacks.
    virtual lang::String filter(const lang::String& text) const = 0;
    virtual int getStringWidth(const lang::String& text, int start, int count) const = 0;
    virtual int getMaxAscending() const = 0;
    virtual int getMaxDescending() const = 0;
    virtual int getLeading() const = 0;
    virtual int getTracking() const = 0;
};

} // namespace game
