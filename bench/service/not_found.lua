-- Baseline: the cheapest answer the service gives (404), the cost of HTTP and logging alone.
package.path = os.getenv("QELVO_BENCH_DIR") .. "/?.lua;" .. package.path
local report = require("report")

wrk.path = "/nowhere"
done = report.done("baseline-404", true)
