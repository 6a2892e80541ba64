#pragma once

#include "world/items/objects/Book.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"

class b2World;

namespace zq
{

// The book, in one of four sizes.
class BookUtils
{
public:
    // The size follows the item's slot, so that a shelf of books looks mixed.
    static void SetInitialState(Book& book);
    static void CreatePhysics(const Book& book, PhysicsObject& object, b2World& world,
                              PhysicsMode::Enum mode);
};

} // namespace zq
