# Writes the service worker into the site with a cache name that changes with the program.
file(SHA256 ${SITE}/backgammon.wasm wasm_hash)
file(SHA256 ${SITE}/backgammon.data data_hash)
string(SUBSTRING "${wasm_hash}${data_hash}" 0 24 stamp)
file(READ ${TEMPLATE} text)
string(REPLACE "@CACHE_NAME@" "backgammon-${VERSION}-${stamp}" text "${text}")
file(WRITE ${SITE}/sw.js "${text}")
