/*
 * Exercises the scene tree and the bounds of visuals: linking and unlinking, traversal order,
 * reference counts, cloning, enabling, transforms and searches. Several tests start from a small
 * parent with three children and turn the resulting structure into a string of one-letter names,
 * so that one comparison covers membership and order together. Lifetimes are followed with nodes
 * that append their name to a list when destroyed. Transforms are compared within a tolerance, and
 * the last tests use a visual with empty overrides to look at bounds and the body frame.
 */
#include "hgr/Node.h"

#include "hgr/Visual.h"
#include "lang/Exception.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using hgr::Node;

// A node that reports its destruction.
class Watched : public Node
{
public:
    Watched(const char* name, std::vector<std::string>* destroyed) : m_destroyed(destroyed) { setName(name); }
    Watched(const Watched& other) : Node(other), m_destroyed(other.m_destroyed) {}
    // Runs before Node's own destructor, so the name is still readable and a parent reports before
    // the children it releases.
    ~Watched() override { m_destroyed->push_back(name().c_str()); }
    Node* clone() const override { return new Watched(*this); }

private:
    std::vector<std::string>* m_destroyed;
};

// Each child is linked to the front of P's list, so linking A, B, C in turn gives the order C, B,
// A. The handles keep the children alive after a test unlinks them.
struct Tree
{
    Tree()
    {
        p->setName("P");
        for (Node* child : {a.ptr(), b.ptr(), c.ptr()})
        {
            child->linkTo(p.ptr());
        }
        a->setName("A");
        b->setName("B");
        c->setName("C");
    }
    lang::Ptr<Node> p = new Node();
    lang::Ptr<Node> a = new Node();
    lang::Ptr<Node> b = new Node();
    lang::Ptr<Node> c = new Node();
};

// Follows next() from one node until it gives null, which happens once the subtree under root is
// used up. With root equal to from, the string covers from and its descendants.
std::string walk(const Node* from, const Node* root)
{
    std::string names;
    for (const Node* node = from; node; node = node->next(root))
    {
        names += node->name().c_str();
    }
    return names;
}

std::string children(const Node& parent)
{
    std::string names;
    for (const Node* child = parent.firstChild(); child; child = child->nextSibling())
    {
        names += child->name().c_str();
    }
    return names;
}

math::float3x4 translation(float x, float y, float z)
{
    return math::float3x4(math::float3x3(1.0f), math::float3(x, y, z));
}

void expectNear(const math::float3x4& actual, const math::float3x4& expected)
{
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-5f) << "element " << r << ", " << c;
        }
    }
}

// ---- The tree

TEST(Node, LinkedChildrenComeFirstAndTheWalkIsPreOrder)
{
    Tree tree;
    EXPECT_EQ(children(*tree.p), "CBA");
    EXPECT_EQ(walk(tree.p.ptr(), tree.p.ptr()), "PCBA");
    EXPECT_EQ(tree.a->previousSibling(), tree.b.ptr());
    EXPECT_EQ(tree.p->referenceCount(), 1);
    EXPECT_EQ(tree.a->referenceCount(), 2) << "the parent's list holds one";

    // Below B, the walk climbs back out to A; from inside a subtree it stops at that subtree's root.
    const lang::Ptr<Node> d = new Node();
    d->setName("D");
    d->linkTo(tree.b.ptr());
    // After D the walk finds nothing deeper and no sibling, so it returns to B and goes on with
    // B's next sibling, A.
    EXPECT_EQ(walk(tree.p.ptr(), tree.p.ptr()), "PCBDA");
    EXPECT_EQ(walk(tree.b.ptr(), tree.b.ptr()), "BD");
    EXPECT_EQ(d->root(), tree.p.ptr());
    EXPECT_EQ(d->depth(), 2);
    EXPECT_TRUE(d->hasParent(tree.p.ptr()));
    EXPECT_FALSE(tree.b->hasParent(d.ptr()));

    // Linking elsewhere leaves the old parent first.
    tree.c->linkTo(tree.a.ptr());
    EXPECT_EQ(children(*tree.p), "BA");
    EXPECT_EQ(walk(tree.p.ptr(), tree.p.ptr()), "PBDAC");
}

TEST(Node, UnlinkJoinsTheNeighboursAndDropsTheListsReference)
{
    Tree tree;
    tree.b->unlink();
    EXPECT_EQ(children(*tree.p), "CA");
    EXPECT_EQ(tree.c->nextSibling(), tree.a.ptr());
    EXPECT_EQ(tree.a->previousSibling(), tree.c.ptr());
    EXPECT_EQ(tree.b->parent(), nullptr);
    EXPECT_EQ(tree.b->nextSibling(), nullptr);
    EXPECT_EQ(tree.b->referenceCount(), 1);

    std::vector<std::string> destroyed;
    // Held by a plain pointer, so the list's reference is the sole one; after unlink() the pointer
    // must not be used.
    Node* const only = new Watched("W", &destroyed);
    only->linkTo(tree.p.ptr());
    only->unlink();
    EXPECT_EQ(destroyed, std::vector<std::string>{"W"}) << "the list held the last reference";
}

