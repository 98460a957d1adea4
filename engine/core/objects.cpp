// Scene objects, transforms and components: creation, activation, lifecycle calls, destroy, clone.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/engine_core.h"
#include "engine/core/log.h"

namespace eng {

// ---- Object ----
Object::Object() {
    // With no current engine the object keeps a default HandleId, the same value a Handle built
    // from a null pointer holds.
    if (auto* e = Engine::CurrentOrNull()) id_ = e->RegisterObject(this);
}
Object::~Object() {
    if (auto* e = Engine::CurrentOrNull()) e->UnregisterObject(id_);
}
bool Object::IsAlive() const {
    auto* e = Engine::CurrentOrNull();
    // Without a current engine nothing counts as alive, whatever id_ holds.
    return e && !e->IsDying(id_);
}

// ---- Component ----
Component::~Component() = default;

// Numbers concrete classes from 1 in the order they first ask and caches the answer in typeSlot_.
// Once the table is full, every further class shares slot 0: with a limit of 4, the first three
// classes get 1, 2 and 3, and the rest get 0.
int Component::TypeSlot() const {
    if (typeSlot_ < 0) {
        // Keyed on the type_info object: two of them for one class (across shared libraries) only cost a
        // second slot, never a wrong answer.
        static std::mutex mutex;
        static std::unordered_map<const std::type_info*, int> slots;
        // typeid reads the dynamic type, so a call made while a base constructor is still running
        // would cache the base class's slot for good.
        const std::type_info& t = typeid(*this);
        std::lock_guard<std::mutex> lock(mutex);
        auto [it, made] = slots.try_emplace(&t, 0);
        if (made) it->second = slots.size() < detail::kCastCacheClasses ? static_cast<int>(slots.size()) : 0;
        typeSlot_ = it->second;
    }
    return typeSlot_;
}

// Dereferences owner_ unchecked, so it may be used only once the component has been attached to an
// object or placed on one by Clone.
Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy_; }

// On an inactive object, or before Awake, only the flag and the structure version change; the
// attach and activation code reads enabled_ later and calls OnEnable then. enabledCalled_ keeps
// OnEnable and OnDisable strictly paired.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (Engine* e = Engine::CurrentOrNull()) e->BumpStructureVersion();
    if (!owner_ || !owner_->activeInHierarchy_ || !awoken_ || dying_) return;
    if (on && !enabledCalled_) {
        // Set before the callback, so that an OnEnable which calls SetEnabled(false) on itself
        // still gets its matching OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

// Release hands over ownership of the frame. The promise address is taken here, while the handle
// still has its type, because StartFrameOwned receives a type-erased one.
RoutineHandle Component::StartCoroutine(Routine routine, std::string name) {
    auto frame = routine.Release();
    return StartFrameOwned(frame, &frame.promise(), std::move(name));
}

// Takes ownership of the frame on both paths: it either goes on to the engine or is destroyed
// here. The caller must not touch it afterwards.
RoutineHandle Component::StartFrameOwned(std::coroutine_handle<> frame, PromiseBase* promise,
                                         std::string name) {
    if (!owner_ || !owner_->activeInHierarchy_ || dying_) {
        Log::Error("routine '" + name + "' could not start: object '" + (owner_ ? owner_->name : "?") +
                   "' is inactive");
        // A coroutine handle does not free its frame, so a routine that is refused would leak
        // without this.
        frame.destroy();
        return {};
    }
    return RoutineHandle(Engine::Current().StartRoutine(frame, promise, id(), std::move(name)));
}

void Component::StopCoroutine(const RoutineHandle& h) {
    // A handle to a routine that belongs to another component is ignored, as is one without state.
    if (auto s = h.state(); s && s->owner == id()) Engine::Current().StopRoutine(s);
}
// The pointer is a filter: a name stops this component's routines of that name, and null in
// StopAllCoroutines stops them all.
void Component::StopCoroutine(const std::string& name) { Engine::Current().StopRoutines(id(), &name); }
void Component::StopAllCoroutines() { Engine::Current().StopRoutines(id(), nullptr); }

// ---- GameObject ----
GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() = default;

// Changes only the object's own flag; RefreshActive works out the effective state. Switching on a
// child of an inactive parent therefore runs no callbacks until the parent becomes active.
void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    Engine::Current().RefreshActive(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // owner_ must be set and the component stored before the engine is told, since
    // OnComponentAttached reads the owner and may run Awake straight away.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    Engine::Current().OnComponentAttached(raw);
}

// On an active object Awake and OnEnable have already run by the time the pointer is returned, so
// fields set by the caller afterwards come too late for them.
Component* GameObject::AddComponentByName(const std::string& type) {
    auto c = ComponentTypes::Create(type);
    if (!c) {
        Log::Error("unknown component type '" + type + "'");
        return nullptr;
    }
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    auto& e = Engine::Current();
    // Scene -2 lets NewObject pick the scene being built or else the active one. Although false is
    // passed, the object still starts dormant during a scene build or under a dormant parent.
    return e.NewObject(name, parent, -2, false);
}

// Inactive objects are not found; among several matches the first in SceneObjects order wins.
GameObject* GameObject::Find(const std::string& name) {
    for (auto* g : Engine::Current().SceneObjects())
        if (g->activeInHierarchy_ && g->name == name) return g;
    return nullptr;
}
GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (auto* g : Engine::Current().SceneObjects())
        if (g->activeInHierarchy_ && g->tag == tag) return g;
    return nullptr;
}
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (auto* g : Engine::Current().SceneObjects())
        if (g->activeInHierarchy_ && g->tag == tag) out.push_back(g);
    return out;
}

