#pragma once
// A fresh engine per test with the silent audio backend, a fixed frame time of 1/8 s (exact in binary, so
// clip ends and waits fall on known frames) and clips of exact lengths made in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/core.h"

class SoundEngineTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.125f;

    void SetUp() override {
        eng::Log::ClearLines();
        eng::EngineDesc desc;
        desc.resourceDir = STONEFLICK_SOURCE_DIR "/resources";
        engine = std::make_unique<eng::Engine>(desc);
        audio = &eng::InstallAudio(*engine, eng::AudioDesc{.backend = eng::AudioBackendKind::Silent});
    }
    void TearDown() override { engine.reset(); }

    /// A silent clip of exactly `seconds` (1000 frames a second) under a resource-like path; its asset
    /// name is the last part of the path.
    eng::AudioClip MakeClip(const std::string& path, float seconds) {
        eng::ClipData data;
        data.channels = 1;
        data.sampleRate = 1000;
        data.pcm.assign(static_cast<size_t>(seconds * 1000.0f + 0.5f), 0);
        return audio->AddClip(path, std::move(data));
    }

    void Frames(int n) { engine->RunFrames(n, kDt); }
    double Now() const { return engine->clock().time; }

    std::unique_ptr<eng::Engine> engine;
    eng::AudioSystem* audio = nullptr;
};
