/*
 * Keeps the scene tree and answers questions about it by following its links. A parent holds a
 * counted reference to its first child and each sibling one to the next, while the parent and
 * previous links are plain pointers, so linkTo(), unlink() and the destructor have to keep both
 * directions in step. next() drives the walks that print, enable and search a subtree. World
 * transforms are not stored: each request climbs to the root and multiplies on the way.
 */
#include "hgr/Node.h"

#include "lang/Debug.h"
#include "lang/Exception.h"
#include "lang/Format.h"

namespace hgr
{

Node::UserData::~UserData() = default;

Node::Node()
    : m_transform(1.0f), m_flags(NODE_ENABLED), m_transformIndex(-1), m_parent(nullptr), m_previous(nullptr),
      m_userData(nullptr), m_id(0)
{
}

Node::Node(const Node& other)
    : lang::Object(other), m_transform(other.m_transform), m_flags(other.m_flags),
      m_transformIndex(other.m_transformIndex), m_parent(nullptr), m_previous(nullptr), m_name(other.m_name),
      m_userData(nullptr), m_id(0)
{
    // Each clone becomes the first child, so cloning from the last child on keeps the order.
    const Node* last = other.m_child.ptr();
    while (last && last->m_next)
    {
        last = last->m_next.ptr();
    }
    for (const Node* child = last; child; child = child->m_previous)
    {
        // A visual kind that cannot be copied clones to nothing.
        if (Node* const copy = child->clone())
        {
            copy->linkTo(this);
        }
    }
}

Node::~Node()
{
    if (m_parent)
    {
        // Only a node destroyed while still listed gets here: the list's reference is dropped without
        // destroying it a second time.
        addReference();
        unlink();
    }
    // Each unlink() moves m_child on to the next sibling, so the loop ends with an empty list.
    // Children referenced from elsewhere live on as roots; without this their parent pointers
    // would dangle.
    while (m_child)
    {
        m_child->unlink();
    }
}

Node* Node::clone() const
{
    return new Node(*this);
}

void Node::printHierarchy() const
{
    lang::Debug::printf("---------------------------------------------------------\n");
    const int baseDepth = depth();
    for (const Node* node = this; node; node = node->next(this))
    {
        // The width applies to an empty string and so gives pure indentation: a node two levels
        // below this one gets 8 spaces.
        lang::Debug::printf("%*s%s\n", 4 * (node->depth() - baseDepth), "", node->m_name.c_str());
    }
}

// ---- The tree

void Node::linkTo(Node* parent)
{
    // unlink() drops the old list's reference, which may be the last one, so this one keeps the
    // node alive until the new parent holds it.
    const lang::Ptr<Node> self(this);
    unlink();
    if (!parent)
    {
        return;
    }
    m_parent = parent;
    m_next = parent->m_child;
    if (m_next)
    {
        m_next->m_previous = this;
    }
    parent->m_child = this;
}

void Node::unlink()
{
    if (!m_parent)
    {
        return;
    }
    // Keeps the list's reference until the links are consistent again.
    const lang::Ptr<Node> held(this);
    if (m_previous)
    {
        m_previous->m_next = m_next;
    }
    else
    {
        m_parent->m_child = m_next;
    }
    if (m_next)
    {
        m_next->m_previous = m_previous;
    }
    // By now the previous sibling or the parent refers to the next sibling, so clearing m_next
    // cannot destroy it.
    m_parent = nullptr;
    m_previous = nullptr;
    m_next = nullptr;
}

bool Node::hasParent(const Node* node) const
{
    for (const Node* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent)
    {
        if (ancestor == node)
        {
            return true;
        }
    }
    return false;
}

Node* Node::root() const
{
    const Node* node = this;
    while (node->m_parent)
    {
        node = node->m_parent;
    }
    return const_cast<Node*>(node);
}

int Node::depth() const
{
    int count = 0;
    for (const Node* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent)
    {
        ++count;
    }
    return count;
}

Node* Node::next(const Node* root) const
{
    // Goes down first, then to the next sibling, then to the nearest ancestor that has one. The
    // climb stops at root before looking at its siblings, so the walk does not leave the subtree.
    if (m_child)
    {
        return m_child.ptr();
    }
    for (const Node* node = this; node && node != root; node = node->m_parent)
    {
        if (node->m_next)
        {
            return node->m_next.ptr();
        }
    }
    return nullptr;
}

// ---- Transforms

math::float3x4 Node::worldTransform() const
{
    math::float3x4 world = m_transform;
    for (const Node* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent)
    {
        // Ancestors multiply from the left, nearest first, so the root's transform is applied
        // last.
        world = ancestor->m_transform * world;
    }
    return world;
}

void Node::lookAt(const math::float3& target, const math::float3& up)
{
    const math::float3x4 parentInverse =
        m_parent ? m_parent->worldTransform().inverse() : math::float3x4(1.0f);
    const math::float3 position = worldTransform().translation();
    const math::float3 direction = target - position;
    const float lengthSquared = math::dot(direction, direction);
    // Nearer than 0.00001 units there is no usable direction, and dividing by the length could
    // divide by zero.
    if (lengthSquared < 1e-10f)
    {
        return;
    }
    math::float3x3 rotation;
    rotation.generateOrthonormalBasisFromZ(direction / sqrtf(lengthSquared), up);
    // The rotation and position are in world space; the parent's inverse turns them into the local
    // transform that is stored.
    m_transform = parentInverse * math::float3x4(rotation, position);
}

void Node::lookAt(const Node* target, const math::float3& up)
{
    lookAt(target->worldTransform().translation(), up);
}

// ---- Flags

void Node::setFlag(int flag, bool on)
{
    m_flags = static_cast<unsigned short>(on ? (m_flags | flag) : (m_flags & ~flag));
}

void Node::setClassId(NodeClassId classId)
{
    // Replaces bits 4 to 8 only: flags 0x001 with NODE_PARTICLESYSTEM, 0x90, become 0x091, so the
    // node stays enabled.
    m_flags = static_cast<unsigned short>((m_flags & ~NODE_CLASS) | (classId & NODE_CLASS));
}

void Node::setEnabled(bool enabled)
{
    setFlag(NODE_ENABLED, enabled);
}

void Node::setEnabledHierarchy(bool enabled)
{
    for (Node* node = this; node; node = node->next(this))
    {
        node->setEnabled(enabled);
    }
}

// ---- Searches

Node* Node::search(const Node* root, const lang::String& name)
{
    // Names need not be unique; the first match in pre-order wins.
    for (const Node* node = root; node; node = node->next(root))
    {
        if (node->m_name == name)
        {
            return const_cast<Node*>(node);
        }
    }
    return nullptr;
}

Node* Node::find(int id) const
{
    // Ids are not kept unique either. New and copied nodes have id 0, so looking for 0 gives the
    // first node without an id of its own, often the root.
    const Node* const top = root();
    for (const Node* node = top; node; node = node->next(top))
    {
        if (node->m_id == id)
        {
            return const_cast<Node*>(node);
        }
    }
    throw lang::Exception(lang::Format("Node with id \"{0}\" not found in scene \"{1}\".", id, top->m_name));
}

Node* Node::getNodeByName(const lang::String& name) const
{
    const Node* const top = root();
    if (Node* const node = search(top, name))
    {
        return node;
    }
    throw lang::Exception(lang::Format("Node named \"{0}\" not found in scene \"{1}\".", name, top->m_name));
}

Node* Node::getNodeByNameFromSubtree(const lang::String& name)
{
    if (Node* const node = search(this, name))
    {
        return node;
    }
    throw lang::Exception(lang::Format("Node named \"{0}\" not found in scene \"{1}\".", name, m_name));
}

Node* Node::findNodeByName(const lang::String& name) const
{
    return search(root(), name);
}

Node* Node::findNodeByNameFromSubtree(const lang::String& name)
{
    return search(this, name);
}

} // namespace hgr
