// JSON record and prefab loading on arbitrary text: a clear failure or a result, never a crash.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/core.h"

namespace {
struct Coord {
    float x = 0, z = 0;
    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("z", z);
    }
};
struct Rec {
    int mapNumber = 1;
    float timeLimit = 0;
    std::string name;
    bool flag = false;
    std::vector<Coord> coords;
    std::vector<std::vector<int>> grid;
    eng::Vec3 v{0};
    eng::Quat q{1, 0, 0, 0};
    template <class V>
    void Fields(V& v_) {
        v_("mapNumber", mapNumber);
        v_("timeLimit", timeLimit);
        v_("name", name);
        v_("flag", flag);
        v_("coords", coords);
        v_("grid", grid);
        v_("v", v);
        v_("q", q);
    }
};
struct Probe : eng::ComponentT<Probe> {
    SF_COMPONENT(Probe)
public:
    float power = 1;
    eng::Handle<eng::GameObject> target;
    eng::Handle<Probe> other;
    template <class V>
    void Fields(V& v) {
        v("power", power);
        v("target", target);
        v("other", other);
    }
};
eng::Engine& TheEngine() {
    static eng::Engine* e = [] {
        eng::Log::SetMuted(true);
        eng::ComponentTypes::Register<Probe>();
        auto dir = std::filesystem::temp_directory_path() / "sf-fuzz-records";
        return new eng::Engine(eng::EngineDesc{.dataDir = dir.string()});
    }();
    return *e;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& engine = TheEngine();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto r = eng::RecordFromJson<Rec>(text, &why);
    (void)r;
    if (auto* g = eng::Resources::PrefabFromJson(text, "fuzz", &why)) {
        auto* copy = eng::Instantiate(*g);
        eng::DestroyImmediate(copy);
        eng::DestroyImmediate(g);
    }
    engine.RunFrame(0.02f);
    eng::Log::ClearLines();
    return 0;
}
