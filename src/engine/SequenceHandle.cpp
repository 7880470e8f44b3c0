/*
 * Forwards to the scheduler by slot and generation; a default-constructed handle ignores Stop and
 * reports not running.
 */
#include "engine/SequenceHandle.h"

#include "engine/Scheduler.h"

namespace bg::engine {

void SequenceHandle::Stop() {
    if (scheduler_ != nullptr) {
        scheduler_->Stop(slot_, generation_);
    }
}

bool SequenceHandle::Running() const {
    return scheduler_ != nullptr && scheduler_->Running(slot_, generation_);
}

}  // namespace bg::engine
