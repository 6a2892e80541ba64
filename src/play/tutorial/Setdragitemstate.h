#pragma once

#include "world/records/TutorialHandState.h"

#include "world/items/ItemType.h"

namespace zq
{

// Makes a carried item follow the hand, or none with index -1.
class Setdragitemstate final : public TutorialHandState
{
public:
    explicit Setdragitemstate(int itemIndex = -1, ItemType::Enum type = static_cast<ItemType::Enum>(0));

    void update(float dt, TutorialState& tutorial) override;

private:
    int m_itemIndex;
    ItemType::Enum m_type;
};

} // namespace zq
