/*
 * Wires one device together and drives it frame by frame. The constructor gives the probe its
 * services before the first frame runs Start, and each later frame ends by running the network
 * until no request is on its way. StepUntil interleaves several devices in this manner.
 */
#include "ProbeDevice.h"

namespace bg::testing {

ProbeDevice::ProbeDevice(const std::string& serviceAddress, const std::string& version,
                         const std::string& holdAnswersTo)
    : services(network, serviceAddress) {
    if (!holdAnswersTo.empty()) {
        network.HoldAnswersTo(holdAnswersTo);
    }
    app.System().versionText = version;
    probe = &app.GetScene().CreateObject("NetworkManager").AddComponent<SessionProbe>();
    probe->services = &services;
    app.Load();
    app.Step();  // Start: handler table and Setup (sign-in begins, answered in a later frame)
}

void ProbeDevice::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        app.Step();
        while (network.OnTheirWay() > 0) {
            beast.RunOne();
        }
    }
}

bool StepUntil(std::initializer_list<ProbeDevice*> devices, const std::function<bool()>& done,
               int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) {
            return true;
        }
        for (ProbeDevice* device : devices) {
            device->Step();
        }
    }
    // The loop tests before it steps, so the last round's effect is still unchecked here.
    return done();
}

}  // namespace bg::testing
