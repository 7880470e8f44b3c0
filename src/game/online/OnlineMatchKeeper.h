// OnlineMatchKeeper: keeps the online match being played (OnlineMatchText) in the save store,
// so that a process killed at any moment goes back into it at its next start and takes its
// seat back within the grace. The online match component hands it the match each time before
// this device sends anything, and forgets it once the match is over or left.
//
// Loading refuses, logs in one line and sets aside (SaveSlot) what cannot be gone back into:
// a damaged, cut or other-version document, a match the rules refuse, one that is over.
#pragma once

#include <optional>

#include "game/online/OnlineMatchText.h"
#include "game/save/SaveSlot.h"
#include "platform/SaveStore.h"

namespace bg {

class OnlineMatchKeeper {
public:
    // The document's name in the store.
    static constexpr const char* kDocument = "online-match";

    explicit OnlineMatchKeeper(platform::SaveStore& store);

    std::optional<KeptOnlineMatch> Load();
    void Keep(const KeptOnlineMatch& kept);
    void Forget();

private:
    SaveSlot slot_;
    bool kept_ = false;  // something is stored: Forget has a document to remove
};

}  // namespace bg
