#pragma once

#include "hgr/Node.h"

namespace hgr
{

// A light source of a 3D scene: a node of the light class, found by the light sorters by its class id
// and placed by its world position.
class Light : public Node
{
public:
    Light();
    Light(const Light& other) = default;

    Node* clone() const override;
};

} // namespace hgr
