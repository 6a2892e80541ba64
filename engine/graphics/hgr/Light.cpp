/*
 * Marks a node as a light through its class id and clones it by its copy constructor.
 */
#include "hgr/Light.h"

namespace hgr
{

Light::Light()
{
    setClassId(NODE_LIGHT);
}

Node* Light::clone() const
{
    return new Light(*this);
}

} // namespace hgr
