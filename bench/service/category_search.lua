-- Category searches (t=0) as the menus send them: branch words and branch-category texts.
package.path = os.getenv("QELVO_BENCH_DIR") .. "/?.lua;" .. package.path
local report = require("report")

local words = {
    "电影", "电影-动作", "电视剧", "电视剧-古装", "网游", "单机-角色扮演", "电脑软件",
    "电脑软件-浏览器", "手机应用-理财购物", "游戏辅助", "源码", "电子书",
}

request = report.rotating_search(words, 0)
done = report.done("category-search")
