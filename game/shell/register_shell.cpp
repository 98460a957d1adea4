/*
 * Enters the shell's components, along with the advertising, store, Firebase and video ones, in
 * the engine's component type registry with a single call. The pager's types come in through their
 * own function, called at the end. The loading overlays are not among them: RegisterLoadingTypes
 * enters those, so a program that uses both needs both calls.
 */
#include "game/shell/register_shell.h"

#include "engine/core/core.h"
#include "game/services/ad_admob.h"
#include "game/services/ad_manager.h"
#include "game/services/ad_movie_play_button.h"
#include "game/services/firebase_manager.h"
#include "game/services/google_play_manager.h"
#include "game/services/video_manager.h"
#include "game/shell/intro_manager.h"
#include "game/shell/player_settings.h"
#include "game/shell/pvp_robby_manager.h"
#include "game/shell/replay_viewer.h"
#include "game/shell/scene_curtain.h"
#include "game/shell/scene_loader.h"
#include "game/shell/shell_debug_keys.h"
#include "game/shell/ui_game_mode.h"
#include "game/shell/ui_play_mode.h"
#include "game/ui/pager_view_controller.h"

void RegisterShellTypes() {
    using eng::ComponentTypes;
    ComponentTypes::Register<IntroManager>();
    ComponentTypes::Register<Container::SceneManageMent::SceneLoader>();
    ComponentTypes::Register<Container::SceneManageMent::SceneCurtain>();
    ComponentTypes::Register<Container::Shell::ShellDebugKeys>();
    ComponentTypes::Register<Pvp::PvpRobbyManager>();
    ComponentTypes::Register<Container::Shell::ReplayViewer>();
    ComponentTypes::Register<Container::Shell::ReplayOffer>();
    // Registering makes the type known but applies nothing; the stored settings take effect when
    // an instance of the service wakes.
    ComponentTypes::Register<Container::Shell::PlayerSettings::PlayerSettingsService>();
    ComponentTypes::Register<Pvp::UIGameMode>();
    ComponentTypes::Register<Pvp::UIPlayMode>();
    ComponentTypes::Register<GooglePlayManager>();
    ComponentTypes::Register<Container::Firebase::FirebaseManager>();
    ComponentTypes::Register<Container::Ads::AdManager>();
    ComponentTypes::Register<Container::Ads::AdAdmob>();
    ComponentTypes::Register<Container::Ads::AdMoviePlayButton>();
    ComponentTypes::Register<Container::Ads::TestNetwork::TestAdScreen>();
    ComponentTypes::Register<Container::Video::VideoManager>();
    ComponentTypes::Register<Container::Video::VideoClipPlayer>();
    // The pager keeps its own list of types, so a new pager component belongs in that function and
    // needs no line here.
    Container::UI::RegisterPagerTypes();
}
