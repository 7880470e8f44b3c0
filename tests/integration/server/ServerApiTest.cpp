// The HTTP API of the real server process on loopback: every endpoint and its failure
// paths, with the server's test clock for expiry.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>

#include "HttpClient.h"
#include "ServerProcess.h"
#include "ServerSteps.h"

namespace bg::server::testing {
namespace {

using nlohmann::json;

// Starts one real server process for the whole suite and drives it over HTTP, checking status
// codes, JSON bodies, headers and the log. Lobbies, tokens, metrics and the test clock live in
// that shared process, so what one test creates or how far it moves time carries over to the tests
// after it. The tests cope by signing in fresh players and, where results could mix, by tagging
// lobbies with a unique text. Rate limits are set far out of reach here; the separate test at the
// end starts its own server with small ones.
class ServerApiTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture object is built. The limits of 100000 keep tests such as
    // the one creating 300 lobbies from a single player clear of 429, and the test clock switch
    // goes with the AdvanceClock calls that expiry tests rely on.
    static void SetUpTestSuite() {
        server_ = std::make_unique<ServerProcess>(
            ServerBinary(),
            std::vector<std::string>{"--test-clock", "--limit-signin", "100000", "--limit-create",
                                     "100000", "--limit-join", "100000", "--limit-query", "100000",
                                     "--threads", "2"});
    }
    // A non-zero exit code fails the suite. The check is an EXPECT, not an ASSERT, so the process
    // object is released even when it fails.
    static void TearDownTestSuite() {
        EXPECT_EQ(server_->Stop(), 0);
        server_.reset();
    }

    // GoogleTest builds a new fixture object per test, so each test gets its own client. Reading
    // the port here needs server_ to be set already, which holds because SetUpTestSuite runs
    // first.
    HttpClient http{server_->Port()};
    // A text unique to this test, to tell its lobbies from those of earlier tests.
    std::string Unique() {
        // Static, so the generator is seeded once and each call draws the next 64-bit number.
        // Seeding it anew on each call would gain nothing.
        static std::mt19937_64 random{std::random_device{}()};
        // The leading letter keeps the text from reading as a number, so an eq filter on slot N1
        // has to match it as text.
        return "t" + std::to_string(random());
    }
    // Call it only on answers that should carry an error body. The answer is const, and operator[]
    // on a const json requires the key to exist; it does not insert a missing one.
    std::string ErrorCode(const HttpAnswer& a) { return a.json["error"]["code"]; }

    // Static because SetUpTestSuite and TearDownTestSuite are static and the process must outlive
    // the individual fixture objects.
    static std::unique_ptr<ServerProcess> server_;
};

std::unique_ptr<ServerProcess> ServerApiTest::server_;

TEST_F(ServerApiTest, EveryProtectedEndpointRefusesMissingBadAndExpiredTokens) {
    const Player host = SignIn(http);
    const json lobby = CreateMatchLobby(http, host, "1", false);
    const json allocation = CreateAllocation(http, host, 1);
    const std::string id = lobby["id"];
    // The rows use a live lobby and allocation and mostly well-formed bodies, so a 401 shows that
    // the token is checked before anything else could answer 400, 403 or 404. As each DELETE is
    // refused, the lobby is still there for the rows after it.
    const struct {
        std::string method, path, body;
    } endpoints[] = {
        {"GET", "/v1/auth/me", ""},
        {"POST", "/v1/lobbies", R"({"name":"Match","maxPlayers":2})"},
        {"POST", "/v1/lobbies/query", "{}"},
        {"POST", "/v1/lobbies/join-by-code",
         R"({"lobbyCode":")" + std::string(lobby["lobbyCode"]) + "\"}"},
        {"POST", "/v1/lobbies/" + id + "/join", ""},
        {"POST", "/v1/lobbies/" + id + "/heartbeat", ""},
        {"GET", "/v1/lobbies/" + id, ""},
        {"PATCH", "/v1/lobbies/" + id, R"({"isLocked":true})"},
        {"DELETE", "/v1/lobbies/" + id, ""},
        {"DELETE", "/v1/lobbies/" + id + "/players/" + host.id, ""},
        {"POST", "/v1/relay/allocations", R"({"maxConnections":1})"},
        {"GET", "/v1/relay/allocations/" + std::string(allocation["allocationId"]) + "/join-code",
         ""},
        {"POST", "/v1/relay/join", R"({"joinCode":"ABCDEFGH"})"},
    };
    // Real tokens have 43 characters. The third entry has the right length but was not issued, and
    // the last is the host's own token with its final character replaced, so a check of length or
    // of a prefix alone would let them through.
    const std::string badTokens[] = {"", "not-a-token", std::string(43, 'A'),
                                     host.token.substr(0, 42) + "!"};
    for (const auto& e : endpoints) {
        for (const auto& token : badTokens) {
            const HttpAnswer a = http.Send(e.method, e.path, e.body, token);
            // ASSERT stops at the first endpoint that accepts a bad token, since an accepted
            // DELETE would change what the remaining rows meet.
            ASSERT_EQ(a.status, 401) << e.method << " " << e.path << " token=" << token;
            EXPECT_EQ(ErrorCode(a), "unauthorized");
            // Both words must appear in the message of a 401. JoinChecksSlotsLockAndExistence
            // checks the reverse, that refused joins contain neither, so the two kinds of failure
            // can be told apart by their text.
            const std::string message = a.json["error"]["message"];
            EXPECT_NE(message.find("unauthorized"), std::string::npos);
            EXPECT_NE(message.find("authentication"), std::string::npos);
        }
    }
    // A token unused for 7 days expires; one used within them lives on.
    const Player idle = SignIn(http);
    // Six of the seven days pass. The host's request that follows is not just a check: it is the
    // use that restarts the host token's seven days, while idle stays unused.
    AdvanceClock(http, 6 * 86400);
    EXPECT_EQ(http.Send("GET", "/v1/auth/me", "", host.token).status, 200);
    // Now idle has gone 6 + 1 = 7 days without use and is refused, while the host token was last
    // used one day ago. The host signed in before idle, so age since sign-in cannot be what
    // counts.
    AdvanceClock(http, 86400);
    EXPECT_EQ(http.Send("GET", "/v1/auth/me", "", idle.token).status, 401);
    EXPECT_EQ(http.Send("GET", "/v1/auth/me", "", host.token).status, 200);
}

