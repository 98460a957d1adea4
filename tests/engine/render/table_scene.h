#pragma once
// The reference scene of the renderer tests and the fps benchmark: a lamp-lit Go board on a dark
// table with 12 white and 12 black stones, seen by a portrait camera. The board's top is its own
// plane, lit once (baked) and taking the stones' contact shadows; its sides are a box under it.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/render/render.h"

namespace sftest {

struct TableScene {
    static constexpr float kBoardSize = 10.0f;
    static constexpr float kBoardThickness = 0.5f;
    static constexpr float kStoneRadius = 0.4f;
    static constexpr float kStoneHeight = 0.18f;
    static constexpr float kStoneDome = 0.02f;

    eng::CameraDesc camera;
    eng::LightingDesc lighting;
    std::vector<glm::vec3> blackStones, whiteStones;  // centres on the board
    eng::MeshHandle stoneMesh, boardMesh, boardTopMesh;
    eng::MaterialHandle blackMat, whiteMat, boardMat;
    eng::TextureHandle boardTexture, dropShadowTexture;
    eng::MeshHandle dropShadowMesh;
    eng::MaterialHandle dropShadowMat;
    std::vector<eng::ParticleEmitter> emitters;
    /// false: the stones cast into the shadow map instead of contact shadows (the older, dearer way).
    bool contactShadows = true;

    /// Makes the GPU resources and the stone layout.
    void Build(eng::Renderer& r, glm::ivec2 screen) {
        (void)screen;
        // Plain wood: the printed grids are the game's.
        eng::Image wood = eng::MakeWoodImage({});
        boardTexture = r.CreateTexture(wood);
        // The side faces take a thin strip at the image's edge, outside the printed grid: plain grain. The
        // box's own top lies under the top plane, which covers it.
        boardMesh = r.CreateMesh(eng::MakeBox(
            {.size = {kBoardSize, kBoardThickness, kBoardSize}, .sideUv = {0.0f, 0.0f, 1.0f, 0.03f}}));
        boardTopMesh = r.CreateMesh(eng::MakePlane({.size = {kBoardSize, kBoardSize}}));
        // A soft dark blur under the board, so that it rests on the table instead of floating.
        eng::Image blur(64, 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                auto fall = [](int i) {
                    const float d = std::abs(i - 31.5f) / 31.5f;
                    return std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
                };
                const float a = fall(x) * fall(y);
                blur.Set(x, y, {0, 0, 0, static_cast<uint8_t>(a * a * 200.0f)});
            }
        }
        dropShadowTexture = r.CreateTexture(blur, {.repeat = false});
        dropShadowMesh = r.CreateMesh(eng::MakePlane({.size = {kBoardSize + 2.4f, kBoardSize + 2.4f}}));
        dropShadowMat = r.CreateMaterial(
            {.texture = dropShadowTexture, .shading = eng::Shading::Unlit, .blend = eng::BlendMode::Alpha});
        stoneMesh = r.CreateMesh(eng::MakeCylinder({.radius = kStoneRadius,
                                                    .height = kStoneHeight,
                                                    .bevel = 0.07f,
                                                    .dome = kStoneDome,
                                                    .segments = 32,
                                                    .bevelSegments = 3}));
        boardMat = r.CreateMaterial({.texture = boardTexture, .specular = 0.12f, .shininess = 24});
        whiteMat = r.CreateMaterial(
            {.baseColor = eng::HexColor("#F2F0EA"), .specular = 0.35f, .shininess = 60, .rim = 0.35f});
        blackMat = r.CreateMaterial(
            {.baseColor = eng::HexColor("#26262B"), .specular = 0.55f, .shininess = 80, .rim = 0.2f});

