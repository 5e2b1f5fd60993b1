/*
 * Holds three complete HTML pages as constants built into the program and lists each with the path
 * it is served at. routeRequest walks the list from demoPages(), compares the decoded request path
 * with each entry and copies the matching HTML into a 200 answer. The pages link to one another by
 * those same paths, so a path changed in the list must change in the links too.
 */
#include "demo_pages.h"

#include <array>

namespace service {

namespace {

// The raw string ends only at a parenthesis followed by html and a quote, so the quotes and the
// brackets of rgba() need no escapes, but the text must not contain that sequence. The bytes must
// be UTF-8, as both the meta tag and the Content-Type sent with the page declare.
constexpr std::string_view advertisement = R"html(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>Qelvo 推荐</title>
<style>
body { margin: 0; font-family: "WenQuanYi Micro Hei", "Microsoft YaHei", sans-serif;
       background: #f4f7fb; color: #223; }
.banner { background: linear-gradient(135deg, #2d6cdf, #28b4a8); color: #fff;
          padding: 18px 14px; text-align: center; }
.banner h1 { margin: 0 0 6px; font-size: 20px; }
.card { background: #fff; margin: 10px; padding: 10px 12px; border-radius: 6px;
        box-shadow: 0 1px 3px rgba(0, 0, 0, .12); }
.card h2 { margin: 0 0 4px; font-size: 15px; color: #2d6cdf; }
.card p { margin: 0; font-size: 13px; line-height: 1.6; }
.foot { text-align: center; font-size: 12px; color: #778; padding: 8px; }
a { color: #2d6cdf; }
</style>
</head>
<body>
<div class="banner">
<h1>Qelvo 资源中心</h1>
<div>影视、软件、游戏、电子书，一站找齐</div>
</div>
<div class="card">
<h2>本周热门</h2>
<p>最新高清电影每日更新，热门电视剧全集打包下载。</p>
</div>
<div class="card">
<h2>装机必备</h2>
<p>输入法、浏览器、播放器、压缩工具，官方原版，无捆绑。</p>
</div>
<div class="card">
<h2>游戏专区</h2>
<p>网游客户端、单机中文版、手机游戏，附新手攻略与秘籍。</p>
</div>
<div class="card">
<h2>意见反馈</h2>
<p>找不到想要的资源？欢迎到<a href="/">留言板</a>告诉我们。</p>
</div>
<div class="foot">本页为演示广告位</div>
</body>
</html>
)html";

// The page for "/", with links on to "/board/2" and to the advertisement. Each aria-label gives
// assistive technology a fuller name than the short visible link text.
constexpr std::string_view boardFirst = R"html(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>在线留言 - 第1页</title>
<style>
body { margin: 0; font-family: "WenQuanYi Micro Hei", "Microsoft YaHei", sans-serif;
       background: #fbfaf6; color: #222; font-size: 13px; }
h1 { margin: 0; padding: 12px; font-size: 18px; background: #e9e4d4; }
.post { margin: 8px 10px; padding: 8px 10px; background: #fff; border: 1px solid #e2dccb;
        border-radius: 4px; }
.who { color: #8a6d3b; font-weight: bold; }
.when { color: #999; font-size: 12px; margin-left: 6px; }
.reply { margin-top: 6px; padding: 6px; background: #f3f7ff; color: #335; }
.pages { text-align: center; padding: 10px; }
a { color: #2d6cdf; }
</style>
</head>
<body>
<h1>在线留言</h1>
<div class="post"><span class="who">小鱼儿</span><span class="when">2024-06-28 21:15</span>
<p>请问《长夜追凶》有没有国语版？谢谢站长！</p>
<div class="reply">管理员回复：已更新国语中字版本，请在电影分类中查找。</div></div>
<div class="post"><span class="who">老王</span><span class="when">2024-06-27 09:42</span>
<p>下载工具那一栏的链接很快，点个赞。</p></div>
<div class="post"><span class="who">星河</span><span class="when">2024-06-25 18:03</span>
<p>希望多加一些视频教程，尤其是 Python 和 Excel 的。</p>
<div class="reply">管理员回复：收到，视频教程分类会陆续补充。</div></div>
<div class="pages">第 1 页 · <a href="/board/2" aria-label="下一页留言">下一页</a> · <a href="/gg/mini/domain1123.asp">资源推荐</a></div>
</body>
</html>
)html";

// The last board page, so it links only back to "/". Its styles have no .reply rule because none
// of its posts carries a reply; adding one needs the rule from boardFirst.
constexpr std::string_view boardSecond = R"html(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>在线留言 - 第2页</title>
<style>
body { margin: 0; font-family: "WenQuanYi Micro Hei", "Microsoft YaHei", sans-serif;
       background: #fbfaf6; color: #222; font-size: 13px; }
h1 { margin: 0; padding: 12px; font-size: 18px; background: #e9e4d4; }
.post { margin: 8px 10px; padding: 8px 10px; background: #fff; border: 1px solid #e2dccb;
        border-radius: 4px; }
.who { color: #8a6d3b; font-weight: bold; }
.when { color: #999; font-size: 12px; margin-left: 6px; }
.pages { text-align: center; padding: 10px; }
a { color: #2d6cdf; }
</style>
</head>
<body>
<h1>在线留言</h1>
<div class="post"><span class="who">阿杰</span><span class="when">2024-06-20 14:30</span>
<p>电驴链接需要先装客户端吗？</p></div>
<div class="post"><span class="who">青鸟</span><span class="when">2024-06-18 08:11</span>
<p>网游分类里的客户端都是官方版本，放心下载。</p></div>
<div class="pages"><a href="/" aria-label="上一页留言">上一页</a> · 第 2 页</div>
</body>
</html>
)html";

// Paths are compared whole and after percent-decoding, so they are written decoded and without a
// query; "/board/2/" would not match "/board/2". If two entries shared a path, routeRequest would
// take the later one. The size must follow the number of entries: too small does not compile, too
// large leaves an entry with an empty path and page.
constexpr std::array<DemoPage, 3> pages = {{
    {"/gg/mini/domain1123.asp", advertisement},
    {"/", boardFirst},
    {"/board/2", boardSecond},
}};

} // namespace

// The span refers to an array that lives as long as the program, so routeRequest may keep a
// pointer to an entry after its loop.
std::span<const DemoPage> demoPages()
{
    return pages;
}

} // namespace service
