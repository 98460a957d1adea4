// JSON record and prefab loading on arbitrary text: a clear failure or a result, never a crash.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/core.h"
#include "support/record_types.h"

namespace {
// Feeds each input to the record reader and the prefab loader, with one engine built on first use
// and shared by every later call. A prefab that loads is also cloned and destroyed.
eng::Engine& TheEngine() {
    static eng::Engine* e = [] {
        eng::Log::SetMuted(true);
        eng::ComponentTypes::Register<sftest::Holder>();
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
    auto r = eng::RecordFromJson<sftest::Record>(text, &why);
    (void)r;
    if (auto* g = eng::Resources::PrefabFromJson(text, "fuzz", &why)) {
        auto* copy = eng::Instantiate(*g);
        eng::DestroyImmediate(copy);
        eng::DestroyImmediate(g);
    }
    // Lets the engine step once after each input; clearing the log keeps its lines from piling up
    // across runs.
    engine.RunFrame(0.02f);
    eng::Log::ClearLines();
    return 0;
}
