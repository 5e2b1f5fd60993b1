-- The client's start request: page 1 of the whole catalogue.
package.path = os.getenv("QELVO_BENCH_DIR") .. "/?.lua;" .. package.path
local report = require("report")

wrk.path = "/qelvo/admin_upload.php?page=1"
done = report.done("start-page")
