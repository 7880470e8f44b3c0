// OpenAL playback.
#include "backends/desktop/OpenAlAudioDevice.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "backends/desktop/SoundSynth.h"
#include "engine/Log.h"

namespace bg::platform::desktop {

namespace {

// Opens the default device with the sound libraries' own complaints about missing hardware
// kept off standard error: a machine without sound is normal and gets one line of ours.
ALCdevice* OpenDefaultDeviceQuietly() {
    // Text already buffered must reach the real standard error before the descriptor is switched.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    // Redirects only when both descriptors exist, since without `saved` there would be no way
    // back. The device is opened in either case.
    if (saved >= 0 && null >= 0) {
        dup2(null, STDERR_FILENO);
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    if (saved >= 0 && null >= 0) {
        // Flushed while still pointing at /dev/null, so that buffered complaints do not appear
        // after the restore.
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
    }
    if (null >= 0) {
        close(null);
    }
    if (saved >= 0) {
        close(saved);
    }
    return device;
}

}  // namespace

OpenAlAudioDevice::OpenAlAudioDevice() {
    device_ = OpenDefaultDeviceQuietly();
    if (device_ != nullptr) {
        context_ = alcCreateContext(device_, nullptr);
    }
    // Any failed step undoes the earlier ones, context before device. A null `context_` is then
    // the mark of silence that the other methods test.
    if (context_ == nullptr || alcMakeContextCurrent(context_) != ALC_TRUE) {
        if (context_ != nullptr) {
            alcDestroyContext(context_);
            context_ = nullptr;
        }
        if (device_ != nullptr) {
            alcCloseDevice(device_);
            device_ = nullptr;
        }
        engine::Log::Info("audio: no sound device; the game runs silently");
        return;
    }
    for (const SoundClip& clip : SynthesiseGameSounds()) {
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // The size is in bytes, so 1000 samples are passed as 2000. OpenAL copies the data, so the
        // clips may go once the loop ends.
        alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(),
                     static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), kSampleRate);
        buffers_[clip.name] = buffer;
    }
    alGenSources(static_cast<ALsizei>(kSources), sources_.data());
    alListenerf(AL_GAIN, masterVolume_);
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    if (context_ == nullptr) {
        return;
    }
    // Sources go before buffers, because a buffer still attached to a source cannot be deleted.
    // Both need the context to be current, so it is released only afterwards.
    alDeleteSources(static_cast<ALsizei>(kSources), sources_.data());
    for (auto& [name, buffer] : buffers_) {
        alDeleteBuffers(1, &buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenAlAudioDevice::Play(const std::string& clip, float pitch, float gain) {
    if (context_ == nullptr) {
        return;
    }
    const auto buffer = buffers_.find(clip);
    if (buffer == buffers_.end()) {
        return;
    }
    // Prefer a source that has finished; when all are busy, the oldest is cut short.
    ALuint source = sources_[nextSource_];
    // The search starts at `nextSource_` and wraps round. With `nextSource_` at 14 and sources 14
    // and 15 playing, a free source 0 is found at i = 2 and the next search starts at 1. If all
    // are playing, source 14 is reused and the next search starts at 15.
    for (size_t i = 0; i < kSources; ++i) {
        const ALuint candidate = sources_[(nextSource_ + i) % kSources];
        ALint state = AL_STOPPED;
        alGetSourcei(candidate, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            source = candidate;
            nextSource_ = (nextSource_ + i) % kSources;
            break;
        }
    }
    nextSource_ = (nextSource_ + 1) % kSources;
    // A playing source refuses a new buffer, so it is stopped first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer->second));
    alSourcef(source, AL_PITCH, std::clamp(pitch, 0.5f, 2.0f));
    alSourcef(source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
    alSourcePlay(source);
}

void OpenAlAudioDevice::SetMasterVolume(float volume) {
    // The volume is stored even without a device, so MasterVolume() still returns what was set,
    // limited to 0 to 1.
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (context_ != nullptr) {
        alListenerf(AL_GAIN, masterVolume_);
    }
}

}  // namespace bg::platform::desktop
