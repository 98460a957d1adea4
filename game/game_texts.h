#pragma once
// Every module's list of localization keys, for the shipped table's test and the fetch tool. A module
// that shows text adds its list here.
#include <array>

#include "game/modes/duel/duel_texts.h"
#include "game/modes/duel/navigation_texts.h"
#include "game/modes/line/line_texts.h"
#include "game/modes/stage/stage_texts.h"
#include "game/scenes/gallery_texts.h"
#include "game/services/localization_keys.h"
#include "game/shell/replay_texts.h"
#include "game/shell/settings_texts.h"
#include "game/shell/shell_texts.h"
#include "game/shell/tips_texts.h"

namespace game {

inline constexpr std::array kTextKeyLists = {
    Container::Localization::KeyList{"services", Container::Localization::Keys::kAll},
    Container::Localization::KeyList{"shell", Container::Shell::Texts::kAll},
    Container::Localization::KeyList{"settings", Container::Shell::SettingsTexts::kAll},
    Container::Localization::KeyList{"replay", Container::Shell::ReplayTexts::kAll},
    Container::Localization::KeyList{"duel", Pvp::Texts::kAll},
    Container::Localization::KeyList{"stage", Stage::Texts::kAll},
    Container::Localization::KeyList{"line", Line::Texts::kAll},
    Container::Localization::KeyList{"tips", Container::Shell::Tips::kAll},
    Container::Localization::KeyList{"navigation", Pvp::NavigationTexts::kAll},
    Container::Localization::KeyList{"gallery", DevGallery::Texts::kAll},
};

}  // namespace game
