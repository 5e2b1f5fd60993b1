/*
 * Makes up catalogue records by filling title and remark patterns from the word lists with picks
 * from a seeded generator. For each record the category's branch chooses the pattern, which also
 * gives the file extension that the download addresses then use; the update time is drawn
 * separately. One Dice runs through the whole catalogue, so an added or dropped draw, or a word
 * list of another length, changes the records that follow for the same seed. Records go to a sink
 * one by one, and the vector overload is a sink that collects them.
 */
#include "sample_catalogue.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

namespace service {

namespace {

using Words = std::span<const std::string_view>;

// The word lists stand in columns laid out by hand, a row of a menu to a line, which
// clang-format would undo, putting each word on a line of its own.
// clang-format off
constexpr std::array<std::string_view, 79> categories = {
    "电脑软件-聊天工具", "电脑软件-输入法", "电脑软件-浏览器", "电脑软件-视频播放",
    "电脑软件-音乐听歌", "电脑软件-图形图像", "电脑软件-压缩应用", "电脑软件-硬件驱动",
    "电脑软件-杀毒安全", "电脑软件-办公软件", "电脑软件-下载工具", "电脑软件-其他软件",
    "手机应用-系统工具", "手机应用-主题壁纸", "手机应用-社交通讯", "手机应用-生活实用",
    "手机应用-影音播放", "手机应用-办公学习", "手机应用-拍摄美化", "手机应用-旅游出行",
    "手机应用-理财购物", "手机游戏-模拟辅助", "手机游戏-休闲益智", "手机游戏-角色扮演",
    "手机游戏-动作射击", "手机游戏-体育竞技", "手机游戏-赛车竞速", "手机游戏-棋牌桌游",
    "手机游戏-经营养成", "游戏辅助",          "游戏秘籍",          "网游-角色扮演",
    "网游-竞技射击",     "网游-回合游戏",     "网游-动作格斗",     "网游-休闲游戏",
    "网游-其他网游",     "单机-角色扮演",     "单机-竞技射击",     "单机-回合游戏",
    "单机-动作格斗",     "单机-休闲游戏",     "单机-其他单机",     "电影-犯罪",
    "电影-武侠",         "电影-爱情",         "电影-喜剧",         "电影-动作",
    "电影-剧情",         "电影-科幻",         "电影-恐怖",         "电影-伦理",
    "电影-惊悚",         "电影-战争",         "电视剧-言情",       "电视剧-都市",
    "电视剧-家庭",       "电视剧-生活",       "电视剧-偶像",       "电视剧-喜剧",
    "电视剧-历史",       "电视剧-古装",       "电视剧-武侠",       "电视剧-刑侦",
    "电视剧-战争",       "电视剧-神话",       "电视剧-军旅",       "电视剧-谍战",
    "电视剧-商战",       "电视剧-校园",       "电视剧-穿越",       "电视剧-悬疑",
    "电视剧-犯罪",       "电视剧-科幻",       "视频教程",          "有声小说",
    "电子书",            "源码",              "网站导航",
};

// With storyTails these give 24 * 20 = 480 names, shared by films, series, audiobooks and e-books,
// so names recur in a large catalogue.
constexpr std::array<std::string_view, 24> storyHeads = {
    "长夜", "风云", "破晓", "烈火", "孤城", "无间", "暗涌", "天涯", "南方", "迷雾", "铁血", "星河",
    "江湖", "归途", "夜行", "狂澜", "青春", "沉默", "边境", "白夜", "山海", "长安", "故城", "北望"};
constexpr std::array<std::string_view, 20> storyTails = {
    "追凶", "行动", "往事", "之恋", "传说", "风暴", "迷局", "谜案", "奇缘", "使命",
    "密码", "英雄", "之城", "猎人", "来客", "誓言", "归来", "少年", "岁月", "长歌"};
// With gameTails these give 18 * 12 = 216 names, shared by the phone, online and single-player
// games and by the game tools and guides.
constexpr std::array<std::string_view, 18> gameHeads = {
    "仙剑", "轩辕", "梦幻", "剑侠", "三国", "魔域", "战神", "星际", "征途",
    "天龙", "神武", "问道", "九州", "苍穹", "龙魂", "幻世", "诛仙", "赤壁"};
constexpr std::array<std::string_view, 12> gameTails = {
    "世界", "情缘", "OL", "风云录", "无双", "英雄传", "奇侠传", "争霸", "传奇", "纪元", "online", "外传"};

constexpr std::array<std::string_view, 8> softwareNames = {
    "飞鸽", "星云", "极光", "青鸟", "蓝鲸", "快影", "云帆", "小白"};
// Runs parallel to the first twelve entries of `categories`, the 电脑软件 ones, and describe picks
// from it by category index. Reordering or inserting in one list without the other would give
// titles that do not fit their category.
constexpr std::array<std::string_view, 12> softwareKinds = {
    "聊天", "输入法", "浏览器", "播放器", "音乐", "看图", "压缩", "驱动精灵",
    "安全卫士", "办公套件", "下载器", "工具箱"};
constexpr std::array<std::string_view, 6> editions = {
    "官方版", "绿色版", "正式版", "便携版", "64位版", "纯净版"};
constexpr std::array<std::string_view, 9> appKinds = {
    "清理大师", "主题桌面", "聊天", "生活助手", "视频", "学习通", "美颜相机", "旅行", "记账"};
constexpr std::array<std::string_view, 10> courseTopics = {
    "Photoshop", "Excel", "Python", "C语言", "视频剪辑", "吉他", "摄影", "日语", "考研数学", "CAD制图"};
constexpr std::array<std::string_view, 8> sourceKinds = {
    "企业官网", "在线商城", "论坛社区", "博客系统", "小说网站", "影视网站", "小程序", "外卖点餐"};
constexpr std::array<std::string_view, 8> readers = {
    "周建龙", "王明军", "艾宝良", "姗姗", "有声的紫襟", "牛大宝", "老徐", "小桂子"};
constexpr std::array<std::string_view, 10> authors = {
    "南山", "江离", "唐七", "墨白", "林下", "沈川", "苏晚", "顾城北", "陈二狗", "北辰"};

constexpr std::array<std::string_view, 6> filmRemarks = {
    "高清国语中字", "蓝光原盘压制，画质清晰", "中英双语字幕", "完整未删减版", "4K修复版", "导演剪辑版"};
constexpr std::array<std::string_view, 5> seriesRemarks = {
    "国语中字，每周更新", "全集高清打包", "DVD画质，适合收藏", "含花絮与幕后", "双语字幕"};
constexpr std::array<std::string_view, 5> softwareRemarks = {
    "官方原版，无捆绑", "解压即用，无需安装", "支持Windows 10/11", "去除广告，启动更快", "附安装说明"};
constexpr std::array<std::string_view, 5> gameRemarks = {
    "中文硬盘版，解压即玩", "含全部资料片", "官方客户端，需联网", "安卓与iOS通用", "附新手攻略"};
constexpr std::array<std::string_view, 5> readingRemarks = {
    "TXT全本，已校对", "有声版，音质清晰", "章节完整，无广告", "附目录与书签", "每日连载更新"};
constexpr std::array<std::string_view, 4> siteRemarks = {
    "PHP+MySQL，含安装文档", "常用网址大全", "响应式布局，手机可用", "源码仅供学习交流"};
// clang-format on

// Deterministic on every platform: mt19937_64's sequence is fixed by the standard, and the
// reduction below is our own (the standard distributions are not portable).
class Dice final
{
public:
    explicit Dice(std::uint64_t seed)
        : m_engine(seed)
    {
    }
    // Gives 0 to bound - 1, so below(10) gives 0 to 9, and takes one step of the engine. The bound
    // must not be 0. The remainder favours low values slightly, which does not show with bounds as
    // far below 2^64 as those used here.
    std::uint64_t below(std::uint64_t bound) { return m_engine() % bound; }
    // Both ends can come up: between(1, 3) is 1 + below(3), thus 1, 2 or 3. `low` must not exceed
    // `high`, and the full 64-bit range is not allowed, as high - low + 1 would wrap to 0.
    std::uint64_t between(std::uint64_t low, std::uint64_t high)
    {
        return low + below(high - low + 1);
    }
    // The list must not be empty, or the bound would be 0. The view returned refers to the word's
    // own characters, not to the list, so a pick from a temporary array of literals stays valid.
    std::string_view pick(Words words) { return words[below(words.size())]; }
    // Takes one draw for each digit, so a change of length also shifts the draws after it.
    std::string hex(std::size_t digits)
    {
        static constexpr std::string_view alphabet = "0123456789ABCDEF";
        std::string out;
        for (std::size_t i = 0; i < digits; ++i)
            out.push_back(alphabet[below(16)]);
        return out;
    }

private:
    // Advanced by each draw. Dice is handed around by reference because a copy would repeat the
    // same sequence.
    std::mt19937_64 m_engine;
};

std::string str(std::string_view text)
{
    return std::string(text);
}

std::string number(std::uint64_t value)
{
    return std::to_string(value);
}

// Major 1 to 12, minor 0 to 9 and build 100 to 9999, as in "v3.7.1204".
std::string version(Dice &dice)
{
    return "v" + number(dice.between(1, 12)) + "." + number(dice.below(10)) + "." +
           number(dice.between(100, 9999));
}

// "电影-犯罪" gives "电影"; a category without a dash, such as "源码", is its own branch. Searching by
// byte is sound in UTF-8, where no byte of a Chinese character equals '-'.
std::string branchOf(std::string_view category)
{
    const std::size_t dash = category.find('-');
    return str(dash == std::string_view::npos ? category : category.substr(0, dash));
}

std::string storyName(Dice &dice)
{
    return str(dice.pick(storyHeads)) + str(dice.pick(storyTails));
}

std::string gameName(Dice &dice)
{
    return str(dice.pick(gameHeads)) + str(dice.pick(gameTails));
}

// What describe gives for one record. The extension carries its dot and is not stored by itself:
// it ends up in the file names of the download addresses.
struct Text
{
    std::string title;
    std::string remark;
    std::string extension;
};

// `categoryIndex` must be the position of `category` in `categories`, since some patterns choose a
// word by it. The branch names compared here must match the spelling in that list: a branch
// without a pattern of its own falls through to the last return, which of the present categories
// only 网站导航 should reach.
Text describe(Dice &dice, std::string_view category, std::size_t categoryIndex)
{
    const std::string branch = branchOf(category);
    // The part after the dash, empty for a stand-alone category. "电视剧-言情" gives "言情", which the
    // series pattern turns into a remark beginning "言情剧，".
    const std::string genre = category.find('-') == std::string_view::npos
                                  ? std::string()
                                  : str(category.substr(category.find('-') + 1));
    if (branch == "电影") {
        return {"《" + storyName(dice) + "》" + number(dice.between(1995, 2024)) + " " + genre +
                    "片 " + str(dice.pick(std::array<std::string_view, 3>{"1080P", "720P", "4K"})),
                str(dice.pick(filmRemarks)), ".mkv"};
    }
    if (branch == "电视剧") {
        const auto episodes = dice.between(12, 60);
        return {"《" + storyName(dice) + "》第" + number(dice.between(1, 3)) + "季 全" +
                    number(episodes) + "集",
                genre + "剧，" + str(dice.pick(seriesRemarks)), ".mp4"};
    }
    // The kind of software follows the category instead of being drawn: index 3, 电脑软件-视频播放, gets
    // "播放器". The remainder changes nothing for indexes 0 to 11 and keeps a larger one inside the
    // list.
    if (branch == "电脑软件") {
        return {str(dice.pick(softwareNames)) +
                    str(softwareKinds[categoryIndex % softwareKinds.size()]) + " " + version(dice) +
                    " " + str(dice.pick(editions)),
                str(dice.pick(softwareRemarks)), ".zip"};
    }
    if (branch == "手机应用") {
        return {str(dice.pick(softwareNames)) + str(appKinds[categoryIndex % appKinds.size()]) +
                    " 安卓版 " + version(dice),
                genre + "类应用，" + str(dice.pick(softwareRemarks)), ".apk"};
    }
    if (branch == "手机游戏") {
        return {gameName(dice) + " 手机版 " + version(dice),
                genre + "，" + str(dice.pick(gameRemarks)), ".apk"};
    }
    if (branch == "网游") {
        return {gameName(dice) + " 客户端 " + version(dice),
                genre + "网游，" + str(dice.pick(gameRemarks)), ".exe"};
    }
    if (branch == "单机") {
        return {gameName(dice) + " 中文硬盘版", genre + "单机游戏，" + str(dice.pick(gameRemarks)),
                ".iso"};
    }
    if (branch == "游戏辅助") {
        return {
            gameName(dice) +
                str(dice.pick(std::array<std::string_view, 3>{"辅助工具", "多开器", "挂机助手"})) +
                " " + version(dice),
            "仅供单机练习使用", ".zip"};
    }
    if (branch == "游戏秘籍") {
        return {gameName(dice) + str(dice.pick(std::array<std::string_view, 3>{
                                     "秘籍大全", "全任务攻略", "隐藏要素一览"})),
                "图文详解，新手必看", ".txt"};
    }
    if (branch == "视频教程") {
        return {str(dice.pick(courseTopics)) + "从入门到精通 全" + number(dice.between(10, 120)) +
                    "讲",
                "高清视频，含课件素材", ".mp4"};
    }
    if (branch == "有声小说") {
        return {"《" + storyName(dice) + "》" + str(dice.pick(readers)) + "播讲 全" +
                    number(dice.between(50, 800)) + "回",
                str(dice.pick(readingRemarks)), ".mp3"};
    }
    if (branch == "电子书") {
        return {"《" + storyName(dice) + "》作者：" + str(dice.pick(authors)),
                str(dice.pick(readingRemarks)), ".txt"};
    }
    if (branch == "源码") {
        return {str(dice.pick(sourceKinds)) + "源码 " + version(dice), str(dice.pick(siteRemarks)),
                ".zip"};
    }
    return {str(dice.pick(softwareNames)) + "网址导航 " + number(dice.between(2015, 2024)) + "版",
            str(dice.pick(siteRemarks)), ".html"};
}

// One entry per address form; the field lists 1 to 4 of them in random order, no form twice.
std::string downloadField(Dice &dice, std::int64_t id, std::string_view extension)
{
    const std::string name = "qelvo-" + std::to_string(id);
    std::array<int, 5> forms = {0, 1, 2, 3, 4};
    // A Fisher-Yates shuffle: position i, from 4 down to 1, swaps with one of 0 to i. Including i
    // itself lets a form stay where it is, without which some orders could never come up.
    for (std::size_t i = forms.size() - 1; i > 0; --i)
        std::swap(forms[i], forms[dice.below(i + 1)]);
    // The field takes this many forms from the front of the shuffled array. At most four of the
    // five are used, so the index below stays in range.
    const auto entries = dice.between(1, 4);

    std::string field;
    for (std::size_t i = 0; i < entries; ++i) {
        switch (forms[i]) {
        case 0:
            // The folder is the id's last three digits without leading zeros: id 100001 goes under
            // "files/1/".
            field += "HTTP下载/*/http://dl.example.com/files/" + std::to_string(id % 1000) + "/" +
                     name + str(extension);
            break;
        case 1:
            field += "高速下载/*/https://down.example.net/" + name + str(extension) + "?from=qelvo";
            break;
        case 2:
            field += "FTP下载/*/ftp://ftp.example.org/pub/" + name + str(extension);
            break;
        case 3:
            // A BitTorrent info hash is a SHA-1 value, 40 digits in hexadecimal. These digits are
            // drawn at random and are not the hash of a file.
            field += "磁力链接/*/magnet:?xt=urn:btih:" + dice.hex(40) + "&dn=" + name;
            break;
        default:
            // The ed2k form lists name, size in bytes and an MD4 hash of 32 hexadecimal digits;
            // size and hash are drawn, not measured.
            field += "电驴下载/*/ed2k://|file|" + name + str(extension) + "|" +
                     number(dice.between(1'000'000, 4'000'000'000)) + "|" + dice.hex(32) + "|/";
            break;
        }
        field += "/**/";
    }
    return field;
}

// "YYYY-MM-DD HH:MM:SS" of a time counted in seconds back from 2024-06-30 23:59:59 UTC.
std::string updateTime(std::uint64_t secondsBefore)
{
    using namespace std::chrono;
    const sys_seconds latest =
        sys_days(year(2024) / June / 30) + hours(23) + minutes(59) + seconds(59);
    // 0 gives 2024-06-30 23:59:59 itself, and 86400 the same time on 2024-06-29.
    const sys_seconds when = latest - seconds(static_cast<std::int64_t>(secondsBefore));
    // A calendar date can be made only from whole days, so the time is cut at midnight; what is
    // left over, from 0 up to a day, is the time of day.
    const sys_days day = floor<days>(when);
    const year_month_day date(day);
    const hh_mm_ss clock(when - day);
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02u %02d:%02d:%02d", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()));
    return text.data();
}

} // namespace

// The span refers to a constant array that lasts as long as the program, so callers may keep it.
std::span<const std::string_view> sampleCategories()
{
    return categories;
}

void sampleCatalogue(std::size_t count, std::uint64_t seed, const RecordSink &take)
{
    // 94,608,000 seconds, counted without leap days. below() leaves out the bound itself, so the
    // earliest time possible is 2021-07-02 00:00:00.
    constexpr std::uint64_t threeYears = 3ULL * 365 * 24 * 60 * 60;
    Dice dice(seed);
    // One record is used again for the whole run, so each pass must set all the fields it fills. A
    // sink that wants to keep a record must copy it, as the vector overload does.
    CatalogueRecord record;
    for (std::size_t i = 0; i < count; ++i) {
        // The first 79 records take their index from i without a draw; from i = 79 on it is drawn.
        // As `count` only ends the loop, a shorter catalogue equals the start of a longer one with
        // the same seed.
        const std::size_t categoryIndex =
            i < categories.size() ? i : static_cast<std::size_t>(dice.below(categories.size()));
        record.id = 100001 + static_cast<std::int64_t>(i);
        record.category = str(categories[categoryIndex]);
        Text text = describe(dice, record.category, categoryIndex);
        record.title = std::move(text.title);
        record.remark = std::move(text.remark);
        record.updateTime = updateTime(dice.below(threeYears));
        // Title and remark have been moved out of `text` by now, but the extension is still whole.
        record.downloadField = downloadField(dice, record.id, text.extension);
        take(record);
    }
}

std::vector<CatalogueRecord> sampleCatalogue(std::size_t count, std::uint64_t seed)
{
    std::vector<CatalogueRecord> records;
    records.reserve(count);
    sampleCatalogue(count, seed,
                    [&records](const CatalogueRecord &record) { records.push_back(record); });
    return records;
}

} // namespace service
