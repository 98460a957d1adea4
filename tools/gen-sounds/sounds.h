#pragma once
// The game's sounds, each synthesised from a seed. Effects are 44.1 kHz mono, the music 22.05 kHz mono.
#include <cstdint>

#include "engine/audio/clip.h"

namespace gen {

/// Stone clack, 70 ms: a bright noise transient plus damped inharmonic modes, peak -1 dBFS.
eng::ClipData StoneHit(uint64_t seed);
/// Flick swish, 220 ms: noise through a band-pass sweeping up and back, smooth bell envelope, -6 dBFS.
eng::ClipData Swish(uint64_t seed);
/// UI tick, 35 ms: two short damped sines over a soft 1 ms attack, -7 dBFS.
eng::ClipData Tick(uint64_t seed);
/// Popup pop, 140 ms: a sine gliding up an octave with a quick decay, -6 dBFS.
eng::ClipData Pop(uint64_t seed);
/// Background loop, exactly 30 s (8 bars at 64 BPM): pentatonic marimba melody, plucked arpeggios,
/// soft bass and an echo, rendered circularly so the end flows into the start; peak -12 dBFS.
eng::ClipData MusicLoop(uint64_t seed);

}  // namespace gen
