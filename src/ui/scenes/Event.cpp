/*
 * Builds a blank event, with -1 for no touch and no tap, and recognises the keys that go back.
 */
#include "ui/scenes/Event.h"

#include "framework/App.h"

namespace UI
{

Event::Event() : touchId(-1), kind(0), keyCode(0), timeStamp(0.0), position{0.0f, 0.0f}, tapCount(-1) {}

bool Event::IsBackKey() const
{
    return keyCode == framework::App::ESCAPE || keyCode == framework::App::KEY_BACK;
}

} // namespace UI
