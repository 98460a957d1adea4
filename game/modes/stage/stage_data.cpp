/*
 * Maps CreateType to static names; a value outside the enum also gives "Empty", never null.
 */
#include "game/modes/stage/stage_data.h"

const char* CreateTypeName(CreateType type) {
    switch (type) {
        case CreateType::PlayerAl:
            return "PlayerAl";
        case CreateType::EnemyAl:
            return "EnemyAl";
        case CreateType::Empty:
            break;
    }
    return "Empty";
}
