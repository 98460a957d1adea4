#include "game/services/object_pooling_manager.h"

namespace Container::ObjectPooling {

void ObjectPoolingManager::Queue::DropHead() {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(head_));
    if (head_ >= items_.size()) head_ = 0;
}

std::vector<eng::Handle<eng::GameObject>> ObjectPoolingManager::Queue::Items() const {
    std::vector<eng::Handle<eng::GameObject>> out;
    for (size_t i = 0; i < items_.size(); ++i) out.push_back(items_[(head_ + i) % items_.size()]);
    return out;
}

void ObjectPoolingManager::Awake() { Instance = this; }

void ObjectPoolingManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Filled at start rather than when created, so that every service exists before the copies wake.
void ObjectPoolingManager::Start() { FillPools(); }

void ObjectPoolingManager::FillPools() {
    for (const Pool& pool : list_Pools) {
        if (dic_pool.count(pool.tag)) {
            eng::Log::Error("ObjectPoolingManager: a second pool with the tag '" + pool.tag +
                            "'; the pools from it on are not filled");
            return;
        }
        const eng::GameObject* prefab = pool.prefab.Get();
        if (!prefab && pool.size > 0) {
            eng::Log::Error("ObjectPoolingManager: the pool '" + pool.tag +
                            "' has no prefab; the pools from it on are not filled");
            return;
        }
        Queue queue;
        for (int i = 0; i < pool.size; ++i) {
            eng::GameObject* copy = eng::Instantiate(*prefab, &transform());
            copy->SetActive(false);
            queue.Enqueue(copy);
        }
        dic_pool.emplace(pool.tag, std::move(queue));
    }
}

eng::GameObject* ObjectPoolingManager::SpawnFromPool(const std::string& tag, const eng::Vec3& position,
                                                     const eng::Quat& rotation) {
    auto it = dic_pool.find(tag);
    if (it == dic_pool.end()) {
        eng::Log::Warning("요청하신 Key가 Dictionary에 없습니다.");
        return nullptr;
    }
    Queue& queue = it->second;
    // A copy destroyed by someone else would otherwise be handed out as a dead object.
    while (!queue.Empty() && !queue.Peek().IsValid()) {
        eng::Log::Warning("ObjectPoolingManager: a copy of '" + tag + "' was destroyed; the ring shrinks");
        queue.DropHead();
    }
    if (queue.Empty()) {
        eng::Log::Warning("ObjectPoolingManager: the pool '" + tag + "' holds no copy");
        return nullptr;
    }
    eng::GameObject* obj = queue.Peek().Get();
    // Back at the tail at once: the ring order holds even if the copy asks the pool for more.
    queue.Rotate();
    obj->SetActive(true);
    obj->transform().SetPosition(position);
    obj->transform().SetRotation(rotation);
    if (auto* pooled = obj->GetComponent<IPooledObject>()) pooled->OnObjectSpawn();
    return obj;
}

}  // namespace Container::ObjectPooling