        // Two armies of 4 x 3 stones, gently jittered, at least 1.0 apart.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 4; ++col) {
                const float jx = 0.18f * std::sin(col * 2.3f + row * 1.7f),
                            jz = 0.15f * std::cos(col * 1.3f + row * 2.9f);
                const float x = -3.3f + col * 2.2f + jx;
                blackStones.push_back({x, StoneY(), -1.3f - row * 1.25f + jz});
                whiteStones.push_back({-x * 0.97f + jz, StoneY(), 1.3f + row * 1.25f - jx});
            }
        }

        camera.position = {0.0f, 17.8f, -8.95f};
        camera.rotation = eng::LookRotation(glm::vec3(0.0f, -0.35f, 0.55f) - camera.position);
        camera.fovY = 56.0f;
        camera.nearPlane = 1.0f;
        camera.farPlane = 60.0f;
        camera.clear = eng::ClearMode::Gradient;
        camera.clearColor = eng::HexColor("#2B2A33");
        camera.clearColorBottom = eng::HexColor("#1F1E25");

        lighting.keyDirection = {0.75f, -0.5f, 0.35f};
        lighting.shadow.centre = {0, 0, 0};
        lighting.shadow.radius = 7.5f;
        lighting.poolCentre = {-0.8f, -0.6f};
        lighting.poolInner = 3.0f;
        lighting.poolOuter = 10.0f;
        lighting.poolFloor = 0.35f;
    }

    static float StoneY() { return kStoneHeight * 0.5f + kStoneDome; }

    /// Adds a hit effect (dust and sparks) at a stone, aged `age` seconds.
    void AddHitEffect(glm::vec3 at, float age) {
        eng::ParticleEmitter dust({.maxParticles = 40,
                                   .lifetimeMin = 0.35f,
                                   .lifetimeMax = 0.5f,
                                   .speedMin = 0.4f,
                                   .speedMax = 1.2f,
                                   .spreadDegrees = 80,
                                   .emitRadius = 0.15f,
                                   .drag = 3.0f,
                                   .sizeStart = 0.3f,
                                   .sizeEnd = 0.8f,
                                   .colorStart = {0.95f, 0.92f, 0.85f, 0.6f},
                                   .colorEnd = {0.9f, 0.85f, 0.75f, 0.0f},
                                   .seed = 11});
        eng::ParticleEmitter sparks({.maxParticles = 12,
                                     .lifetimeMin = 0.2f,
                                     .lifetimeMax = 0.4f,
                                     .speedMin = 2.0f,
                                     .speedMax = 4.0f,
                                     .spreadDegrees = 70,
                                     .gravityScale = 0.6f,
                                     .sizeStart = 0.16f,
                                     .sizeEnd = 0.06f,
                                     .colorStart = {1.0f, 0.9f, 0.6f, 1.0f},
                                     .colorEnd = {1.0f, 0.6f, 0.2f, 0.0f},
                                     .blend = eng::BlendMode::Additive,
                                     .seed = 5});
        dust.Emit(24, at);
        sparks.Emit(8, at + glm::vec3(0, 0.1f, 0));
        for (float t = 0; t < age; t += 1.0f / 60.0f) {
            dust.Update(1.0f / 60.0f);
            sparks.Update(1.0f / 60.0f);
        }
        emitters.push_back(dust);
        emitters.push_back(sparks);
    }

    /// The frame: table, board, stones, particles.
    eng::FrameDesc Frame(glm::ivec2 screen, bool shadows = true) const {
        eng::FrameDesc f;
        f.screenSize = screen;
        f.cameras.push_back(camera);
        f.lighting = lighting;
        f.lighting.shadow.enabled = shadows;
        // The table is the camera's background gradient: nothing lies below the board to take its shadow.
        f.items.push_back({.mesh = boardMesh,
                           .material = boardMat,
                           .world = glm::translate(glm::mat4(1), glm::vec3(0, -kBoardThickness * 0.5f, 0)),
                           .castShadow = false});
        f.items.push_back({.mesh = boardTopMesh,
                           .material = boardMat,
                           .world = glm::translate(glm::mat4(1), glm::vec3(0, 0.002f, 0)),
                           .castShadow = false,
                           .bakedLighting = true,
                           .contactSurface = true});
        f.items.push_back(
            {.mesh = dropShadowMesh,
             .material = dropShadowMat,
             .world = glm::translate(glm::mat4(1), glm::vec3(0.5f, -kBoardThickness - 0.05f, 0.4f)),
             .castShadow = false,
             .receiveShadow = false});
        for (const auto& p : blackStones)
            f.items.push_back({.mesh = stoneMesh,
                               .material = blackMat,
                               .world = glm::translate(glm::mat4(1), p),
                               .contactShadow = contactShadows});
        for (const auto& p : whiteStones)
            f.items.push_back({.mesh = stoneMesh,
                               .material = whiteMat,
                               .world = glm::translate(glm::mat4(1), p),
                               .contactShadow = contactShadows});
        for (const auto& e : emitters) f.particles.push_back(&e);
        return f;
    }
};

}  // namespace sftest
