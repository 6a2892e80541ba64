#pragma once

#include "screens/levels/StandInScene.h"

namespace UI
{

// A level browser whose own views are still to come: it counts the parsing errors it is asked to show.
class BrowserStandInScene : public StandInScene
{
public:
    explicit BrowserStandInScene(unsigned int colour) : StandInScene(colour), m_parsingErrors(0) {}

    void ShowParsingError() { ++m_parsingErrors; }
    int GetParsingErrorCount() const { return m_parsingErrors; }

private:
    int m_parsingErrors;
};

} // namespace UI
