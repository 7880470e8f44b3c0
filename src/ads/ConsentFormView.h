// The consent provider's own full-screen form: a title, a short explanation and two
// choices, "Allow ads" and "No ads". Used for the consent form on first start and for the
// privacy-options form, where it also says what the current choice is. Catches every tap
// while shown; removes itself once a choice is made and then reports it.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Scene.h"

namespace bg {

class ConsentFormView : public engine::Component {
public:
    static constexpr const char* kRootName = "ConsentForm";
    static constexpr const char* kAllowButtonName = "ConsentAllowAdsButton";
    static constexpr const char* kDenyButtonName = "ConsentNoAdsButton";

    struct Texts {
        std::string title;
        std::string line1;
        std::string line2;
    };

    // Builds and shows the form as a new top node; `onChoice(allowAds)` runs once.
    static ConsentFormView& Open(engine::Scene& scene, const Texts& texts,
                                 std::function<void(bool allowAds)> onChoice);

    explicit ConsentFormView(std::function<void(bool allowAds)> onChoice);

    // The player's choice, as the two buttons report it.
    void Choose(bool allowAds);

private:
    void Build(const Texts& texts);

    std::function<void(bool allowAds)> onChoice_;
    bool chosen_ = false;
};

}  // namespace bg
