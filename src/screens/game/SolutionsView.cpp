#include "screens/game/SolutionsView.h"

namespace UI
{

SolutionsView::SolutionsView() : m_controller(nullptr) {}

lang::String SolutionsView::GetName() const
{
    return "SolutionsView";
}

} // namespace UI
