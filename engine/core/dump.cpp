// The JSON state dump: scenes, objects, settings, log lines and sections added by other modules.
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

Json Engine::Dump() const {
    Engine* self = const_cast<Engine*>(this);
    Engine* saved = CurrentOrNull();
    (void)saved;
    Json d;
    d["time"] = clock_.time;
    d["frames"] = clock_.frameCount;
    d["timeScale"] = clock_.timeScale;
    Json sc = Json::array();
    // A scene waiting to be unloaded is still loaded until EndFrame, but is left out here.
    for (auto& r : scenes)
        if (r.loaded && !r.unloading) sc.push_back(r.name);
    d["loadedScenes"] = sc;
    auto* active = FindScene(activeSceneId);
    d["activeScene"] = active ? Json(active->name) : Json();
    Json objs = Json::array();
    // Follows the order of SceneObjects: loose objects first, then scene by scene, without dying
    // ones.
    for (auto* g : self->SceneObjects()) {
        Json o;
        o["name"] = g->name;
        o["tag"] = g->tag;
        o["active"] = g->activeInHierarchy();
        auto* sr = FindScene(g->sceneId());
        o["scene"] = sr ? Json(sr->name) : Json();
        Vec3 p = g->transform().position();
        o["position"] = {p.x, p.y, p.z};
        // Roots get no "parent" key at all, while an object whose scene isn't found gets a null
        // "scene".
        if (auto* parent = g->transform().parent()) o["parent"] = parent->gameObject().name;
        Json comps = Json::array();
        for (auto& c : g->components())
            if (c->IsAlive()) comps.push_back(c->TypeName());
        o["components"] = comps;
        objs.push_back(std::move(o));
    }
    d["objects"] = objs;
    Json st = Json::object();
    for (auto& [k, v] : settings_->values()) st[k] = v;
    d["settings"] = st;
    Json logs = Json::array();
    for (auto& l : Log::Lines()) logs.push_back({{"level", ToString(l.level)}, {"text", l.text}});
    d["log"] = logs;
    // Runs last, so a section named like a built-in key, say "settings", replaces that value. The
    // callbacks run during the dump, so whatever they captured must still be alive.
    for (auto& [name, fn] : dumpSections_) d[name] = fn();
    return d;
}

}  // namespace eng
