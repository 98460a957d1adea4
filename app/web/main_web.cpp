// The browser build's entry. In a page: the data folder comes from IndexedDB first, then the game runs
// on the page's canvas, one RunFrame per animation frame, until the page closes. Under node (the test
// suite's headless duels): the command line, exactly as the desktop binary takes it.
//
// The page reads the game through a few exported calls: sf_dump_json (the automation dump, with a
// "web" section: storage, frame times, canvas) and the scene timings it notes in Module.sfSceneShown.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/demo_scene.h"
#include "app/driver.h"
#include "app/game_host.h"
#include "engine/core/core.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform.h"
#include "engine/platform/web/web_storage.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "game/core/replay.h"
#include "game/core/replay_recorder.h"
#include "game/modes/duel/auto_match.h"
#include "game/shell/app_platform.h"
#include "game/shell/replay_viewer.h"
#include "game/ui/popup_manager.h"

namespace stoneflick {
namespace {

// clang-format off
EM_JS(int, sf_under_node, (), {
    return (typeof process === 'object' && process.versions && process.versions.node) ? 1 : 0;
});
// clang-format on

// node ends by itself once nothing is left to do; exiting at once could lose output still in a pipe.
// clang-format off
EM_JS(void, sf_node_exit_code, (int rc), { process.exitCode = rc; });
// clang-format on

// clang-format off
EM_JS(char*, sf_page_query, (), { return stringToNewUTF8(location.search || ''); });
// clang-format on

// clang-format off
EM_JS(char*, sf_page_fragment, (), { return stringToNewUTF8(location.hash || ''); });
// clang-format on

// clang-format off
EM_JS(void, sf_page_fatal, (const char* text), {
    if (Module['sfFatal']) Module['sfFatal'](UTF8ToString(text));
});
// clang-format on

// clang-format off
EM_JS(void, sf_page_scene_shown, (const char* name), {
    const shown = (Module['sfSceneShown'] = Module['sfSceneShown'] || {});
    const n = UTF8ToString(name);
    if (!(n in shown)) shown[n] = performance.now();
    if (Module['sfOnScene']) Module['sfOnScene'](n);
});
// clang-format on

// The page address's flags (see PageArgs); what it leaves out is said on the console.
std::vector<std::string> QueryArgs() {
    char* query = sf_page_query();
    char* fragment = sf_page_fragment();
    std::vector<std::string> ignored;
    std::vector<std::string> args =
        stoneflick::PageArgs(query ? query : "", fragment ? fragment : "", &ignored);
    std::free(query);
    std::free(fragment);
    for (const std::string& part : ignored)
        eng::Log::Warning("stoneflick: the page address's '" + part + "' is not a flag a page may set");
    return args;
}

struct FrameTimes {
    double sumMs = 0;
    double maxMs = 0;
    long frames = 0;
};

struct WebGame {
    Options options;
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::Renderer> renderer;
    std::unique_ptr<GameHost> host;
    double lastMs = 0;
    std::set<int> shownScenes;  // by scene id: a scene loaded again counts again
    FrameTimes all, recent;
    /// Why the page address's replay cannot be played; said in the lobby once its popups can show.
    std::optional<Replay::Decoded> refusedReplay;
    std::string startScene;
    bool startShown = false;
};
WebGame* gGame = nullptr;

eng::Json WebSection() {
    eng::Json w;
    const eng::WebStorage::Stats s = eng::WebStorage::GetStats();
    w["storage"] = {
        {"flushes", s.flushes}, {"failures", s.failures}, {"busy", s.busy}, {"pending", s.pending}};
    if (gGame != nullptr && gGame->window) {
        const eng::Size2i d = gGame->window->DrawableSize(), c = gGame->window->WindowSize();
        w["canvas"] = {{"pixels", {d.width, d.height}}, {"css", {c.width, c.height}}};
        w["focused"] = gGame->window->HasFocus();
        w["paused"] = gGame->host->paused();
        const auto times = [](const FrameTimes& t) {
            return eng::Json{{"frames", t.frames},
                             {"meanCpuMs", t.frames > 0 ? t.sumMs / static_cast<double>(t.frames) : 0.0},
                             {"maxCpuMs", t.maxMs}};
        };
        w["frames"] = times(gGame->all);
        w["recentFrames"] = times(gGame->recent);
    }
    return w;
}

EM_BOOL Frame(double nowMs, void*) {
    WebGame& g = *gGame;
    eng::Engine& engine = g.host->engine();
    g.window->PollEvents();
    const eng::Size2i d = g.window->DrawableSize();
    if (auto* render = eng::RenderSystem::Find()) render->SetScreenSize({d.width, d.height});
    g.host->SetFocused(g.window->HasFocus());
    // The browser skips frames of a hidden tab; a long gap is capped by the engine's clock.
    const double dt = g.lastMs > 0 ? (nowMs - g.lastMs) / 1000.0 : 1.0 / 60.0;
    g.lastMs = nowMs;
    const double t0 = emscripten_get_now();
    engine.RunFrame(static_cast<float>(g.options.fixedDt.value_or(std::clamp(dt, 0.0, 0.25))));
    const double cpu = emscripten_get_now() - t0;
    for (FrameTimes* t : {&g.all, &g.recent}) {
        t->sumMs += cpu;
        t->maxMs = std::max(t->maxMs, cpu);
        ++t->frames;
    }
    eng::WebStorage::FlushChanges();
    // The first frame that drew each newly loaded scene (the page hides its cover then; tests time it).
    for (int i = 0; i < eng::SceneManager::sceneCount(); ++i) {
        const eng::Scene scene = eng::SceneManager::GetSceneAt(i);
        if (!scene.IsValid() || g.shownScenes.count(scene.id)) continue;
        g.shownScenes.insert(scene.id);
        g.recent = {};
        sf_page_scene_shown(scene.name.c_str());
        // The intro leaves for the lobby by itself: a refusal waits for the lobby.
        if (scene.name == (g.startScene == "Intro" ? "AlPvP_Robby" : g.startScene)) g.startShown = true;
    }
    if (g.startShown && g.refusedReplay && Container::Popup::PopupManager::Instance != nullptr) {
        Container::Shell::RefuseReplay(*g.refusedReplay);
        g.refusedReplay.reset();
    }
    if (engine.quitRequested()) {
        engine.NotifyQuit();
        sf_page_fatal("The game has closed. Reload the page to play again.");
        return EM_FALSE;
    }
    return EM_TRUE;
}

void Boot() {
    WebGame& g = *gGame;
    eng::WindowDesc wd;
    auto w = eng::Window::Create(wd);
    if (!w.window) {
        sf_page_fatal(("This browser cannot show the game: " + w.error + ".").c_str());
        return;
    }
    g.window = std::move(w.window);
    auto r = eng::Renderer::Create();
    if (!r.renderer) {
        sf_page_fatal(("The game's renderer could not start: " + r.error + ".").c_str());
        return;
    }
    g.renderer = std::move(r.renderer);
    g.renderer->SetWindowKeepsPicture(g.window->KeepsPicture());
    const Options& o = g.options;
    // A share code in the page address (#SF1-...) opens that replay in its own scene, with its match's
    // seed; one that cannot be played exactly is refused in the lobby, never played wrong.
    std::optional<Replay::Record> replay;
    if (!o.replay.empty()) {
        Replay::Decoded decoded = Replay::Open(o.replay);
        if (decoded.ok()) {
            replay = std::move(decoded.record);
        } else {
            eng::Log::Warning("stoneflick: cannot play the replay: " + decoded.Describe());
            g.refusedReplay = std::move(decoded);
        }
    }
    g.host = std::make_unique<GameHost>(HostDesc{.seed = replay && !o.seedGiven ? replay->seed : o.seed,
                                                 .dataDir = "/data",
                                                 .resourceDir = "/resources",
                                                 .lang = o.lang,
                                                 .network = o.network,
                                                 .renderer = g.renderer.get(),
                                                 .deviceInput = true,
                                                 .silentAudio = false});
    g.host->engine().AddDumpSection("web", WebSection);
    Container::App::SetKeepAwakeHandler([](bool on) {
        if (gGame != nullptr && gGame->window) gGame->window->SetKeepAwake(on);
    });
    g.window->ConnectInput(eng::InputSystem::Find());
    if (o.autoMatch) {
        // Computer against computer (?scene=AlPvp_Baduk_Game&auto-match=3:5): the benchmark's workload.
        Pvp::AutoMatchConfig& am = Pvp::AutoMatch();
        am.on = true;
        am.level1 = o.autoMatch->first;
        am.level2 = o.autoMatch->second;
    }
    RegisterDemoScene();
    std::string start = o.scene.empty() ? GameHost::DefaultStartScene(kDemoScene) : o.scene;
    if (replay) {
        start = Replay::SceneOf(replay->mode);
        Container::Shell::PrepareReplay(*replay);
    }
    g.startScene = start;
    g.host->Start(start);
    eng::Log::Info("stoneflick: starting in scene " + start + " (browser)");
    emscripten_request_animation_frame_loop(Frame, nullptr);
}

void StartInBrowser() {
    ParseResult p = ParseArgs(QueryArgs());
    if (!p.error.empty()) eng::Log::Warning("stoneflick: page address: " + p.error + "; using the defaults");
    gGame = new WebGame();  // lives as long as the page
    if (p.error.empty()) gGame->options = p.options;
    eng::WebStorage::Mount("/data", [](bool) { Boot(); });
}

}  // namespace
}  // namespace stoneflick

extern "C" {
// The automation dump as JSON text; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* sf_dump_json() {
    static std::string text;
    eng::Engine* e = eng::Engine::CurrentOrNull();
    text = e != nullptr ? e->Dump().dump() : "{}";
    return text.c_str();
}
}

int main(int argc, char** argv) {
    if (stoneflick::sf_under_node()) {
        const int rc = stoneflick::RunMain(argc, argv);
        stoneflick::sf_node_exit_code(rc);
        return rc;
    }
    stoneflick::StartInBrowser();
    return 0;
}
