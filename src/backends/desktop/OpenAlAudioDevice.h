// OpenAlAudioDevice: plays the synthesised clips through OpenAL Soft. Each play takes a
// free source from a small pool (pitch and gain per source); the listener gain is the
// master volume. Without an audio device (as under Xvfb) it stays silent: it logs that
// once and ignores every call, and the game runs on.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <string>
#include <unordered_map>

#include "platform/AudioDevice.h"

namespace bg::platform::desktop {

class OpenAlAudioDevice : public AudioDevice {
public:
    OpenAlAudioDevice();
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    void Play(const std::string& clip, float pitch, float gain) override;
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return masterVolume_; }

private:
    static constexpr size_t kSources = 16;

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::unordered_map<std::string, ALuint> buffers_;
    std::array<ALuint, kSources> sources_{};
    size_t nextSource_ = 0;
    float masterVolume_ = 1.0f;
};

}  // namespace bg::platform::desktop
