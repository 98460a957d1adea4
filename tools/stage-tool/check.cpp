// Every shipped level: it parses and passes the loader's checks, its number matches its file, it has
// chances, stones on both sides, every stone lies on the board (not over a hole or off the edge) and no
// two stones overlap.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_host.h"
#include "engine/core/core.h"
#include "engine/core/resources.h"
#include "engine/physics/physics.h"
#include "game/core/floor.h"
#include "game/modes/stage/stage_loader.h"
#include "tools/stage-tool/tool.h"

namespace stagetool {

namespace {

constexpr float kStoneRadius = 0.4f;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Where a stone at `p` would stand: empty when it lies on a board surface, else why not.
std::string Footing(const eng::Vec3& p) {
    // The centre and four points near the rim must all be over the board's top, right under the stone.
    const eng::Vec2 probes[] = {{0, 0}, {0.3f, 0}, {-0.3f, 0}, {0, 0.3f}, {0, -0.3f}};
    for (const eng::Vec2& d : probes) {
        eng::RaycastHit hit;
        const eng::Vec3 from(p.x + d.x, p.y + 3, p.z + d.y);
        if (!eng::Physics::Raycast(eng::Ray(from, {0, -1, 0}), hit, 6)) return "nothing under it";
        if (!hit.gameObject || !hit.gameObject->GetComponent<PlayGround>())
            return "it lies on '" + (hit.gameObject ? hit.gameObject->name : std::string("?")) + "'";
        const float gap = (p.y - 0.1f) - hit.point.y;
        if (std::fabs(gap) > 0.12f)
            return "it floats or sinks (" + std::to_string(gap) + " from the surface)";
    }
    return {};
}

}  // namespace

int Check(const std::string& resources) {
    const std::vector<int> levels = ShippedLevels(resources);
    if (levels.empty()) {
        std::fprintf(stderr, "check-levels: no level files under %s/Stage\n", resources.c_str());
        return 1;
    }
    const std::string dir = (std::filesystem::temp_directory_path() / "stage-tool-check").string();
    std::filesystem::create_directories(dir);
    stoneflick::GameHost host(
        stoneflick::HostDesc{.dataDir = dir, .resourceDir = resources, .automation = true});
    eng::Engine& engine = host.engine();
    int bad = 0;
    for (int n : levels) {
        const std::string path = Stage::LevelPath(n);
        std::string why;
        const std::optional<Stage::StageData> data =
            Stage::ParseStage(ReadFile(resources + "/" + path + ".json"), path, &why);
        auto fail = [&](const std::string& what) {
            std::fprintf(stderr, "check-levels: %s: %s\n", path.c_str(), what.c_str());
            ++bad;
        };
        if (!data) {
            fail(why);
            continue;
        }
        if (data->Level != n)
            fail("Level is " + std::to_string(data->Level) + ", the file is level " + std::to_string(n));
        if (data->Chance < 1) fail("no chance to play");
        if (data->players.empty() || data->enemys.empty()) fail("a level needs stones on both sides");
        eng::GameObject* tpl = eng::Resources::LoadPrefab(Stage::MapPath(data->MapNumber));
        if (!tpl) {
            fail("the map " + Stage::MapPath(data->MapNumber) + " does not load");
            continue;
        }
        eng::GameObject* map = eng::Instantiate(*tpl, eng::Vector3::zero, eng::Rotation::identity);
        engine.RunFrame(1.0f / 60.0f);
        std::vector<eng::Vec3> all;
        for (const auto& p : data->players) all.push_back(p.position);
        for (const auto& e : data->enemys) all.push_back(e.position);
        for (size_t i = 0; i < all.size(); ++i) {
            const std::string who = i < data->players.size()
                                        ? "players[" + std::to_string(i) + "]"
                                        : "enemys[" + std::to_string(i - data->players.size()) + "]";
            if (auto f = Footing(all[i]); !f.empty()) fail(who + " is not on the board: " + f);
            for (size_t j = 0; j < i; ++j)
                if (eng::Vector3::Distance(eng::Vec3(all[i].x, 0, all[i].z),
                                           eng::Vec3(all[j].x, 0, all[j].z)) < 2 * kStoneRadius - 1e-3f)
                    fail(who + " overlaps stone " + std::to_string(j));
        }
        eng::DestroyImmediate(map);
    }
    std::printf("check-levels: %zu level(s), %d problem(s)\n", levels.size(), bad);
    return bad == 0 ? 0 : 1;
}

}  // namespace stagetool
