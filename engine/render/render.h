#pragma once
// The render module: GL ES 3.0 renderer, meshes, materials, procedural textures, cameras, lights and
// shadows, particles, render textures, 2D sprite batches and screenshots.
#include "engine/render/camera.h"
#include "engine/render/frame.h"
#include "engine/render/gpu_handle.h"
#include "engine/render/image.h"
#include "engine/render/lighting.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/particles.h"
#include "engine/render/procedural_textures.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_batch.h"
// Components and the render subsystem.
#include "engine/render/camera_component.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
