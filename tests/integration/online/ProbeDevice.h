#pragma once
// One device for the session tests: its own network, online services, headless app and
// the session probe component. Several of them run side by side in one test process.
//
// After every frame a device waits until the answers to the requests it has sent have come
// back (or been held), so each answer is taken in by the frame in which its request went
// out. The game's clock then never runs on while the service is still answering: what
// a test sees does not depend on how busy the machine is.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "HeldNetwork.h"
#include "SessionProbe.h"
#include "backends/headless/HeadlessApp.h"
#include "backends/net/BeastNetwork.h"
#include "online/OnlineServices.h"

namespace bg::testing {

class ProbeDevice {
public:
    // `holdAnswersTo`: held from the start, so also the sign-in that Setup begins.
    explicit ProbeDevice(const std::string& serviceAddress, const std::string& version = "0.1.0",
                         const std::string& holdAnswersTo = "");

    void Step(int frames = 1);

    platform::net::BeastNetwork beast;
    HeldNetwork network{beast};
    OnlineServices services;
    platform::HeadlessApp app;
    SessionProbe* probe = nullptr;
};

// Steps every device one frame at a time until `done` holds; false after `maxFrames`.
bool StepUntil(std::initializer_list<ProbeDevice*> devices, const std::function<bool()>& done,
               int maxFrames = 200000);

}  // namespace bg::testing
