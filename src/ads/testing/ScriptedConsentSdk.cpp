/*
 * Lets a test end consent requests one at a time. Each request counts itself and queues its
 * completion by kind, and the matching Finish method passes that queue to FinishOldest. Finishing
 * leaves `canRequestAds` and `privacyOptionsStatus` alone, so a test sets those before it finishes
 * a step whose completion reads them.
 */
#include "ads/testing/ScriptedConsentSdk.h"

#include <utility>

namespace bg {

void ScriptedConsentSdk::RequestConsentInfoUpdate(FormErrorCallback onDone) {
    ++infoUpdateRequests;
    pendingInfoUpdates_.push_back(std::move(onDone));
}

void ScriptedConsentSdk::LoadAndShowConsentFormIfRequired(FormErrorCallback onDone) {
    ++consentFormRequests;
    pendingConsentForms_.push_back(std::move(onDone));
}

void ScriptedConsentSdk::ShowPrivacyOptionsForm(FormErrorCallback onDone) {
    ++privacyOptionsFormRequests;
    pendingPrivacyOptionsForms_.push_back(std::move(onDone));
}

bool ScriptedConsentSdk::FinishInfoUpdate(const std::optional<FormError>& error) {
    return FinishOldest(pendingInfoUpdates_, error);
}

bool ScriptedConsentSdk::FinishConsentForm(const std::optional<FormError>& error) {
    return FinishOldest(pendingConsentForms_, error);
}

bool ScriptedConsentSdk::FinishPrivacyOptionsForm(const std::optional<FormError>& error) {
    return FinishOldest(pendingPrivacyOptionsForms_, error);
}

bool ScriptedConsentSdk::FinishOldest(std::deque<FormErrorCallback>& pending,
                                      const std::optional<FormError>& error) {
    if (pending.empty()) {
        return false;
    }
    // Taken out first: the completion may start a new request of the same kind.
    FormErrorCallback onDone = std::move(pending.front());
    pending.pop_front();
    // An empty completion still uses up its request: nothing is called, yet the result is true, as
    // false means only that the queue was empty.
    if (onDone) {
        onDone(error);
    }
    return true;
}

}  // namespace bg
