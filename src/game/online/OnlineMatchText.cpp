/*
 * Turns an online match in progress into lines of text and back. Write appends the session, lobby,
 * seat and dice lines and ends with the saved match; Parse takes them in that same order through
 * one KeptTextReader that moves forward through the text. A change to either method's words or
 * order therefore needs the same change in the other. Faulty input leaves Parse as an exception,
 * so no half-filled match is returned.
 */
#include "game/online/OnlineMatchText.h"

#include "game/match/MatchSetup.h"
#include "online/KeptText.h"
#include "online/SeatText.h"

namespace bg {

namespace {

constexpr std::string_view kHeader = "backgammon-online";

// Carries its own leading space, so numbers can be chained after a line's key without separators.
std::string Number(std::uint64_t value) {
    return " " + std::to_string(value);
}

// A die in hand as a word: 0 for none.
std::string DieWord(int die) {
    return Number(die == kDieNotThrown ? 0u : static_cast<unsigned>(die));
}

// The limit of 6 makes the reader throw on 7 or more. DieWord's 0 turns back into kDieNotThrown,
// and 4 stays 4.
int ReadDie(const KeptTextReader& reader, std::string_view word) {
    const auto die = static_cast<int>(reader.Number(word, 6));
    return die == 0 ? kDieNotThrown : die;
}

}  // namespace

std::string OnlineMatchText::Write(const KeptOnlineMatch& kept) {
    const MyNetworkManagerBase::KeptSession& session = kept.session;
    std::string text = std::string(kHeader) + Number(kVersion) + "\n";
    // The token and ids go through KeptBytes because a space or newline in them would otherwise
    // split the word or the line.
    text += "session " + KeptBytes(session.token) + " " + KeptBytes(session.playerId) +
            Number(session.isLan) + Number(static_cast<unsigned>(session.matchLength)) +
            Number(session.opponentId) + Number(kept.clientReadyHeard) + "\n";
    text += "lobby ";
    text += session.lobby
                ? KeptBytes(session.lobby->Id) + " " + KeptBytes(session.lobby->LobbyCode) + " " +
                      KeptBytes(session.lobby->HostId)
                : "none";
    text += "\n" + SeatText::Write(session.seat);
    const SavedOnlineMatch& game = kept.game;
    text += "dice" + DieWord(game.diceInHand[0]) + DieWord(game.diceInHand[1]) +
            Number(game.diceAwaited) + "\n";
    // The match goes last because its reader takes all the text that remains.
    return text + SavedMatchText::Write(game.kept);
}

KeptOnlineMatch OnlineMatchText::Parse(std::string_view text) {
    KeptTextReader reader(text);
    const auto version = reader.Line(kHeader, 1);
    // Checked before any other line is read, so a text of another version is reported as that and
    // not as a malformed session line.
    if (reader.Number(version[0]) != kVersion) {
        reader.Fail("version " + std::string(version[0]) + " is not known");
    }
    KeptOnlineMatch kept;
    MyNetworkManagerBase::KeptSession& session = kept.session;
    const auto words = reader.Line("session", 6);
    session.token = reader.Bytes(words[0]);
    session.playerId = reader.Bytes(words[1]);
    session.isLan = reader.Flag(words[2]);
    session.matchLength = static_cast<int>(reader.Number(words[3], MatchSetup::kLengths.back()));
    session.opponentId = reader.Number(words[4]);
    kept.clientReadyHeard = reader.Flag(words[5]);
    const auto lobby = reader.AnyLine("lobby");
    // The word count tells the two forms apart: three words are a lobby, the single word "none"
    // leaves session.lobby empty, and two or four words fail.
    if (lobby.size() == 3) {
        session.lobby = Lobby{};
        session.lobby->Id = reader.Bytes(lobby[0]);
        session.lobby->LobbyCode = reader.Bytes(lobby[1]);
        session.lobby->HostId = reader.Bytes(lobby[2]);
    } else if (lobby.size() != 1 || lobby[0] != "none") {
        reader.Fail("'lobby' takes an id, a code and a host, or none");
    }
    session.seat = SeatText::Read(reader);
    const auto dice = reader.Line("dice", 3);
    kept.game.diceInHand = {ReadDie(reader, dice[0]), ReadDie(reader, dice[1])};
    kept.game.diceAwaited = reader.Flag(dice[2]);
    kept.game.kept = SavedMatchText::Parse(reader.Rest());
    return kept;
}

}  // namespace bg