// ---- Transform ----
Transform* Transform::parent() const { return parent_ ? &parent_->transform_ : nullptr; }
Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return &children_[static_cast<size_t>(i)]->transform_;
}
// A root has no sibling list to search, so its index is 0 whatever other roots exist.
int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->transform_.children_;
    return static_cast<int>(std::find(v.begin(), v.end(), &owner_) - v.begin());
}
void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& v = parent_->transform_.children_;
    v.erase(std::find(v.begin(), v.end(), &owner_));
    // Clamped after the removal, so the limit is the count of the other siblings: with 4 children,
    // index 10 becomes 3, which is the last place.
    i = std::clamp(i, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + i, &owner_);
    Engine::Current().BumpStructureVersion();
}
// Relies on the clamp in SetSiblingIndex to turn the huge index into the last position.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Matches one path segment per level and recurses with the rest. Siblings may share a name: for
// "A/B" with two children called A, the second is searched when the first has no B. Dying children
// are skipped.
Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto* ch : children_) {
        if (ch->dying_ || ch->name != head) continue;
        if (slash == std::string::npos) return &ch->transform_;
        if (auto* t = ch->transform_.Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

// An object counts as its own child, which is what makes SetParent refuse to put a transform under
// itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

namespace {
// One counter for all transforms, so two computed matrices never carry the same stamp. It is
// incremented before use, which leaves 0 free to mean "not computed yet".
uint64_t g_worldStamp = 0;
template <class T>
bool SameBits(const T& a, const T& b) {
    // Comparing bits makes NaN equal to itself, so a broken pose does not force a rebuild on each
    // call. 0 and -0 count as different, which costs one needless rebuild and nothing more.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// Local pose fields can be written directly without notice, so validity is checked on read: the
// cached copies of position, rotation, scale, parent and parent stamp must all still match. The
// returned reference points into the cache and its contents change with a later rebuild.
const Mat4& Transform::WorldMatrix() const {
    WorldCache& c = world_;
    const Transform* parent = parent_ ? &parent_->transform_ : nullptr;
    // This recursion brings the whole chain up to date and must come before the parent's stamp is
    // read. If a grandparent moved, the parent gets a new stamp here, say 8 instead of 7, and the
    // child holding 7 sees that it must rebuild.
    const Mat4* parentMatrix = parent ? &parent->WorldMatrix() : nullptr;
    const uint64_t parentStamp = parent ? parent->world_.stamp : 0;
    if (c.stamp != 0 && c.parent == parent && c.parentStamp == parentStamp &&
        SameBits(c.position, localPosition) && SameBits(c.rotation, localRotation) &&
        SameBits(c.scale, localScale))
        return c.matrix;
    const Mat4 local = TRS(localPosition, localRotation, localScale);
    c.matrix = parentMatrix ? *parentMatrix * local : local;
    c.position = localPosition;
    c.rotation = localRotation;
    c.scale = localScale;
    c.parent = parent;
    c.parentStamp = parentStamp;
    c.stamp = ++g_worldStamp;
    // The inverse is computed only when worldToLocalMatrix asks for it, so a rebuild just marks
    // the old one stale.
    c.inverseMade = false;
    return c.matrix;
}

Mat4 Transform::localToWorldMatrix() const { return WorldMatrix(); }
Mat4 Transform::worldToLocalMatrix() const {
    const Mat4& m = WorldMatrix();
    if (!world_.inverseMade) {
        world_.inverse = glm::inverse(m);
        world_.inverseMade = true;
    }
    return world_.inverse;
}

// The parent's matrix is enough to place the local position, so the object's own matrix need not
// be built.
Vec3 Transform::position() const {
    if (!parent_) return localPosition;
    return Vec3(parent_->transform_.WorldMatrix() * Vec4(localPosition, 1.0f));
}
void Transform::SetPosition(const Vec3& world) {
    localPosition = parent_ ? Vec3(parent_->transform_.worldToLocalMatrix() * Vec4(world, 1.0f)) : world;
}
// Multiplies the rotations along the chain instead of extracting one from the matrix, which scale
// would distort.
Quat Transform::rotation() const {
    return parent_ ? parent_->transform_.rotation() * localRotation : localRotation;
}
// Solves parent * local = world for local. Normalising keeps rounding errors from building up over
// repeated calls.
void Transform::SetRotation(const Quat& world) {
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->transform_.rotation()) * world)
                            : glm::normalize(world);
}
void Transform::GetPositionAndRotation(Vec3& pos, Quat& rot) const {
    if (!parent_) {
        pos = localPosition;
        rot = localRotation;
        return;
    }
    // Both follow from the parent's chain (which its matrix's stamp stands for) and the local pose.
    const Transform& p = parent_->transform_;
    // Called for its side effect: it refreshes the parent's stamp, which the memo is compared with
    // below.
    p.WorldMatrix();
    PoseMemo& m = pose_;
    if (m.parentStamp != 0 && m.parent == &p && m.parentStamp == p.world_.stamp &&
        SameBits(m.localPosition, localPosition) && SameBits(m.localRotation, localRotation)) {
        pos = m.position;
        rot = m.rotation;
        return;
    }
    pos = position();
    rot = rotation();
    m = {&p, p.world_.stamp, localPosition, localRotation, pos, rot};
}
// Per-axis product of the local scales up the chain. It ignores the shear that a rotated child
// gets under a non-uniformly scaled parent, hence only an approximation there.
Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->transform_.lossyScale() * localScale : localScale;
}
Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}
// Directions are only rotated; position and scale have no influence, so length is kept for unit
// rotations.
Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
    Vec3 dir = worldPoint - position();
    // A target at the object's own position gives no direction to face, so the rotation is left as
    // it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(Rotation::LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* newParent = parent ? &parent->owner_ : nullptr;
    if (newParent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("cannot parent '" + owner_.name + "' under its own descendant");
        return;
    }
    // The world pose must be read while the old parent is still linked; after parent_ changes, the
    // same calls would answer relative to the new one.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        auto& v = parent_->transform_.children_;
        v.erase(std::remove(v.begin(), v.end(), &owner_), v.end());
    }
    parent_ = newParent;
    auto& e = Engine::Current();
    if (parent_) {
        parent_->transform_.children_.push_back(&owner_);
        // Joining a parent means joining its scene.
        std::vector<GameObject*> stack{&owner_};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->sceneId_ = parent_->sceneId_;
            for (auto* ch : g->transform_.children_) stack.push_back(ch);
        }
        // Marking this object alone is enough to hold back its descendants, because RefreshActive
        // needs an active parent. Dormancy is only taken on here and not cleared on leaving.
        if (parent_->dormant_) owner_.dormant_ = true;
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3(1);
        // Divides out the new parent's scale: world scale 2 under a parent of 4 gives local 0.5.
        // An axis where the parent's scale is 0 keeps the world value, avoiding a division by
        // zero.
        localScale = Vec3(ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y, ps.z ? ws.z / ps.z : ws.z);
    }
    e.RefreshActive(owner_);
}