TEST(Node, DestructionReleasesTheChildren)
{
    std::vector<std::string> destroyed;
    lang::Ptr<Node> parent = new Watched("P", &destroyed);
    const lang::Ptr<Node> kept = new Watched("K", &destroyed);
    kept->linkTo(parent.ptr());
    (new Watched("G", &destroyed))->linkTo(parent.ptr());
    // Dropping the only handle destroys P, whose children are then released: G had no other
    // reference and goes too, while K survives through its own handle with its parent cleared.
    parent = nullptr;
    EXPECT_EQ(destroyed, (std::vector<std::string>{"P", "G"}));
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_EQ(kept->referenceCount(), 1);

    // A node destroyed while still listed leaves its parent's list whole.
    const lang::Ptr<Node> holder = new Node();
    {
        Watched onStack("S", &destroyed);
        onStack.linkTo(holder.ptr());
        // Linked after S, K stands in front of it; when the scope ends, S leaves the list from
        // behind K.
        kept->linkTo(holder.ptr());
    }
    EXPECT_EQ(children(*holder), "K");
    EXPECT_EQ(kept->previousSibling(), nullptr);
}

TEST(Node, CopyClonesTheChildrenInOrderWithoutIdOrUserData)
{
    Tree tree;
    Node::UserData data;
    tree.p->setID(7);
    tree.p->setUserData(&data);
    tree.p->setTransform(translation(1.0f, 2.0f, 3.0f));
    tree.a->setID(9);
    tree.p->setEnabled(false);

    const lang::Ptr<Node> copy = tree.p->clone();
    EXPECT_EQ(children(*copy), "CBA");
    EXPECT_EQ(copy->id(), 0);
    EXPECT_EQ(copy->userData(), nullptr);
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_FALSE(copy->enabled());
    EXPECT_EQ(copy->name(), "P");
    expectNear(copy->transform(), translation(1.0f, 2.0f, 3.0f));
    EXPECT_NE(copy->firstChild(), tree.c.ptr());
    // The reset of the id applies to cloned children as well: A had 9.
    EXPECT_EQ(copy->findNodeByName("A")->id(), 0);
    EXPECT_EQ(children(*tree.p), "CBA") << "the original keeps its children";
}

TEST(Node, EnablingAHierarchyReachesItsSubtreeOnly)
{
    Tree tree;
    const lang::Ptr<Node> d = new Node();
    d->linkTo(tree.b.ptr());
    tree.b->setEnabledHierarchy(false);
    EXPECT_FALSE(tree.b->enabled());
    EXPECT_FALSE(d->enabled());
    EXPECT_TRUE(tree.p->enabled());
    EXPECT_TRUE(tree.a->enabled());
    EXPECT_TRUE(tree.c->enabled());
    EXPECT_EQ(tree.b->flags() & Node::NODE_ENABLED, 0);
}

// ---- Transforms

TEST(Node, WorldTransformComposesTheAncestors)
{
    Tree tree;
    const lang::Ptr<Node> d = new Node();
    d->linkTo(tree.b.ptr());
    const math::float3x4 turn(math::float3x3(math::float3(0.0f, 0.0f, 1.0f), 1.5707964f),
                              math::float3(5, 0, 0));
    tree.p->setTransform(turn);
    tree.b->setTransform(translation(1.0f, 0.0f, 0.0f));
    d->setTransform(translation(0.0f, 2.0f, 0.0f));
    expectNear(d->worldTransform(), turn * translation(1.0f, 0.0f, 0.0f) * translation(0.0f, 2.0f, 0.0f));
    // D's origin (0, 2, 0) becomes (1, 2, 0) in P's space through B's offset; the quarter turn
    // about z maps (x, y) to (-y, x), giving (-2, 1, 0), and P's offset of 5 leads to (3, 1, 0).
    const math::float3 origin = d->worldTransform().translation();
    EXPECT_NEAR(origin.x, 3.0f, 1e-5f);
    EXPECT_NEAR(origin.y, 1.0f, 1e-5f);
}

