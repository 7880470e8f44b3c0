// Plays one clip with its own pitch and volume through the platform's audio device; the
// master volume is the device's.
#pragma once

#include <string>

#include "engine/Component.h"

namespace bg::engine {

class AudioSource : public CopyableComponent<AudioSource> {
public:
    std::string clip;
    float pitch = 1.0f;
    float volume = 1.0f;

    AudioSource() = default;
    explicit AudioSource(std::string clip) : clip(std::move(clip)) {}

    void Play();
};

}  // namespace bg::engine
