// SeatText: what a restarted process needs to take its seat of an online match back
// (NetworkManager::Resumable) as KeptText lines, the secrets among them (the relay key and the
// seat secret: the text is for the device's own private storage, never for a log):
//
//   seat host|client LOCAL-ID OWN-ID          the role and the client ids
//   connected ID...                           the host's list of connected clients
//   relay IPV4 PORT PATH SECURE               where the relay is (IPV4 and PATH as bytes)
//   allocation ID-BYTES ID KEY CONNECTION HOST-CONNECTION
//   secret SECRET                             the seat secret SEAT gave
//   dealing DEALS-SEEN REQUESTS-UNANSWERED REVEAL-ASKED
//   links COUNT                               then COUNT of these, one per other device:
//   link PEER LAST-SENT LAST-DELIVERED KEPT   then KEPT lines "kept NUMBER MESSAGE"
//   ledger OWN-ID COMMITMENT CHANGED OWN-AWAITED ENDED-HERE DEALS
//                                             then DEALS lines "deal ASKER NUMBER DIE DIE"
//   other-first DIE DIE | other-first none    the other device's deal for its next throw
//   seed SEED | seed none                     the revealed seed
#pragma once

#include <string>

#include "online/KeptText.h"
#include "online/NetworkManager.h"

namespace bg {

class SeatText {
public:
    static std::string Write(const NetworkManager::Resumable& seat);
    // Reads the lines Write made; throws KeptTextError.
    static NetworkManager::Resumable Read(KeptTextReader& reader);
};

}  // namespace bg
