// An audio device that plays nothing and records every play with its pitch, gain and the
// master volume at that moment.
#pragma once

#include <string>
#include <vector>

#include "platform/AudioDevice.h"

namespace bg::platform {

class RecordingAudio : public AudioDevice {
public:
    struct PlayRecord {
        std::string clip;
        float pitch = 1.0f;
        float gain = 1.0f;
        float masterVolume = 1.0f;
    };

    void Play(const std::string& clip, float pitch, float gain) override {
        plays.push_back({clip, pitch, gain, masterVolume_});
    }
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    float MasterVolume() const override { return masterVolume_; }

    std::vector<PlayRecord> plays;

private:
    float masterVolume_ = 1.0f;
};

}  // namespace bg::platform
