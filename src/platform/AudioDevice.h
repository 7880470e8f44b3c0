// Plays short sound clips by name. Pitch 1 is the recorded pitch; gain and master volume are
// linear factors 0 (silent) to 1 (full).
#pragma once

#include <string>

namespace bg::platform {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts `clip` once; an unknown clip name is ignored by the backend.
    virtual void Play(const std::string& clip, float pitch, float gain) = 0;
    // Volume of all sound, applied to every play (also those already sounding).
    virtual void SetMasterVolume(float volume) = 0;
    virtual float MasterVolume() const = 0;
};

}  // namespace bg::platform
