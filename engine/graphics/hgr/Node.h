#pragma once

#include "lang/Object.h"
#include "lang/Ptr.h"
#include "lang/String.h"
#include "math/float3.h"
#include "math/float3x3.h"
#include "math/float3x4.h"

namespace hgr
{

// One object of a 3D scene: a rigid transform relative to its parent, a name, an id, flags and an
// ordered list of children that it owns. Cameras, lights and visuals are nodes; the flags' class id
// tells them apart without run-time type information.
class Node : public lang::Object
{
public:
    // Stored as they lie in the flags, already shifted into bits 4 to 8.
    enum NodeClassId : int
    {
        NODE_OTHER = 0x00,
        NODE_CAMERA = 0x10,
        NODE_LIGHT = 0x40,
        NODE_VISUAL = 0x80,
        NODE_PARTICLESYSTEM = 0x90
    };

    // The flag bits.
    enum Flags : int
    {
        NODE_ENABLED = 0x001,
        NODE_CLASS = 0x1F0,
        // Set by visuals whose bound box is given in world space.
        NODE_BOUNDWORLD = 0x200
    };

    // What an application hangs on a node; the node does not own it.
    class UserData
    {
    public:
        virtual ~UserData();
    };

    Node();
    // The copy has no parent, id 0 and no user data; every child is cloned, in the same order.
    Node(const Node& other);
    Node& operator=(const Node&) = delete;
    // Unlinks the node from its parent and its children from it.
    ~Node() override;

    virtual Node* clone() const;
    // One line a node of the subtree, for debugging (the debug log prints nothing).
    virtual void printHierarchy() const;

    // ---- The tree

    // Becomes the first child of parent, leaving any old parent; null only unlinks.
    void linkTo(Node* parent);
    // Leaves the parent's list, which drops its reference and so may destroy the node.
    void unlink();

    Node* parent() const { return m_parent; }
    Node* firstChild() const { return m_child.ptr(); }
    Node* nextSibling() const { return m_next.ptr(); }
    Node* previousSibling() const { return m_previous; }
    // True when node is an ancestor at any level.
    bool hasParent(const Node* node) const;
    // The topmost ancestor, this node when it has none.
    Node* root() const;
    // The number of ancestors.
    int depth() const;
    // The node after this one in a depth-first pre-order walk of root's subtree; null at the end.
    Node* next(const Node* root) const;

    // ---- Transforms

    void setTransform(const math::float3x4& transform) { m_transform = transform; }
    void setRotation(const math::float3x3& rotation) { m_transform.setRotation(rotation); }
    void setPosition(const math::float3& position) { m_transform.setTranslation(position); }
    const math::float3x4& transform() const { return m_transform; }
    math::float3 position() const { return m_transform.translation(); }
    math::float3x3 rotation() const { return m_transform.rotation(); }
    // root.local x ... x parent.local x local.
    math::float3x4 worldTransform() const;
    // Turns the node, keeping its world position, so that its third axis points at the target and its
    // second lies in the plane of that axis and up; a target at the node's position changes nothing.
    void lookAt(const math::float3& target, const math::float3& up);
    void lookAt(const Node* target, const math::float3& up);

    // Where the camera that last prepared the scene cached the node's world transform; -1 before.
    int transformIndex() const { return m_transformIndex; }
    void setTransformIndex(int index) { m_transformIndex = static_cast<short>(index); }

    // ---- Flags, names and ids

    void setClassId(NodeClassId classId);
    NodeClassId classId() const { return static_cast<NodeClassId>(m_flags & NODE_CLASS); }
    int flags() const { return m_flags; }
    void setEnabled(bool enabled);
    bool enabled() const { return (m_flags & NODE_ENABLED) != 0; }
    // The node and every node of its subtree.
    void setEnabledHierarchy(bool enabled);
    void setName(const lang::String& name) { m_name = name; }
    const lang::String& name() const { return m_name; }
    void setID(int id) { m_id = id; }
    int id() const { return m_id; }
    void setUserData(UserData* userData) { m_userData = userData; }
    UserData* userData() const { return m_userData; }

    // ---- Searches

    // Over the whole tree from root(); lang::Exception "Node with id "{0}" not found in scene "{1}"."
    Node* find(int id) const;
    // Over the whole tree; lang::Exception "Node named "{0}" not found in scene "{1}"." with the root's
    // name.
    Node* getNodeByName(const lang::String& name) const;
    // Over this node's subtree; the same message with this node's name.
    Node* getNodeByNameFromSubtree(const lang::String& name);
    // The same searches answering null.
    Node* findNodeByName(const lang::String& name) const;
    Node* findNodeByNameFromSubtree(const lang::String& name);

protected:
    void setFlag(int flag, bool on);

private:
    // The first node named so in root's subtree, null when none is.
    static Node* search(const Node* root, const lang::String& name);

    math::float3x4 m_transform;
    unsigned short m_flags;
    short m_transformIndex;
    Node* m_parent;
    lang::Ptr<Node> m_child;
    lang::Ptr<Node> m_next;
    Node* m_previous;
    lang::String m_name;
    UserData* m_userData;
    int m_id;
};

} // namespace hgr
