/*
 * Starts with no controller and both flags off, and counts each return from the solutions browser
 * whatever its argument.
 */
#include "screens/LevelCompletedView.h"

namespace UI
{

LevelCompletedView::LevelCompletedView()
    : m_controller(nullptr), m_levelImproved(false), m_shareDisabled(false), m_returnsFromSolutions(0)
{
}

lang::String LevelCompletedView::GetName() const
{
    return "LevelCompletedView";
}

void LevelCompletedView::ReturnFromSolutions(bool)
{
    ++m_returnsFromSolutions;
}

} // namespace UI