// ---- Engine: objects and lifecycle ----
GameObject* Engine::NewObject(const std::string& name, Transform* parent, int sceneId, bool dormant) {
    auto up = std::make_unique<GameObject>(name);
    GameObject* g = up.get();
    // The index is the object's slot in objects_, through which DeleteTree later releases it.
    g->orderIndex_ = objects_.size();
    objects_.push_back(std::move(up));
    // -2: the scene being built when a builder runs, else the active scene.
    if (sceneId == -2) sceneId = buildingSceneId >= 0 ? buildingSceneId : activeSceneId;
    g->sceneId_ = sceneId;
    g->dormant_ = dormant || (buildingSceneId >= 0 && sceneId == buildingSceneId);
    if (parent) {
        g->transform_.parent_ = &parent->owner_;
        parent->children_.push_back(g);
        // The parent's scene overrides whatever scene was passed in or picked above.
        g->sceneId_ = parent->owner_.sceneId_;
        if (parent->owner_.dormant_) g->dormant_ = true;
    }
    RefreshActive(*g);
    return g;
}

// Puts the component into the general list, then into one list per hook bit, plus the unstarted
// list if Start is still due. Hooks of 5 (bits 0 and 2) on a new component joins lists 0 and 2 and
// the unstarted one.
void Engine::Enlist(Component* c) {
    c->orderIndex_ = components_.size();
    components_.push_back(c);
    const uint8_t hooks = c->Hooks();
    for (int k = 0; k < 4; ++k) {
        if (k < kUnstarted ? !(hooks & (1u << k)) : c->started_) continue;
        c->hookIndex_[k] = static_cast<uint32_t>(hooked_[k].size());
        hooked_[k].push_back(c);
    }
}

