/*
 * Enters the localization manager and the self-translating label component in the engine's type
 * registry, before any prefab naming them loads.
 */
#include "game/services/register_localization.h"

#include "engine/core/core.h"
#include "game/services/localization_manager.h"
#include "game/services/localization_text.h"

void RegisterLocalizationTypes() {
    eng::ComponentTypes::Register<Container::Localization::LocalizationManager>();
    eng::ComponentTypes::Register<Container::Localization::LocalizationText>();
}