TEST_F(ServerApiTest, SignInKeepsAValidTokenAndIssuesFreshOnes) {
    const Player a = SignIn(http);
    const Player b = SignIn(http);
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a.token, b.token);
    EXPECT_EQ(a.token.size(), 43u);
    // Signing in with a token that is still valid answers 200 with the same player and token; a
    // sign-in that creates a player answers 201.
    const HttpAnswer again = http.Send("POST", "/v1/auth/anonymous", "", a.token);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.json["playerId"], a.id);
    EXPECT_EQ(again.json["token"], a.token);
    // 604800 seconds are 7 * 86400, the same seven days the expiry test steps through.
    EXPECT_EQ(again.json["expiresInSeconds"], 604800);
    const HttpAnswer me = http.Send("GET", "/v1/auth/me", "", a.token);
    EXPECT_EQ(me.json["playerId"], a.id);
    // The log never shows a token.
    EXPECT_EQ(server_->Log().find(a.token), std::string::npos);
}

TEST_F(ServerApiTest, CreateValidatesEveryField) {
    const Player host = SignIn(http);
    // Builds a data object with n distinct keys; n = 2 gives k0 and k1, each with the value x.
    // Used to land on both sides of the limit on entries.
    auto entries = [](int n) {
        json data = json::object();
        for (int i = 0; i < n; ++i) {
            data["k" + std::to_string(i)] = {{"value", "x"}};
        }
        return data;
    };
    // Limits are tested from both sides: a name of 64 characters passes and 65 fails, a value of
    // 256 passes and 257 fails, 16 data entries pass and 17 fail, and maxPlayers passes at 2 and 8
    // but fails at 1 and 9. The value 18446744073709551615 is 2^64 - 1, which must be refused and
    // not wrap round to a small or negative int. Unknown fields are refused, a null isPrivate
    // counts as not given, one index slot cannot serve two entries, and a member-only entry cannot
    // have an index.
    const struct {
        // Raw text, not a json object, because a json object holds each key once and could not
        // express the cases with a repeated key. Repetition counts within one object only: a and b
        // may each have their own "value".
        std::string body;
        int status;
    } cases[] = {
        {"not json", 400},
        {"[1,2]", 400},
        {R"({"maxPlayers":2})", 400},
        {R"({"name":"","maxPlayers":2})", 400},
        {json{{"name", std::string(65, 'n')}, {"maxPlayers", 2}}.dump(), 400},
        {json{{"name", std::string(64, 'n')}, {"maxPlayers", 2}}.dump(), 201},
        {R"({"name":"Match","maxPlayers":1})", 400},
        {R"({"name":"Match","maxPlayers":9})", 400},
        {R"({"name":"Match","maxPlayers":"2"})", 400},
        {R"({"name":"Match","maxPlayers":2.5})", 400},
        {R"({"name":"Match","maxPlayers":18446744073709551615})", 400},
        {R"({"name":"Match","maxPlayers":8,"isPrivate":null})", 201},
        {R"({"name":"Match","maxPlayers":2,"isPrivate":"yes"})", 400},
        {R"({"name":"Match","maxPlayers":2,"color":"red"})", 400},
        {R"({"name":"Match","maxPlayers":2,"data":[]})", 400},
        {R"({"name":"Match","maxPlayers":2,"data":{"a b":{"value":"x"}}})", 400},
        {R"({"name":"Match","maxPlayers":2,"data":{"a":"x"}})", 400},
        {R"({"name":"Match","maxPlayers":2,"data":{"a":{}}})", 400},
        {R"({"name":"Match","maxPlayers":2,"data":{"a":{"value":1}}})", 400},
        {json{{"name", "M"},
              {"maxPlayers", 2},
              {"data", {{"a", {{"value", std::string(257, 'v')}}}}}}
             .dump(),
         400},
        {json{{"name", "M"},
              {"maxPlayers", 2},
              {"data", {{"a", {{"value", std::string(256, 'v')}}}}}}
             .dump(),
         201},
        {R"({"name":"M","maxPlayers":2,"data":{"a":{"value":"x","visibility":"secret"}}})", 400},
        {R"({"name":"M","maxPlayers":2,"data":{"a":{"value":"x","index":"N6"}}})", 400},
        {R"({"name":"M","maxPlayers":2,"data":{"a":{"value":"x","index":"N1"},"b":{"value":"y","index":"N1"}}})",
         400},
        {R"({"name":"M","maxPlayers":2,"data":{"a":{"value":"x","extra":1}}})", 400},
        {R"({"name":"M","maxPlayers":2,"data":{"a":{"value":"x","visibility":"member","index":"S1"}}})",
         400},
        {R"({"name":"M","maxPlayers":2,"name":"N"})", 400},  // a key given twice
        {R"({"name":"M","maxPlayers":2,"data":{"a":{"value":"x"},"a":{"value":"y"}}})", 400},
        {R"({"name":"M","maxPlayers":2,"data":{"a":{"value":"x","value":"y"}}})", 400},
        {R"({"name":"M","maxPlayers":2,"data":{"a":{"value":"x"},"b":{"value":"x"}}})", 201},
        {json{{"name", "M"}, {"maxPlayers", 2}, {"data", entries(16)}}.dump(), 201},
        {json{{"name", "M"}, {"maxPlayers", 2}, {"data", entries(17)}}.dump(), 400},
    };
    for (const auto& c : cases) {
        const HttpAnswer a = http.Send("POST", "/v1/lobbies", c.body, host.token);
        // The body is cut to 120 characters so that the rows with long names or values don't flood
        // the failure message.
        EXPECT_EQ(a.status, c.status) << c.body.substr(0, 120) << " -> " << a.body;
        if (c.status == 400) {
            EXPECT_EQ(ErrorCode(a), "bad_request");
        }
    }
}