// Entries are set to null and not erased, because the other components store their positions in
// these vectors and erasing would shift them.
void Engine::Delist(Component* c) {
    components_[c->orderIndex_] = nullptr;
    const uint8_t hooks = c->Hooks();
    for (int k = 0; k < 3; ++k)
        if (hooks & (1u << k)) hooked_[k][c->hookIndex_[k]] = nullptr;
    // Started components leave that list only after the pass that started them: ask the list itself.
    std::vector<Component*>& unstarted = hooked_[kUnstarted];
    if (const uint32_t i = c->hookIndex_[kUnstarted]; i < unstarted.size() && unstarted[i] == c)
        unstarted[i] = nullptr;
    needsCompact_ = true;
}

void Engine::OnComponentAttached(Component* c) {
    ++structureVersion_;
    Enlist(c);
    GameObject* g = c->owner_;
    if (g->activeInHierarchy_) {
        c->awoken_ = true;
        c->Awake();
        // Everything is checked again because Awake may have disabled or destroyed the component
        // or deactivated its object. It may also have toggled SetEnabled, which already called
        // OnEnable and must not lead to a second call.
        if (c->enabled_ && !c->dying_ && g->activeInHierarchy_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
    }
}

void Engine::RefreshActive(GameObject& root) {
    ++structureVersion_;
    // Parent first, then children in order; each component's Awake then OnEnable. Children are read
    // when their parent has been handled, not before the pass: an Awake may add objects anywhere in
    // the tree (a clone under a sibling not yet reached), and they must end up as their parents are.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->dying_) continue;
        GameObject* p = g->transform_.parent_;
        // An object is active only if its own flag is on, it is not dormant and its parent is
        // active. Parents are handled first, so the parent's value is already current.
        bool now = g->activeSelf_ && !g->dormant_ && (!p || p->activeInHierarchy_);
        if (now != g->activeInHierarchy_) {
            g->activeInHierarchy_ = now;
            if (now) {
                // Walks by index because callbacks may add components and reallocate the vector.
                // One attached during this loop has been awoken by OnComponentAttached, and the
                // flags below keep it from being called twice.
                for (size_t i = 0; i < g->components_.size(); ++i) {
                    Component* c = g->components_[i].get();
                    if (c->dying_ || !g->activeInHierarchy_) continue;
                    if (!c->awoken_) {
                        c->awoken_ = true;
                        c->Awake();
                    }
                    if (c->enabled_ && !c->enabledCalled_ && g->activeInHierarchy_) {
                        c->enabledCalled_ = true;
                        c->OnEnable();
                    }
                }
            } else {
                for (size_t i = 0; i < g->components_.size(); ++i) {
                    Component* c = g->components_[i].get();
                    if (c->enabledCalled_) {
                        c->enabledCalled_ = false;
                        c->OnDisable();
                    }
                    // Deactivation ends the object's routines.
                    StopRoutines(c->id(), nullptr);
                }
            }
        }
        // Pushed in reverse since the stack pops the last entry first: children A, B, C go in as
        // C, B, A and are handled as A, B, C.
        for (auto it = g->transform_.children_.rbegin(); it != g->transform_.children_.rend(); ++it)
            stack.push_back(*it);
    }
}

