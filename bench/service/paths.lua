-- Asks for the paths in QELVO_BENCH_PATHS (space-separated, already percent-encoded) in turn,
-- and reports under the name QELVO_BENCH_NAME.
package.path = os.getenv("QELVO_BENCH_DIR") .. "/?.lua;" .. package.path
local report = require("report")

local paths = {}
for path in string.gmatch(os.getenv("QELVO_BENCH_PATHS") or "/", "[^ ]+") do
    paths[#paths + 1] = path
end
local next = 0

request = function()
    next = next % #paths + 1
    return wrk.format("GET", paths[next])
end
done = report.done(os.getenv("QELVO_BENCH_NAME") or "paths")