TEST_F(ServerApiTest, BadRequestsAnswerJsonErrorsAndTheServerCarriesOn) {
    const Player p = SignIn(http);
    // 17 * 1024 = 17408 bytes, refused for size before the content matters: blanks alone would
    // otherwise be a 400 for bad JSON. This request also produces the 413 entry that the metrics
    // check at the end of the test looks for.
    const HttpAnswer big = http.Send("POST", "/v1/lobbies", std::string(17 * 1024, ' '), p.token);
    EXPECT_EQ(big.status, 413);
    EXPECT_EQ(ErrorCode(big), "payload_too_large");
    // Sent without a token, so an unknown path answers 404 and not 401.
    EXPECT_EQ(http.Send("GET", "/v1/nothing/here").status, 404);
    EXPECT_EQ(ErrorCode(http.Send("GET", "/v1/nothing/here")), "not_found");
    const HttpAnswer wrongMethod = http.Send("PUT", "/v1/auth/anonymous");
    EXPECT_EQ(wrongMethod.status, 405);
    // A 405 has to name the permitted method in the Allow header; at() throws if the header is
    // missing.
    EXPECT_EQ(wrongMethod.headers.at("Allow"), "POST");
    EXPECT_EQ(http.SendRaw("GARBAGE\r\n\r\n").status, 400);
    // A single header of 9000 characters exceeds what the server accepts for the request head,
    // which is a different answer from the 413 for a large body.
    EXPECT_EQ(http.SendRaw("GET / HTTP/1.1\r\nX: " + std::string(9000, 'x') + "\r\n\r\n").status,
              431);
    // An overlong lobby id is treated like any id that does not exist: 404, not 400.
    EXPECT_EQ(http.Send("GET", "/v1/lobbies/" + std::string(65, 'a'), "", p.token).status, 404);
    // A WebSocket upgrade the relay cannot take answers the JSON error body as well.
    const std::string upgrade =
        "GET /v1/relay/ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n";
    // Three handshakes, each wrong in one way: no version, version 8, and version 13 with a key
    // that is not the base64 form of 16 bytes.
    for (const std::string headers :
         {"Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n",
          "Sec-WebSocket-Version: 8\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n",
          "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: short\r\n"}) {
        // Not const, because operator[] on the headers below may insert an entry.
        HttpAnswer refused = http.SendRaw(upgrade + headers + "\r\n");
        EXPECT_EQ(refused.status, 400) << headers;
        EXPECT_EQ(ErrorCode(refused), "bad_request") << headers;
        // The refusal names version 13 in each case, even when the key was at fault, so a client
        // learns which version to offer.
        EXPECT_EQ(refused.headers["Sec-WebSocket-Version"], "13") << headers;
    }
    // The test clock only moves forward; a negative step is refused.
    EXPECT_EQ(http.Send("POST", "/v1/test/advance-clock", R"({"seconds":-1})").status, 400);
    // Comes after all the malformed requests on purpose: an ok here shows the process survived
    // them.
    EXPECT_EQ(http.Send("GET", "/healthz").json["status"], "ok");
    const HttpAnswer metrics = http.Send("GET", "/metrics");
    for (const char* name :
         {"status=\"413\"", "bg_http_request_duration_seconds_bucket", "bg_lobbies_live",
          "bg_relay_allocations_live", "bg_relay_connections", "bg_relay_bytes_total"}) {
        EXPECT_NE(metrics.body.find(name), std::string::npos) << name;
    }
}

