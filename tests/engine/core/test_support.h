#pragma once
#include "engine/core/core.h"
#include "support/temp_dir.h"

using sftest::TempDir;

// A fresh engine with its settings in a private temporary folder.
struct EngineFixture {
    TempDir dir;
    eng::Engine engine{eng::EngineDesc{.seed = 1, .dataDir = dir.str()}};
};
