#pragma once
// The object pool: for each configured tag a fixed ring of copies of one template, made once when the
// manager starts. A request hands out the next copy of the ring, whether or not it is still showing, and
// puts it straight back at the tail, so a ring never runs dry and never grows.
#include <map>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace Container::ObjectPooling {

/// Told each time the object carrying it is handed out.
class IPooledObject {
  public:
    virtual ~IPooledObject() = default;
    virtual void OnObjectSpawn() = 0;
};

class ObjectPoolingManager : public eng::ComponentT<ObjectPoolingManager> {
    SF_COMPONENT(ObjectPoolingManager)
  public:
    /// One configured ring.
    struct Pool {
        /// The name under which the ring is requested.
        std::string tag;
        /// What each copy is made from (a prefab asset or a scene object).
        eng::Handle<eng::GameObject> prefab;
        /// Number of copies in the ring.
        int size = 0;

        template <class V>
        void Fields(V& v) {
            v("tag", tag);
            v("prefab", prefab);
            v("size", size);
        }
    };

    /// A ring of copies: a first-in-first-out queue in which the head is handed out and goes straight
    /// back to the tail. Kept as a fixed array and a head index so that handing out allocates nothing.
    class Queue {
      public:
        void Enqueue(eng::Handle<eng::GameObject> obj) { items_.push_back(obj); }
        /// The head; the queue must not be empty.
        const eng::Handle<eng::GameObject>& Peek() const { return items_[head_]; }
        /// Moves the head to the tail.
        void Rotate() { head_ = (head_ + 1) % items_.size(); }
        /// Drops the head (a copy that was destroyed elsewhere).
        void DropHead();
        size_t Count() const { return items_.size(); }
        bool Empty() const { return items_.empty(); }
        /// The copies from head to tail.
        std::vector<eng::Handle<eng::GameObject>> Items() const;

      private:
        std::vector<eng::Handle<eng::GameObject>> items_;
        size_t head_ = 0;
    };

    /// The registered manager, or nullptr. Set when created, cleared when destroyed.
    static inline ObjectPoolingManager* Instance = nullptr;

    /// The configured rings, from scene data.
    std::vector<Pool> list_Pools;
    /// One ring per tag, filled when the manager starts.
    std::map<std::string, Queue> dic_pool;

    template <class V>
    void Fields(V& v) {
        v("list_Pools", list_Pools);
    }

    /// Hands out the next copy of the ring `tag`: activated, placed at `position` with `rotation` (world
    /// space) and told through IPooledObject. Absent, with a log line, when the tag is unknown (also
    /// before the rings are filled) or its ring holds no copy.
    eng::GameObject* SpawnFromPool(const std::string& tag, const eng::Vec3& position,
                                   const eng::Quat& rotation);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void FillPools();
};

}  // namespace Container::ObjectPooling

// The play core reaches the service by this name without the namespace.
using Container::ObjectPooling::ObjectPoolingManager;