TEST_F(ServerApiTest, ABodyAnnouncedWithExpectContinueIsAskedForOrRefusedAtOnce) {
    const Player p = SignIn(http);
    const std::string body = R"({"name":"Match","maxPlayers":2})";
    // The announced length is a parameter of its own so that it can differ from the body really
    // sent. Expect: 100-continue means the client holds the body back until the server asks for
    // it.
    auto head = [&](std::size_t length) {
        return "POST /v1/lobbies HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + p.token +
               "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(length) +
               "\r\nExpect: 100-continue\r\nConnection: close\r\n\r\n";
    };
    const HttpClient patient(server_->Port(), "", 10);
    // The 201 needs the full exchange: the server must ask for the body after reading the head,
    // then read it and create the lobby.
    EXPECT_EQ(patient.SendAfterContinue(head(body.size()), body).status, 201);
    // Announces 20000 bytes and has no body to send, so the 413 must come from Content-Length
    // alone. A server that waited for the body first would not answer this.
    const HttpAnswer tooLarge = patient.SendAfterContinue(head(20000), "");
    EXPECT_EQ(tooLarge.status, 413);
    EXPECT_EQ(ErrorCode(tooLarge), "payload_too_large");
}

TEST_F(ServerApiTest, QueryFiltersPublicLobbiesAndHidesMemberData) {
    const std::string v = Unique();
    const Player host = SignIn(http);
    const json open = CreateMatchLobby(http, host, v, false);
    // Appending a digit makes a version that starts with v, so a filter matching prefixes would
    // wrongly return it.
    CreateMatchLobby(http, host, v + "0", false);  // another version
    CreateMatchLobby(http, host, v, true);         // private: never listed
    const json locked = CreateMatchLobby(http, host, v, false);
    ASSERT_EQ(http.Send("PATCH", "/v1/lobbies/" + std::string(locked["id"]), R"({"isLocked":true})",
                        host.token)
                  .status,
              200);
    // A match lobby has two places. The host takes one and the freshly signed-in player the other,
    // which leaves availableSlots at 0.
    const json full = CreateMatchLobby(http, host, v, false);
    ASSERT_EQ(http.Send("POST", "/v1/lobbies/" + std::string(full["id"]) + "/join", "",
                        SignIn(http).token)
                  .status,
              200);
    // Numeric and string index slots for the comparison filters.
    const std::string tag = Unique();
    // Positions follow the loop below: index 0 is rank 3, index 1 is rank 10, index 2 is rank 25.
    // The expectations further down refer to these positions.
    std::vector<std::string> rankIds;
    for (int rank : {3, 10, 25}) {
        rankIds.push_back(
            CreateLobby(http, host,
                        {{"name", "Rank" + std::to_string(rank)},
                         {"maxPlayers", 4},
                         {"data",
                          {{"tag", {{"value", tag}, {"index", "S1"}}},
                           {"rank", {{"value", std::to_string(rank)}, {"index", "N2"}}}}}})["id"]);
    }
    // Same tag as the ranked lobbies but text in the numeric slot N2. Its id is not kept, because
    // it should show up only in the count of the "ne" query.
    CreateLobby(http, host,
                {{"name", "NoRank"},
                 {"maxPlayers", 4},
                 {"data",
                  {{"tag", {{"value", tag}, {"index", "S1"}}},
                   {"rank", {{"value", "high"}, {"index", "N2"}}}}}});

    // Posts the filters, checks what each result must not reveal, and returns the ids in the order
    // the server gave them. The default count of 100 is the largest one accepted; 101 is among the
    // refused bodies below.
    auto query = [&](const std::vector<json>& filters, int count = 100) {
        const HttpAnswer a =
            http.Send("POST", "/v1/lobbies/query",
                      json{{"count", count}, {"filters", filters}}.dump(), host.token);
        EXPECT_EQ(a.status, 200) << a.body;
        std::vector<std::string> ids;
        // A missing results list is read as empty, so it shows up as a mismatch of ids and not as
        // an exception.
        for (const auto& r : a.json.value("results", json::array())) {
            ids.push_back(r["id"]);
            EXPECT_FALSE(r["data"].contains("j")) << "members-only data in a query result";
            EXPECT_FALSE(r.contains("lobbyCode"));
            EXPECT_FALSE(r.contains("players"));
        }
        return ids;
    };
    auto f = [](std::string field, std::string op, std::string value) {
        return json{{"field", field}, {"op", op}, {"value", value}};
    };
    using Ids = std::vector<std::string>;
    // The game's search: one free slot, unlocked, same version.
    EXPECT_EQ(
        query({f("availableSlots", "eq", "1"), f("isLocked", "eq", "0"), f("N1", "eq", v)}, 1),
        Ids{open["id"]});
    // Results come in order of creation, which the comparisons of whole lists depend on. The
    // private lobby and the one with version v + "0" are absent.
    EXPECT_EQ(query({f("N1", "eq", v)}), (Ids{open["id"], locked["id"], full["id"]}));
    // isLocked takes "true" here and "0" in the search above, so both spellings of a boolean have
    // to work.
    EXPECT_EQ(query({f("N1", "eq", v), f("isLocked", "eq", "true")}), Ids{locked["id"]});
    EXPECT_EQ(query({f("N1", "eq", v), f("availableSlots", "lt", "1")}), Ids{full["id"]});
    // The limit keeps the first two matches in creation order and drops the full lobby, the third.
    EXPECT_EQ(query({f("N1", "eq", v)}, 2), (Ids{open["id"], locked["id"]}));
    // N2 compares as numbers: 10 and 25 exceed 5. As text, "10" and "25" would both sort before
    // "5" and nothing but the value "high" would match.
    EXPECT_EQ(query({f("S1", "eq", tag), f("N2", "gt", "5")}), (Ids{rankIds[1], rankIds[2]}));
    EXPECT_EQ(query({f("S1", "eq", tag), f("N2", "le", "10")}), (Ids{rankIds[0], rankIds[1]}));
    // Three matches: ranks 3 and 25, and the lobby whose rank is "high". Text in a numeric slot
    // fails gt and le but does count as not equal to 10.
    EXPECT_EQ(query({f("S1", "eq", tag), f("N2", "ne", "10")}).size(), 3u);
    // Names compare byte-wise: "Rank10" < "Rank2" <= "Rank25" < "Rank3".
    EXPECT_EQ(query({f("S1", "eq", tag), f("name", "ge", "Rank2")}), (Ids{rankIds[0], rankIds[2]}));
    EXPECT_TRUE(query({f("N1", "eq", Unique())}).empty());

    // Covers count just outside 1 to 100, filters that are not a list, an unknown field, an
    // unknown operator, a value that is not a string, and an ordering operator on the boolean
    // isLocked.
    for (const std::string bad : {R"({"count":0})", R"({"count":101})", R"({"filters":{}})",
                                  R"({"filters":[{"field":"color","op":"eq","value":"1"}]})",
                                  R"({"filters":[{"field":"N1","op":"like","value":"1"}]})",
                                  R"({"filters":[{"field":"N1","op":"eq","value":1}]})",
                                  R"({"filters":[{"field":"isLocked","op":"gt","value":"0"}]})"}) {
        EXPECT_EQ(http.Send("POST", "/v1/lobbies/query", bad, host.token).status, 400) << bad;
    }
}

