#pragma once
// Scene objects and their transforms.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class GameObject;
class Engine;

/// Position, rotation and scale relative to the parent; children in order.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;
    /// Moves under `parent` (nullptr: a root of the object's scene). With worldPositionStays the world
    /// pose is kept; an object moved under a parent joins the parent's scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    /// Finds a descendant by a path of names ("Board/Floor"); nullptr when absent.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform& other) const;

    Vec3 localPosition = Vector3::zero;
    Quat localRotation = Rotation::identity;
    Vec3 localScale = Vector3::one;

    Vec3 position() const;
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return Rotation::ToEuler(rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Rotation::Euler(e)); }
    Vec3 localEulerAngles() const { return Rotation::ToEuler(localRotation); }
    void SetLocalEulerAngles(const Vec3& e) { localRotation = Rotation::Euler(e); }
    Vec3 lossyScale() const;
    /// position() and rotation() at once, bit for bit the same. Physics reads both for every body every
    /// step while few move: the pair is handed out again while the parent's world matrix and this
    /// transform's local position and rotation (bit for bit) are those it was made from.
    void GetPositionAndRotation(Vec3& position, Quat& rotation) const;
    Vec3 forward() const { return rotation() * Vector3::forward; }
    Vec3 right() const { return rotation() * Vector3::right; }
    Vec3 up() const { return rotation() * Vector3::up; }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 InverseTransformDirection(const Vec3& d) const;
    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const Vec3& eulerDegrees) { localRotation = localRotation * Rotation::Euler(eulerDegrees); }
    /// Turns forward towards the point.
    void LookAt(const Vec3& worldPoint, const Vec3& up = Vector3::up);
    void LookAt(const Transform& target, const Vec3& up = Vector3::up) { LookAt(target.position(), up); }

  private:
    friend class GameObject;
    friend class Engine;
    /// The local-to-world matrix, made again only when this transform's local pose (bit for bit), its
    /// parent or the parent's matrix changed since: stones and UI read their world pose many times a
    /// step while few of them move.
    const Mat4& WorldMatrix() const;
    GameObject& owner_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    struct WorldCache {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{0};
        const Transform* parent = nullptr;
        uint64_t parentStamp = 0;
        uint64_t stamp = 0;  ///< 0: nothing made yet; else unique to the matrix made
        Mat4 matrix{1};
        bool inverseMade = false;
        Mat4 inverse{1};
    };
    mutable WorldCache world_;
    struct PoseMemo {
        const Transform* parent = nullptr;
        uint64_t parentStamp = 0;  ///< 0: nothing kept
        Vec3 localPosition{0};
        Quat localRotation{1, 0, 0, 0};
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
    };
    mutable PoseMemo pose_;
};

class GameObject : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    /// 0..31
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Destroy was called on it or a parent: what IsAlive() answers for an object of the running engine,
    /// without the handle lookup.
    bool destroyed() const { return dying_; }
    void SetActive(bool on);
    /// Index of the scene the object lives in (-1: a prefab asset outside every scene).
    int sceneId() const { return sceneId_; }
    bool CompareTag(const std::string& t) const { return tag == t; }

    /// Adds a component; Awake/OnEnable run inside the call when the object is active.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponentByName(const std::string& type);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->dying_)
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->dying_)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    /// Depth first, this object included; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : transform_.children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->transform_.parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Creates an object in the active scene (or under `parent`).
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    /// First active object with this name, in load order; nullptr when none.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* ch : transform_.children_) ch->CollectInChildren<T>(out, includeInactive);
    }

    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dormant_ =
        false;  ///< built but not yet awake (scene still loading, clone in progress, prefab asset)
    bool dying_ = false;
    int sceneId_ = -1;
    size_t orderIndex_ = 0;
};

/// Clones `original` with all descendants and component fields (references inside the copy remapped);
/// Awake/OnEnable of its active parts run inside the call.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
/// Destroys at the end of the frame (after `delaySeconds` of game time when given); handles read absent now.
void Destroy(GameObject* obj, float delaySeconds = 0.0f);
void Destroy(Component* c);
/// Removes at once, with OnDisable/OnDestroy.
void DestroyImmediate(GameObject* obj);

}  // namespace eng