// Clears dormancy in the whole tree before the single refresh, so that no descendant is still held
// back when the first Awake runs.
void Engine::Wake(GameObject& root) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->dormant_ = false;
        for (auto* ch : g->transform_.children_) stack.push_back(ch);
    }
    RefreshActive(root);
}

void Engine::DestroyDeferred(GameObject* g, float delay) {
    if (!g || g->dying_) return;
    if (delay > 0) {
        // Stores the id and not the pointer, as the object may be destroyed by other means before
        // the time comes. Until then it is not marked as dying.
        delayedDestroys_.push_back({g->id(), clock_.time + delay});
        return;
    }
    // The tree counts as dead from now on, while OnDisable, OnDestroy and the deletion itself wait
    // for the queue.
    MarkTreeDying(*g);
    destroyQueue_.push_back(g->id());
}

void Engine::MarkTreeDying(GameObject& root) {
    ++structureVersion_;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->dying_ = true;
        MarkDying(o->id());
        for (auto& c : o->components_) {
            c->dying_ = true;
            MarkDying(c->id());
        }
        for (auto* ch : o->transform_.children_) stack.push_back(ch);
    }
}

void Engine::DestroyDeferred(Component* c) {
    if (!c || c->dying_) return;
    c->dying_ = true;
    MarkDying(c->id());
    componentDestroyQueue_.push_back(c->id());
    ++structureVersion_;
}

void Engine::CallOnDisableTree(GameObject& g) {
    if (g.activeInHierarchy_) {
        // Cleared before the callbacks, so they see the object as inactive and a SetEnabled from
        // inside them triggers no further hooks.
        g.activeInHierarchy_ = false;
        for (auto& c : g.components_)
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
    }
    for (size_t i = 0; i < g.transform_.children_.size(); ++i) CallOnDisableTree(*g.transform_.children_[i]);
}

void Engine::CallOnDestroyTree(GameObject& g) {
    for (auto& c : g.components_) {
        StopRoutines(c->id(), nullptr);
        if (c->awoken_) {
            // OnDestroy goes only to components that had Awake, and clearing the flag first keeps
            // it to one call.
            c->awoken_ = false;
            c->OnDestroy();
        }
    }
    for (size_t i = 0; i < g.transform_.children_.size(); ++i) CallOnDestroyTree(*g.transform_.children_[i]);
}

void Engine::DestroyNow(GameObject* g) {
    if (!g) return;
    // Mark the whole tree first so that callbacks see it as gone.
    MarkTreeDying(*g);
    CallOnDisableTree(*g);
    CallOnDestroyTree(*g);
    if (GameObject* p = g->transform_.parent_) {
        auto& v = p->transform_.children_;
        // The parent stores raw pointers, so the object must leave this list before it is deleted.
        v.erase(std::remove(v.begin(), v.end(), g), v.end());
        g->transform_.parent_ = nullptr;
    }
    DeleteTree(g);
}