TEST_F(ServerApiTest, JoinChecksSlotsLockAndExistence) {
    const Player host = SignIn(http);
    const Player guest = SignIn(http);
    const json pub = CreateMatchLobby(http, host, "1", false);
    const json priv = CreateMatchLobby(http, host, "1", true);
    const json locked = CreateMatchLobby(http, host, "1", false);
    http.Send("PATCH", "/v1/lobbies/" + std::string(locked["id"]), R"({"isLocked":true})",
              host.token);
    // Deleted before use, but its id and code are kept to check that both stop working.
    const json gone = CreateMatchLobby(http, host, "1", false);
    http.Send("DELETE", "/v1/lobbies/" + std::string(gone["id"]), "", host.token);

    auto byCode = [&](const std::string& code, const Player& who) {
        return http.Send("POST", "/v1/lobbies/join-by-code", json{{"lobbyCode", code}}.dump(),
                         who.token);
    };
    auto byId = [&](const json& lobby, const Player& who) {
        return http.Send("POST", "/v1/lobbies/" + std::string(lobby["id"]) + "/join", "",
                         who.token);
    };
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(c));
        return s;
    };
    // Private lobby by code, typed in lower case: members-only data now visible.
    const HttpAnswer joined = byCode(lower(priv["lobbyCode"]), guest);
    ASSERT_EQ(joined.status, 200) << joined.body;
    EXPECT_EQ(joined.json["data"]["j"]["value"], "RELAYJ23");
    EXPECT_EQ(joined.json["availableSlots"], 0);
    EXPECT_EQ(joined.json["players"].size(), 2u);
    // Joining again as a member changes nothing.
    EXPECT_EQ(byCode(priv["lobbyCode"], guest).json["availableSlots"], 0);

    const Player third = SignIn(http);
    // The requests run while the table is being initialised, from top to bottom, so the order of
    // rows matters: "public by id" takes the last place that "public now full" then finds gone. A
    // private lobby reached by id answers 404 like one that does not exist, so the id alone
    // doesn't reveal it. Codes with characters outside the alphabet or of the wrong length also
    // answer 404, not 400.
    const struct {
        const char* what;
        HttpAnswer answer;
        int status;
        std::string code;
    } cases[] = {
        {"full", byCode(priv["lobbyCode"], third), 409, "lobby_full"},
        {"locked", byCode(locked["lobbyCode"], guest), 409, "lobby_locked"},
        {"gone by code", byCode(gone["lobbyCode"], guest), 404, "not_found"},
        {"gone by id", byId(gone, guest), 404, "not_found"},
        {"private by id", byId(priv, third), 404, "not_found"},
        {"unknown code", byCode("ZZZZZZ", guest), 404, "not_found"},
        {"look-alike characters", byCode("O0I1L2", guest), 404, "not_found"},
        {"wrong length", byCode("ABC", guest), 404, "not_found"},
        {"public by id", byId(pub, guest), 200, ""},
        {"public now full", byId(pub, third), 409, "lobby_full"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.answer.status, c.status) << c.what << ": " << c.answer.body;
        // An empty code marks the row that should succeed and so has no error body to read.
        if (!c.code.empty()) {
            EXPECT_EQ(ErrorCode(c.answer), c.code) << c.what;
            const std::string message = c.answer.json["error"]["message"];
            EXPECT_EQ(message.find("unauthorized"), std::string::npos);
            EXPECT_EQ(message.find("authentication"), std::string::npos);
        }
    }
    // A code that is well-formed but unknown gives 404; a body without the lobbyCode field gives
    // 400.
    EXPECT_EQ(
        http.Send("POST", "/v1/lobbies/join-by-code", R"({"code":"ABCDEF"})", guest.token).status,
        400);
}

