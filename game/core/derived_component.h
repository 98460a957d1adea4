#pragma once
// Field-list plumbing for a component that derives from another concrete component (ComputerPlayer
// from Player): the engine's ComponentT with that component as the base, so a clone of the derived
// type comes out as the derived type.
#include "engine/core/component.h"

template <class T, class Base>
using DerivedComponentT = eng::ComponentT<T, Base>;
