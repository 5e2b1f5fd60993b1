-- Title searches (t=1) rotating through ten titles of mixed frequency, page 1 each. The share
-- of the sample catalogue's records each matches is the same at every size (matches at
-- 100,000 and 1,000,000 records): rare 星河追凶 (75, 883), 长安归来 (97, 875), python (143,
-- 1,226); middling v3.5 (415, 3,871), 全任务攻略 (434, 4,198), 长夜 (1,692, 17,318), 绿色版
-- (2,558, 25,433), 夜 (5,166, 52,038); common 安卓版 (11,515, 114,072), 版 (45,589, 455,670).
-- One and two characters go through the short-title index, three and more through trigrams.
package.path = os.getenv("QELVO_BENCH_DIR") .. "/?.lua;" .. package.path
local report = require("report")

local words = {
    "星河追凶", "长安归来", "python", "v3.5", "全任务攻略", "长夜", "绿色版", "夜", "安卓版", "版",
}

request = report.rotating_search(words, 1)
done = report.done("title-mix")