TEST_F(ServerApiTest, HostOnlyOperationsAreRefusedToOthers) {
    const Player host = SignIn(http);
    const Player guest = SignIn(http);
    const Player stranger = SignIn(http);
    const json lobby = CreateLobby(http, host, {{"name", "Match"}, {"maxPlayers", 3}});
    const std::string path = "/v1/lobbies/" + std::string(lobby["id"]);
    ASSERT_EQ(http.Send("POST", path + "/join", "", guest.token).status, 200);

    // Rows run in order against one lobby, and none of them changes its members, so the guest
    // stays a member throughout. Those without the right get 403. The host gets 400 for an empty
    // patch or one that also carries a name, and 404 for removing someone who is not in the lobby.
    const struct {
        std::string method, path, body;
        // A reference to the players declared above, which outlive the table.
        const Player& who;
        int status;
    } cases[] = {
        {"POST", path + "/heartbeat", "", guest, 403},
        {"PATCH", path, R"({"isLocked":true})", guest, 403},
        {"DELETE", path, "", guest, 403},
        {"GET", path, "", stranger, 403},
        {"DELETE", path + "/players/" + host.id, "", guest, 403},
        {"DELETE", path + "/players/" + guest.id, "", stranger, 403},
        {"GET", path, "", guest, 200},
        {"POST", path + "/heartbeat", "", host, 204},
        {"PATCH", path, R"({"isLocked":false})", host, 200},
        {"PATCH", path, R"({})", host, 400},
        {"PATCH", path, R"({"isLocked":true,"name":"x"})", host, 400},
        {"DELETE", path + "/players/" + stranger.id, "", host, 404},
    };
    for (const auto& c : cases) {
        const HttpAnswer a = http.Send(c.method, c.path, c.body, c.who.token);
        EXPECT_EQ(a.status, c.status) << c.method << " " << c.path << ": " << a.body;
        if (c.status == 403) {
            EXPECT_EQ(ErrorCode(a), "forbidden");
        }
    }
    // The host removes the guest; the host leaving last deletes the lobby.
    EXPECT_EQ(http.Send("DELETE", path + "/players/" + guest.id, "", host.token).status, 204);
    // 403, not 404: the lobby still exists, but the removed guest is now an outsider. After the
    // host has left as well, the same path answers 404.
    EXPECT_EQ(http.Send("GET", path, "", guest.token).status, 403);
    EXPECT_EQ(http.Send("DELETE", path + "/players/" + host.id, "", host.token).status, 204);
    EXPECT_EQ(http.Send("GET", path, "", host.token).status, 404);

    // A leaving host hands the lobby to the longest-standing member.
    const json second = CreateLobby(http, host, {{"name", "Match"}, {"maxPlayers", 3}});
    const std::string path2 = "/v1/lobbies/" + std::string(second["id"]);
    http.Send("POST", path2 + "/join", "", guest.token);
    EXPECT_EQ(http.Send("DELETE", path2 + "/players/" + host.id, "", host.token).status, 204);
    EXPECT_EQ(http.Send("GET", path2, "", guest.token).json["hostId"], guest.id);
    // The guest's heartbeat on the first lobby was refused with 403, so the 204 here shows that
    // the host's rights moved along with hostId.
    EXPECT_EQ(http.Send("POST", path2 + "/heartbeat", "", guest.token).status, 204);
}

