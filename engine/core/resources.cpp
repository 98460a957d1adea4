/*
 * Finds resource files under a root folder, reads them as text and turns JSON prefabs into dormant
 * object trees. LoadPrefab checks the engine's cache first, then reads the text and passes it to
 * PrefabFromJson, which builds the tree node by node. References between objects are collected
 * during the build and resolved only when the whole tree exists. The first error recorded in the
 * shared read context stops the work, and the partly built tree is destroyed.
 */
#include "engine/core/resources.h"

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/core/engine_core.h"

namespace eng {
namespace fs = std::filesystem;

namespace Resources {

// Looks for a "resources" folder beside the executable and up to three levels above: for
// /opt/app/build/bin/game it tries bin, build, app and opt. Where /proc/self/exe cannot be read,
// the fallback below applies.
std::string FindDefaultRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        for (int i = 0; i < 4 && !dir.empty(); ++i, dir = dir.parent_path())
            if (fs::is_directory(dir / "resources", ec)) return (dir / "resources").string();
    }
#ifdef STONEFLICK_RESOURCE_DIR
    return STONEFLICK_RESOURCE_DIR;
#else
    return "resources";
#endif
}

// Returns an empty string when nothing matches or the path is refused. The ".." test is a plain
// substring search, so a name such as "a..b" is refused too.
std::string Resolve(const std::string& path) {
    auto* e = Engine::CurrentOrNull();
    std::string root = e ? e->resourceDir() : FindDefaultRoot();
    // Paths are data: never let one climb out of the resource folder.
    if (path.find("..") != std::string::npos || (!path.empty() && path[0] == '/')) return {};
    // Order is priority: the exact name comes first, and "menu" with both menu.json and menu.txt
    // present gives menu.json.
    static const char* exts[] = {"", ".json", ".txt", ".tsv", ".wav", ".ogg", ".png", ".mp4", ".webm"};
    std::error_code ec;
    for (const char* x : exts) {
        fs::path p = fs::path(root) / (path + x);
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

bool Exists(const std::string& path) { return !Resolve(path).empty(); }

std::optional<std::string> LoadText(const std::string& path) {
    std::string file = Resolve(path);
    if (file.empty()) {
        Log::Warning("resource '" + path + "' not found");
        return std::nullopt;
    }
    auto text = ReadFile(file);
    if (!text) Log::Error("resource '" + path + "' could not be read (" + file + ")");
    return text;
}

// The path is taken by value because the coroutine outlives the call; a reference could dangle
// after the suspension. The read itself still blocks the frame in which it resumes.
Task<std::optional<std::string>> LoadTextAsync(std::string path) {
    co_await Wait::NextFrame{};
    co_return LoadText(path);
}

namespace {
struct PendingRef {
    // Points at the handle field to fill in, so the object holding it must stay in place until the
    // references are resolved.
    HandleId* target;
    std::string path;
    bool wantsObject;
    std::string key;
};

// Only records references, since the object one names may come later in the JSON and not exist
// yet.
struct PrefabResolver : HandleResolver {
    std::vector<PendingRef> refs;
    void Defer(HandleId* target, const std::string& path, bool wantsObject, const std::string& key) override {
        refs.push_back({target, path, wantsObject, key});
    }
};

Vec3 ReadVec(const Json& j, const char* key, Vec3 def, JsonReadContext& ctx, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    ReadJsonValue(*it, def, where + "." + key, ctx);
    return def;
}

// Creates the object dormant, so adding components and setting active or enabled flags runs no
// Awake or OnEnable. On an error after creation it still returns the object, and the caller must
// check ctx and destroy the tree.
GameObject* BuildNode(const Json& j, Transform* parent, const std::string& where, JsonReadContext& ctx,
                      int depth) {
    // Each level is a call: a tree nested thousands deep would overflow the stack.
    if (depth > kMaxPrefabDepth) {
        ctx.Fail(where, "objects nested deeper than " + std::to_string(kMaxPrefabDepth) + " levels");
        return nullptr;
    }
    if (!j.is_object()) {
        ctx.Fail(where, "expected an object");
        return nullptr;
    }
    auto& e = Engine::Current();
    std::string name = "GameObject";
    if (auto it = j.find("name"); it != j.end()) ReadJsonValue(*it, name, where + ".name", ctx);
    if (!ctx.ok()) return nullptr;
    // Scene -3 is passed because -2 would be replaced by the building or active scene.
    GameObject* g = EngineCore::NewObject(e, name, parent, -3, true);
    std::string here = where + "/" + name;
    if (auto it = j.find("tag"); it != j.end()) ReadJsonValue(*it, g->tag, here + ".tag", ctx);
    if (auto it = j.find("layer"); it != j.end()) ReadJsonValue(*it, g->layer, here + ".layer", ctx);
    bool active = true;
    if (auto it = j.find("active"); it != j.end()) ReadJsonValue(*it, active, here + ".active", ctx);
    g->SetActive(active);
    auto& t = g->transform();
    t.localPosition = ReadVec(j, "position", t.localPosition, ctx, here);
    if (auto it = j.find("rotation"); it != j.end())
        ReadJsonValue(*it, t.localRotation, here + ".rotation", ctx);
    t.localScale = ReadVec(j, "scale", t.localScale, ctx, here);
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) ctx.Fail(here + ".components", "expected an array");
        for (size_t i = 0; ctx.ok() && it->is_array() && i < it->size(); ++i) {
            const Json& cj = (*it)[i];
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                ctx.Fail(here + ".components[" + std::to_string(i) + "]", "needs a \"type\" string");
                break;
            }
            std::string type = cj["type"];
            Component* c = g->AddComponentByName(type);
            if (!c) {
                ctx.Fail(here + ".components[" + std::to_string(i) + "]",
                         "unknown component type '" + type + "'");
                break;
            }
            JsonReadContext cctx;
            // Each component reads with its own context, so the shared resolver must be handed on
            // or its references would not be collected.
            cctx.resolver = ctx.resolver;
            c->ReadFields(cj, cctx);
            if (!cctx.ok()) ctx.Fail(here, cctx.error);
            if (auto en = cj.find("enabled"); en != cj.end() && en->is_boolean())
                c->SetEnabled(en->get<bool>());
        }
    }
    if (auto it = j.find("children"); it != j.end() && ctx.ok()) {
        if (!it->is_array()) ctx.Fail(here + ".children", "expected an array");
        for (size_t i = 0; ctx.ok() && it->is_array() && i < it->size(); ++i)
            BuildNode((*it)[i], &t, here, ctx, depth + 1);
    }
    return g;
}
}  // namespace

