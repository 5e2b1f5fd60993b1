-- The start request of a client that holds the start page and asks whether it changed: the
-- same target with If-None-Match naming the page's tag (QELVO_START_TAG), answered 304.
package.path = os.getenv("QELVO_BENCH_DIR") .. "/?.lua;" .. package.path
local report = require("report")

wrk.path = "/qelvo/admin_upload.php?page=1"
wrk.headers["If-None-Match"] = os.getenv("QELVO_START_TAG")
done = report.done("start-page-304")
