#include "game/core/floor.h"

#include "engine/physics/physics.h"
#include "game/core/al.h"

void Floor::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject* g = other.gameObject();
    if (g && g->GetComponent<Al>()) onDieAl.Raise(g);
}