GameObject* PrefabFromJson(const std::string& text, const std::string& where, std::string* error) {
    // With exceptions turned off, bad input gives a discarded value, which is tested next.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return nullptr;
    }
    PrefabResolver resolver;
    JsonReadContext ctx;
    ctx.resolver = &resolver;
    GameObject* root = BuildNode(j, nullptr, where, ctx, 1);
    // References name objects by path from the prefab root ("" = the root, "Child/Sub", "Child:Type").
    for (auto& r : resolver.refs) {
        if (!ctx.ok() || !root) break;
        std::string objPath = r.path, type;
        // "Arm/Hand:Light" splits into the path "Arm/Hand" and the type "Light". Without a colon
        // the type stays empty and the object's first component is taken.
        if (auto c = objPath.find(':'); c != std::string::npos) {
            type = objPath.substr(c + 1);
            objPath = objPath.substr(0, c);
        }
        Transform* t = objPath.empty() ? &root->transform() : root->transform().Find(objPath);
        if (!t) {
            ctx.Fail(r.key, "no object at '" + r.path + "'");
            break;
        }
        if (r.wantsObject) {
            *r.target = t->gameObject().id();
        } else {
            Component* found = nullptr;
            for (auto& c : t->gameObject().components())
                if (type.empty() || type == c->TypeName()) {
                    found = c.get();
                    break;
                }
            if (!found) {
                ctx.Fail(r.key, "no component at '" + r.path + "'");
                break;
            }
            *r.target = found->id();
        }
    }
    if (!ctx.ok()) {
        if (error) *error = ctx.error;
        // The root was built without a parent, so destroying it removes every node made so far.
        if (root) DestroyImmediate(root);
        return nullptr;
    }
    return root;
}

GameObject* LoadPrefab(const std::string& path) {
    auto& e = Engine::Current();
    auto& cache = EngineCore::PrefabCache(e);
    // The cache holds ids, so a prefab that has since been destroyed does not leave a dangling
    // pointer: the lookup falls through, and the file is loaded again. Failures are not cached, so
    // the next call retries.
    if (auto it = cache.find(path); it != cache.end())
        if (auto* g = dynamic_cast<GameObject*>(EngineCore::Resolve(e, it->second))) return g;
    auto text = LoadText(path);
    if (!text) return nullptr;
    std::string why;
    GameObject* g = PrefabFromJson(*text, path, &why);
    if (!g) {
        Log::Error("prefab '" + path + "' could not be loaded: " + why);
        return nullptr;
    }
    cache[path] = g->id();
    return g;
}

}  // namespace Resources
}  // namespace eng
