-- Title searches (t=1) rotating through words of the sample catalogue's titles: one, two and
-- three-or-more characters, common and rare, and one that matches nothing.
package.path = os.getenv("QELVO_BENCH_DIR") .. "/?.lua;" .. package.path
local report = require("report")

local words = {
    "长夜", "仙剑", "星河追凶", "从入门到精通", "中文硬盘版", "安卓版", "1080P", "第2季",
    "播讲", "绿色版", "浏览器", "夜", "剑", "长安归来", "作者：苏晚", "蓝鲸", "Python",
    "v3.5", "客户端", "《白夜", "手机版", "全任务攻略", "没有这个标题",
}

request = report.rotating_search(words, 1)
done = report.done("title-search")
