/*
 * Play reaches the audio device through the owning scene, so the component must be attached to an
 * object first.
 */
#include "engine/AudioSource.h"

#include "engine/Scene.h"

namespace bg::engine {

void AudioSource::Play() {
    GetScene().Audio().Play(clip, pitch, volume);
}

}  // namespace bg::engine