TEST_F(ServerApiTest, LobbyWithoutHeartbeatFor30SecondsIsDeleted) {
    const Player host = SignIn(http);
    const json lobby = CreateMatchLobby(http, host, "1", true);
    const std::string path = "/v1/lobbies/" + std::string(lobby["id"]);
    // At 29 s the heartbeat comes just in time and restarts the 30 s. After another 29 s the lobby
    // is 58 s old but only 29 s past its heartbeat, so it lives; 2 s more make 31 and it is gone.
    // The GET in between must not count as a heartbeat, or only 2 s would have passed at the end.
    AdvanceClock(http, 29);
    ASSERT_EQ(http.Send("POST", path + "/heartbeat", "", host.token).status, 204);
    AdvanceClock(http, 29);
    EXPECT_EQ(http.Send("GET", path, "", host.token).status, 200);
    AdvanceClock(http, 2);
    EXPECT_EQ(http.Send("GET", path, "", host.token).status, 404);
    // Its code has to stop working together with its id.
    EXPECT_EQ(http.Send("POST", "/v1/lobbies/join-by-code",
                        json{{"lobbyCode", lobby["lobbyCode"]}}.dump(), SignIn(http).token)
                  .status,
              404);
}

TEST_F(ServerApiTest, LobbyCodesAreUniqueAndFromTheKeypadAlphabet) {
    const Player host = SignIn(http);
    std::set<std::string> codes;
    // 31 characters: the capitals without I, L and O, and the digits without 0 and 1, which are
    // easily confused when typed.
    const std::string alphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
    for (int i = 0; i < 300; ++i) {
        const std::string code = CreateMatchLobby(http, host, "1", true)["lobbyCode"];
        ASSERT_EQ(code.size(), 6u);
        for (char c : code) {
            ASSERT_NE(alphabet.find(c), std::string::npos) << code;
        }
        // The set drops duplicates, so it reaches 300 entries only if no code came up twice.
        codes.insert(code);
    }
    EXPECT_EQ(codes.size(), 300u);
}