TEST(Node, LookAtTurnsTheThirdAxisToTheTargetKeepingThePosition)
{
    const lang::Ptr<Node> parent = new Node();
    const lang::Ptr<Node> eye = new Node();
    eye->linkTo(parent.ptr());
    parent->setTransform(translation(0.0f, 0.0f, 10.0f));
    eye->setPosition(math::float3(1.0f, 0.0f, 0.0f));

    // The parent's offset puts the eye at (1, 0, 10) in the world, so the direction to the target
    // is +z.
    eye->lookAt(math::float3(1.0f, 0.0f, 20.0f), math::float3(0.0f, 1.0f, 0.0f));
    const math::float3x4 world = eye->worldTransform();
    EXPECT_NEAR(world.translation().x, 1.0f, 1e-5f);
    EXPECT_NEAR(world.translation().z, 10.0f, 1e-5f);
    EXPECT_NEAR(world.m[2][2], 1.0f, 1e-5f) << "the third axis points at the target";
    EXPECT_NEAR(world.m[1][1], 1.0f, 1e-5f) << "the second axis keeps to the up direction";

    const lang::Ptr<Node> target = new Node();
    target->setPosition(math::float3(1.0f, 5.0f, 10.0f));
    // The target lies straight along +y from the eye at (1, 0, 10), so the up direction must
    // differ from y; z is used. Columns are the axes, hence row 1 of column 2 is 1.
    eye->lookAt(target.ptr(), math::float3(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(eye->worldTransform().m[1][2], 1.0f, 1e-5f);

    const math::float3x4 before = eye->transform();
    // The target equals the eye's own world position, which gives no direction to turn to; the
    // transform stays as it was.
    eye->lookAt(math::float3(1.0f, 0.0f, 10.0f), math::float3(0.0f, 1.0f, 0.0f));
    expectNear(eye->transform(), before);
}

// ---- Searches

TEST(Node, SearchesWalkTheTreeAndNameWhatIsMissing)
{
    Tree tree;
    tree.b->setID(42);
    // The search starts from the root of the tree, so A finds its sibling B.
    EXPECT_EQ(tree.a->find(42), tree.b.ptr());
    EXPECT_EQ(tree.a->getNodeByName("C"), tree.c.ptr());
    EXPECT_EQ(tree.p->findNodeByNameFromSubtree("B"), tree.b.ptr());
    EXPECT_EQ(tree.b->findNodeByNameFromSubtree("C"), nullptr);
    EXPECT_EQ(tree.c->findNodeByName("x"), nullptr);

    // The message names the node where the search began: the root P for whole-tree searches, B for
    // the subtree variant.
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { tree.a->getNodeByName("x"); }),
              "Node named \"x\" not found in scene \"P\".");
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { tree.b->getNodeByNameFromSubtree("A"); }),
              "Node named \"A\" not found in scene \"B\".");
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { tree.a->find(5); }),
              "Node with id \"5\" not found in scene \"P\".");
    // Names match byte for byte and by length.
    EXPECT_EQ(tree.p->findNodeByName("c"), nullptr);
    EXPECT_EQ(tree.p->findNodeByName("CC"), nullptr);
}

// ---- Visuals

class Box : public hgr::Visual
{
public:
    void render(gr::Context*, hgr::Camera*, int) override {}
    void getShaders(lang::Array<gr::Shader*>&) override {}
    // Leaves the bounds alone, so the tests see just the defaults and what they set.
    void computeBound() override {}
};

TEST(Visual, IsUnboundedUntilGivenABoxInItsOwnOrTheWorldsSpace)
{
    Box box;
    EXPECT_EQ(box.classId(), Node::NODE_VISUAL);
    EXPECT_TRUE(box.enabled());
    EXPECT_EQ(box.boundRadius(), hgr::Visual::MAX_BOUND);
    EXPECT_EQ(box.boundMin(), math::float3(-1e10f, -1e10f, -1e10f));
    EXPECT_EQ(box.clone(), nullptr);

    box.setBoundBoxWorld(math::float3(0, 0, 0), math::float3(2, 4, 6));
    EXPECT_TRUE(box.boundInWorld());
    EXPECT_EQ(box.flags() & Node::NODE_BOUNDWORLD, Node::NODE_BOUNDWORLD);
    box.setBoundBox(math::float3(0, 0, 0), math::float3(2, 4, 6));
    EXPECT_FALSE(box.boundInWorld());
    EXPECT_EQ(box.classId(), Node::NODE_VISUAL) << "the bound bit leaves the class id alone";

    box.setBoundRadius(3.0f);
    // Widens the box to the default extent but leaves the radius of 3 set just before.
    box.setBoundInfinity();
    EXPECT_EQ(box.boundMax(), math::float3(1e10f, 1e10f, 1e10f));
    EXPECT_EQ(box.boundRadius(), 3.0f);
}

TEST(Visual, BodyFrameSitsAtTheBoxCentreWithTheWorldRotation)
{
    Box box;
    const math::float3x3 turn(math::float3(0.0f, 0.0f, 1.0f), 1.5707964f);
    box.setTransform(math::float3x4(turn, math::float3(10, 0, 0), math::float3(2, 2, 2)));
    box.setBoundBox(math::float3(0, 0, 0), math::float3(2, 0, 0));
    math::float3x4 body;
    math::float3x4 bodyInVisual;
    math::float3x4 visualInBody;
    box.getBodyTransform(&body, &bodyInVisual, &visualInBody);
    // The box centre (1, 0, 0) is scaled by 2 to (2, 0, 0), turned to (0, 2, 0) and moved by 10
    // along x, which gives (10, 2, 0). The body keeps the rotation but has no scale.
    expectNear(body, math::float3x4(turn, math::float3(10, 2, 0)));
    expectNear(box.worldTransform() * bodyInVisual, body);
    expectNear(body * visualInBody, box.worldTransform());
    // Callers may pass null for outputs they don't need; here for all three.
    box.getBodyTransform(nullptr, nullptr, nullptr);
}

} // namespace
