/*
 * Moves a payload between its caller and one named document of the store, sealing it on the way in
 * and opening it on the way out. Both kinds of failed load, an unreadable document and a bad
 * envelope, go through Refuse, which callers also use for a payload they reject.
 */
#include "game/save/SaveSlot.h"

#include "engine/Log.h"
#include "game/save/SaveEnvelope.h"

namespace bg {

// The store is held by reference and must outlive the slot.
SaveSlot::SaveSlot(platform::SaveStore& store, std::string name, std::string what)
    : store_(store), name_(std::move(name)), what_(std::move(what)) {}

std::optional<std::string> SaveSlot::Load() {
    const platform::StoredDocument document = store_.Read(name_);
    switch (document.state) {
        case platform::StoredDocument::State::Absent:
            return std::nullopt;
        case platform::StoredDocument::State::Unreadable:
            Refuse("cannot be read: " + document.problem);
            return std::nullopt;
        case platform::StoredDocument::State::Found:
            break;
    }
    OpenedEnvelope opened = SaveEnvelope::Open(document.text);
    if (!opened.ok) {
        Refuse(opened.problem);
        return std::nullopt;
    }
    return std::move(opened.payload);
}

void SaveSlot::Refuse(const std::string& problem) {
    // Done before logging because the line reports where the document went, or why it could not be
    // moved.
    const platform::SetAsideDocument aside = store_.SetAside(name_);
    engine::Log::Error("The saved " + what_ + " is not used (" + problem + "); " +
                       (aside.keptAs.empty() ? "it could not be set aside: " + aside.problem
                                             : "it is kept as " + aside.keptAs));
}

bool SaveSlot::Store(const std::string& payload) {
    const std::string problem = store_.Write(name_, SaveEnvelope::Seal(payload));
    // Logs only when saving starts to fail: of the results fail, fail, success, fail, the first
    // and the fourth are logged.
    if (!problem.empty() && !failing_) {
        engine::Log::Error("Could not save the " + what_ + " (" + problem +
                           "); it goes on unsaved");
    }
    failing_ = !problem.empty();
    return !failing_;
}

void SaveSlot::Clear() {
    store_.Remove(name_);
}

}  // namespace bg