TEST_F(ServerApiTest, AllocationsJoinCodesAndTheirLimits) {
    const Player host = SignIn(http);
    const Player guest = SignIn(http);
    const json allocation = CreateAllocation(http, host, 1);
    for (const char* field :
         {"allocationId", "allocationIdBytes", "key", "connectionData", "relay"}) {
        EXPECT_TRUE(allocation.contains(field)) << field;
    }
    EXPECT_EQ(allocation["relay"]["ipv4"], "127.0.0.1");
    // The relay is reached on the same port as the HTTP API.
    EXPECT_EQ(allocation["relay"]["port"], server_->Port());
    const std::string codePath =
        "/v1/relay/allocations/" + std::string(allocation["allocationId"]) + "/join-code";
    EXPECT_EQ(http.Send("GET", codePath, "", guest.token).status, 403);
    const HttpAnswer code = http.Send("GET", codePath, "", host.token);
    ASSERT_EQ(code.status, 200);
    const std::string joinCode = code.json["joinCode"];
    // Asking again returns the existing code and does not replace it, so a code already passed on
    // stays good.
    EXPECT_EQ(http.Send("GET", codePath, "", host.token).json["joinCode"], joinCode);

    std::string lowerCode = joinCode;
    for (char& c : lowerCode) c = static_cast<char>(std::tolower(c));
    const HttpAnswer joined =
        http.Send("POST", "/v1/relay/join", json{{"joinCode", lowerCode}}.dump(), guest.token);
    ASSERT_EQ(joined.status, 201) << joined.body;
    // The guest gets the host's connection data to find its peer, but an allocation id and key of
    // its own.
    EXPECT_EQ(joined.json["hostConnectionData"], allocation["connectionData"]);
    EXPECT_NE(joined.json["allocationId"], allocation["allocationId"]);
    EXPECT_NE(joined.json["key"], allocation["key"]);

    // The allocation was made for one connection, which the guest's join took, so even the same
    // guest joining again gets 409. A code of the wrong length is simply unknown (404), while a
    // number in place of text is a malformed body (400).
    const struct {
        std::string body;
        int status;
    } cases[] = {
        {json{{"joinCode", joinCode}}.dump(), 409},  // one connection, taken
        {R"({"joinCode":"ZZZZZZZZ"})", 404},
        {R"({"joinCode":"short"})", 404},
        {R"({"joinCode":7})", 400},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(http.Send("POST", "/v1/relay/join", c.body, guest.token).status, c.status)
            << c.body;
    }
    // maxConnections is required, and 0 and 17 are refused; region may be left out but must be a
    // string when given.
    for (const std::string bad : {R"({})", R"({"maxConnections":0})", R"({"maxConnections":17})",
                                  R"({"maxConnections":2,"region":5})"}) {
        EXPECT_EQ(http.Send("POST", "/v1/relay/allocations", bad, host.token).status, 400) << bad;
    }
    EXPECT_EQ(http.Send("POST", "/v1/relay/allocations", R"({"maxConnections":2,"region":"eu"})",
                        host.token)
                  .status,
              201);
    // Nobody binds within 60 s: released with its join code.
    AdvanceClock(http, 61);
    EXPECT_EQ(http.Send("GET", codePath, "", host.token).status, 404);
    EXPECT_EQ(http.Send("POST", "/v1/relay/join", json{{"joinCode", joinCode}}.dump(), guest.token)
                  .status,
              404);
    // Searched after the code has been issued, used and expired, so the log had every occasion in
    // this test to contain it.
    EXPECT_EQ(server_->Log().find(joinCode), std::string::npos);
}

// Rate limits need a server with small limits of its own.
TEST(ServerRateLimitTest, SignInCreateJoinAndQueryAreLimited) {
    // The process is local to the test, so the few requests allowed here are not used up by other
    // tests.
    ServerProcess server(ServerBinary(), {"--test-clock", "--limit-signin", "3", "--limit-create",
                                          "2", "--limit-join", "2", "--limit-query", "2"});
    HttpClient http(server.Port());
    const Player a = SignIn(http);
    SignIn(http);
    SignIn(http);
    // The three sign-ins above used up the limit of 3, so this fourth one is refused.
    const HttpAnswer limited = http.Send("POST", "/v1/auth/anonymous");
    ASSERT_EQ(limited.status, 429);
    EXPECT_EQ(limited.json["error"]["code"], "rate_limited");
    // A refused client is told how long to wait, in the body and in a header; at least 1, so it is
    // never told to retry at once.
    EXPECT_GE(limited.json["error"]["retryAfterSeconds"].get<int>(), 1);
    EXPECT_TRUE(limited.headers.contains("Retry-After"));

    // Wrong codes cost as much as right ones: guessing runs into the limit.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(
            http.Send("POST", "/v1/lobbies/join-by-code", R"({"lobbyCode":"ZZZZZZ"})", a.token)
                .status,
            404);
    }
    EXPECT_EQ(
        http.Send("POST", "/v1/lobbies/join-by-code", R"({"lobbyCode":"ZZZZZZ"})", a.token).status,
        429);
    // Relay joins have a bucket of their own.
    for (int expected : {404, 404, 429}) {
        EXPECT_EQ(http.Send("POST", "/v1/relay/join", R"({"joinCode":"ZZZZZZZZ"})", a.token).status,
                  expected);
    }
    for (int expected : {200, 200, 429}) {
        EXPECT_EQ(http.Send("POST", "/v1/lobbies/query", "{}", a.token).status, expected);
    }

    const std::string lobby = R"({"name":"Match","maxPlayers":2})";
    // Lobbies and relay allocations draw on the same create limit of 2: one of each uses it up,
    // and the next lobby is refused.
    EXPECT_EQ(http.Send("POST", "/v1/lobbies", lobby, a.token).status, 201);
    EXPECT_EQ(http.Send("POST", "/v1/relay/allocations", R"({"maxConnections":1})", a.token).status,
              201);
    EXPECT_EQ(http.Send("POST", "/v1/lobbies", lobby, a.token).status, 429);

    // A minute later the buckets are full again.
    AdvanceClock(http, 60);
    EXPECT_EQ(http.Send("POST", "/v1/auth/anonymous").status, 201);
    EXPECT_EQ(http.Send("POST", "/v1/lobbies", lobby, a.token).status, 201);
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace bg::server::testing
