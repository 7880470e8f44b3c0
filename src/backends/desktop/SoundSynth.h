// SoundSynth: the game's four sound clips, made from oscillators and noise at start-up
// (the game ships no audio files). Mono, 16-bit, kSampleRate samples per second.
//   "cup"    - the leather cup landing on the felt: a soft, low thump
//   "bounce" - a checker landing: a short wooden click
//   "finish" - a match won: a bright rising arpeggio
//   "emoji"  - an emoji popping up: a quick rising blip
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bg::platform::desktop {

inline constexpr int kSampleRate = 44100;

struct SoundClip {
    std::string name;
    std::vector<int16_t> samples;
};

std::vector<SoundClip> SynthesiseGameSounds();

}  // namespace bg::platform::desktop
