# The transport-free sources of the server (parsing, validation, store, services), shared
# by the server's own build and the fuzzer's clang build. The relay frame comes from
# src/protocol (bg_protocol), shared with the game.
set(BG_SERVER_CORE_SOURCES
  core/Crypto.cpp core/Log.cpp core/Metrics.cpp core/RateLimiter.cpp core/ServiceContext.cpp
  core/StoreErrors.cpp core/SystemClock.cpp core/TimeText.cpp core/TokenBucket.cpp
  http/ApiError.cpp http/ConnectionQuota.cpp http/JsonFields.cpp http/Router.cpp
  http/StaticSite.cpp
  store/LobbyFilter.cpp store/LobbyIndex.cpp store/MemoryStore.cpp
  auth/AuthService.cpp
  privacy/PrivacyPage.cpp privacy/PrivacyTexts.cpp
  lobby/LobbyJson.cpp lobby/LobbyRequests.cpp lobby/LobbyService.cpp
  relay/AllocationService.cpp relay/DiceDealer.cpp relay/RelayHub.cpp relay/WebSocketFrames.cpp
  app/Api.cpp)