void Engine::DeleteTree(GameObject* g) {
    ++structureVersion_;
    auto children = g->transform_.children_;
    for (auto* ch : children) DeleteTree(ch);
    // Delist calls the virtual Hooks and reads the stored indices, so it has to run before clear
    // destroys the components.
    for (auto& c : g->components_) Delist(c.get());
    g->components_.clear();
    needsCompact_ = true;
    // The unique_ptr in objects_ owns the object; resetting it runs the destructors.
    objects_[g->orderIndex_].reset();
}

GameObject* Engine::Clone(const GameObject& original, Transform* parent, const std::pair<Vec3, Quat>* pose) {
    HandleRemap map;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    // Copy the tree dormant, so no Awake runs before every field is in place.
    std::function<GameObject*(const GameObject&, Transform*)> copyTree = [&](const GameObject& src,
                                                                             Transform* into) -> GameObject* {
        GameObject* dst = NewObject(src.name, into, into ? into->owner_.sceneId_ : -2, true);
        dst->tag = src.tag;
        dst->layer = src.layer;
        // Written directly and not through SetActive, which would run a refresh in the middle of
        // the copy.
        dst->activeSelf_ = src.activeSelf_;
        dst->transform_.localPosition = src.transform_.localPosition;
        dst->transform_.localRotation = src.transform_.localRotation;
        dst->transform_.localScale = src.transform_.localScale;
        map[src.id()] = dst->id();
        pairs.push_back({&src, dst});
        for (auto* ch : src.transform_.children_)
            if (!ch->dying_) copyTree(*ch, &dst->transform_);
        return dst;
    };
    GameObject* root = copyTree(original, parent);
    std::vector<std::pair<const Component*, Component*>> comps;
    for (auto& [src, dst] : pairs) {
        for (auto& c : src->components_) {
            if (c->dying_) continue;
            auto blank = c->NewBlank();
            blank->enabled_ = c->enabled_;
            Component* raw = blank.get();
            raw->owner_ = dst;
            // Bypasses Attach, because the copy is dormant and its fields are still blank; owner
            // and enlisting are therefore done by hand.
            dst->components_.push_back(std::move(blank));
            Enlist(raw);
            map[c->id()] = raw->id();
            comps.push_back({c.get(), raw});
        }
    }
    // Runs only after every object and component has its entry in the map, so a field that refers
    // to a part of the tree copied later can be remapped as well.
    for (auto& [src, dst] : comps) dst->CopyFieldsFrom(*src, map);
    if (pose) {
        root->transform_.SetPosition(pose->first);
        root->transform_.SetRotation(pose->second);
    }
    // Wake unless the destination itself is still dormant (a loading scene, a prefab asset).
    // A copy made while a scene is being built wakes with that scene.
    bool stayDormant = parent ? parent->owner_.dormant_ : buildingSceneId >= 0;
    if (!stayDormant) Wake(*root);
    return root;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return EngineCore::Clone(Engine::Current(), original, parent);
}

GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    // Placed before it wakes, so Awake/OnEnable (and bodies) see the final pose.
    std::pair<Vec3, Quat> pose{position, rotation};
    return EngineCore::Clone(Engine::Current(), original, parent, &pose);
}

void Destroy(GameObject* obj, float delay) {
    if (obj) EngineCore::DestroyDeferred(Engine::Current(), obj, delay);
}
void Destroy(Component* c) {
    if (c) EngineCore::DestroyDeferred(Engine::Current(), c);
}
void DestroyImmediate(GameObject* obj) {
    // An object that is already dying is left to whoever marked it, for instance the deferred
    // queue, so it is not torn down twice.
    if (obj && !EngineCore::IsDying(Engine::Current(), obj->id()))
        EngineCore::DestroyNow(Engine::Current(), obj);
}

// ---- component types ----
namespace {
std::unordered_map<std::string, ComponentTypes::Factory>& Types() {
    // A function-local static is built on first use, so types can be registered during static
    // initialisation whatever the order of the source files.
    static std::unordered_map<std::string, ComponentTypes::Factory> t;
    return t;
}
}  // namespace
// Registering a name again replaces its factory.
void ComponentTypes::Add(const std::string& name, Factory f) { Types()[name] = f; }
std::unique_ptr<Component> ComponentTypes::Create(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second();
}
bool ComponentTypes::Has(const std::string& name) { return Types().count(name) > 0; }

}  // namespace eng
