/*
 * Holds the menu bar's searching entries as constant tables and turns their captions into text to
 * show. Each item array is declared before the menu bar array that points into it, and
 * categoryMenus() hands out a view of that last array, so the whole tree is read without copying.
 * Captions are stored untranslated: a caller passes one through menuCaption() for the interface
 * language and can give the result to shownCaption(), which takes out spacing meant for the eye.
 * Search texts go through neither step, so they stay the same in every language.
 */
#include "categorytable.h"

#include <QCoreApplication>

namespace app {

namespace {

// The first item of a menu searches the whole branch by its top-level word; the others search
// "branch-category" texts. The game menus use the short prefixes the catalogue files them under
// ("网游-", "单机-"), and captions spaced out for the eye search without their spaces.
constexpr CategoryItem diannaoruanjianItems[] = {
    {u"quanburuanjian", QT_TRANSLATE_NOOP("app::CategoryMenus", "全部软件"), u"电脑软件"},
    {u"liaotiangongju", QT_TRANSLATE_NOOP("app::CategoryMenus", "聊天工具"), u"电脑软件-聊天工具"},
    {u"shurufa", QT_TRANSLATE_NOOP("app::CategoryMenus", "输 入 法"), u"电脑软件-输入法"},
    {u"liulanqi", QT_TRANSLATE_NOOP("app::CategoryMenus", "浏 览 器"), u"电脑软件-浏览器"},
    {u"shipinbofang", QT_TRANSLATE_NOOP("app::CategoryMenus", "视频播放"), u"电脑软件-视频播放"},
    {u"yinyuetingge", QT_TRANSLATE_NOOP("app::CategoryMenus", "音乐听歌"), u"电脑软件-音乐听歌"},
    {u"tuxingtuxiang", QT_TRANSLATE_NOOP("app::CategoryMenus", "图形图像"), u"电脑软件-图形图像"},
    {u"yasuoyingyong", QT_TRANSLATE_NOOP("app::CategoryMenus", "压缩应用"), u"电脑软件-压缩应用"},
    {u"yingjianqudong", QT_TRANSLATE_NOOP("app::CategoryMenus", "硬件驱动"), u"电脑软件-硬件驱动"},
    {u"shaduanquan", QT_TRANSLATE_NOOP("app::CategoryMenus", "杀毒安全"), u"电脑软件-杀毒安全"},
    {u"bangongruanjian", QT_TRANSLATE_NOOP("app::CategoryMenus", "办公软件"), u"电脑软件-办公软件"},
    {u"xiazaigongju", QT_TRANSLATE_NOOP("app::CategoryMenus", "下载工具"), u"电脑软件-下载工具"},
    {u"qitaruanjian", QT_TRANSLATE_NOOP("app::CategoryMenus", "其他软件"), u"电脑软件-其他软件"},
};

// Position matters here: a menu sets its first item apart with a separator, so the whole-branch
// item, 全部应用, has to stay at the top.
constexpr CategoryItem shoujiyingyongItems[] = {
    {u"quanbuyingyong", QT_TRANSLATE_NOOP("app::CategoryMenus", "全部应用"), u"手机应用"},
    {u"xitonggongju1", QT_TRANSLATE_NOOP("app::CategoryMenus", "系统工具"), u"手机应用-系统工具"},
    {u"zhutibizhi", QT_TRANSLATE_NOOP("app::CategoryMenus", "主题壁纸"), u"手机应用-主题壁纸"},
    {u"shejiaotongxun", QT_TRANSLATE_NOOP("app::CategoryMenus", "社交通讯"), u"手机应用-社交通讯"},
    {u"shenghuoshiyong", QT_TRANSLATE_NOOP("app::CategoryMenus", "生活实用"), u"手机应用-生活实用"},
    {u"yingyinbofang", QT_TRANSLATE_NOOP("app::CategoryMenus", "影音播放"), u"手机应用-影音播放"},
    {u"bangongxuexi", QT_TRANSLATE_NOOP("app::CategoryMenus", "办公学习"), u"手机应用-办公学习"},
    {u"paishemeihua", QT_TRANSLATE_NOOP("app::CategoryMenus", "拍摄美化"), u"手机应用-拍摄美化"},
    {u"lvyouchuxing", QT_TRANSLATE_NOOP("app::CategoryMenus", "旅游出行"), u"手机应用-旅游出行"},
    {u"licaigouwu", QT_TRANSLATE_NOOP("app::CategoryMenus", "理财购物"), u"手机应用-理财购物"},
};

// Unlike the online and single-player menus below, this branch is searched by its full caption,
// 手机游戏, not by a shortened prefix.
constexpr CategoryItem shoujiyouxiItems[] = {
    {u"quanbuyouxi2", QT_TRANSLATE_NOOP("app::CategoryMenus", "全部游戏"), u"手机游戏"},
    {u"monifuzhu", QT_TRANSLATE_NOOP("app::CategoryMenus", "模拟辅助"), u"手机游戏-模拟辅助"},
    {u"xiuxianyizhi", QT_TRANSLATE_NOOP("app::CategoryMenus", "休闲益智"), u"手机游戏-休闲益智"},
    {u"jiaosebanyan3", QT_TRANSLATE_NOOP("app::CategoryMenus", "角色扮演"), u"手机游戏-角色扮演"},
    {u"dongzuosheji", QT_TRANSLATE_NOOP("app::CategoryMenus", "动作射击"), u"手机游戏-动作射击"},
    {u"tiyujingji", QT_TRANSLATE_NOOP("app::CategoryMenus", "体育竞技"), u"手机游戏-体育竞技"},
    {u"saichejingsu", QT_TRANSLATE_NOOP("app::CategoryMenus", "赛车竞速"), u"手机游戏-赛车竞速"},
    {u"qipaizhuoyou", QT_TRANSLATE_NOOP("app::CategoryMenus", "棋牌桌游"), u"手机游戏-棋牌桌游"},
    {u"jingyingyangcheng", QT_TRANSLATE_NOOP("app::CategoryMenus", "经营养成"),
     u"手机游戏-经营养成"},
};

// The menu's caption is 网络游戏 but its texts start with 网游, so a search text cannot be built by
// joining the two captions; each is written out in full.
constexpr CategoryItem wangluoyouxiItems[] = {
    {u"quanbuwangyou", QT_TRANSLATE_NOOP("app::CategoryMenus", "全部网游"), u"网游"},
    {u"jiaosebanyan", QT_TRANSLATE_NOOP("app::CategoryMenus", "角色扮演"), u"网游-角色扮演"},
    {u"jingjisheji", QT_TRANSLATE_NOOP("app::CategoryMenus", "竞技射击"), u"网游-竞技射击"},
    {u"huiheyouxi", QT_TRANSLATE_NOOP("app::CategoryMenus", "回合游戏"), u"网游-回合游戏"},
    {u"dongzuogedou", QT_TRANSLATE_NOOP("app::CategoryMenus", "动作格斗"), u"网游-动作格斗"},
    {u"xiuxianyouxi", QT_TRANSLATE_NOOP("app::CategoryMenus", "休闲游戏"), u"网游-休闲游戏"},
    {u"qitawangyou", QT_TRANSLATE_NOOP("app::CategoryMenus", "其他网游"), u"网游-其他网游"},
};

// The five captions between the first and the last equal those of the online menu, so the object
// names add a 1 and the search texts change prefix: 角色扮演 is jiaosebanyan1 here and searches
// 单机-角色扮演.
constexpr CategoryItem danjiyouxiItems[] = {
    {u"quanbuyouxi1", QT_TRANSLATE_NOOP("app::CategoryMenus", "全部游戏"), u"单机"},
    {u"jiaosebanyan1", QT_TRANSLATE_NOOP("app::CategoryMenus", "角色扮演"), u"单机-角色扮演"},
    {u"jingjisheji1", QT_TRANSLATE_NOOP("app::CategoryMenus", "竞技射击"), u"单机-竞技射击"},
    {u"huiheyouxi1", QT_TRANSLATE_NOOP("app::CategoryMenus", "回合游戏"), u"单机-回合游戏"},
    {u"dongzuogedou1", QT_TRANSLATE_NOOP("app::CategoryMenus", "动作格斗"), u"单机-动作格斗"},
    {u"xiuxianyouxi1", QT_TRANSLATE_NOOP("app::CategoryMenus", "休闲游戏"), u"单机-休闲游戏"},
    {u"qitadanji", QT_TRANSLATE_NOOP("app::CategoryMenus", "其他单机"), u"单机-其他单机"},
};

// Films and series share genre words, and the prefix of the search text tells them apart: 喜剧
// searches 电影-喜剧 here and 电视剧-喜剧 in the table below.
constexpr CategoryItem dianyingItems[] = {
    {u"quanbudianying", QT_TRANSLATE_NOOP("app::CategoryMenus", "全部电影"), u"电影"},
    {u"fanzui", QT_TRANSLATE_NOOP("app::CategoryMenus", "犯罪"), u"电影-犯罪"},
    {u"wuxia", QT_TRANSLATE_NOOP("app::CategoryMenus", "武侠"), u"电影-武侠"},
    {u"aiqing", QT_TRANSLATE_NOOP("app::CategoryMenus", "爱情"), u"电影-爱情"},
    {u"xiju", QT_TRANSLATE_NOOP("app::CategoryMenus", "喜剧"), u"电影-喜剧"},
    {u"dongzuo", QT_TRANSLATE_NOOP("app::CategoryMenus", "动作"), u"电影-动作"},
    {u"juqing", QT_TRANSLATE_NOOP("app::CategoryMenus", "剧情"), u"电影-剧情"},
    {u"kehuan", QT_TRANSLATE_NOOP("app::CategoryMenus", "科幻"), u"电影-科幻"},
    {u"kongbu", QT_TRANSLATE_NOOP("app::CategoryMenus", "恐怖"), u"电影-恐怖"},
    {u"lunli", QT_TRANSLATE_NOOP("app::CategoryMenus", "伦理"), u"电影-伦理"},
    {u"jingsong", QT_TRANSLATE_NOOP("app::CategoryMenus", "惊悚"), u"电影-惊悚"},
    {u"zhanzheng", QT_TRANSLATE_NOOP("app::CategoryMenus", "战争"), u"电影-战争"},
};

// A digit keeps a name distinct from its twin in the film table, as with xiju and xiju1; a
// repeated name would make a lookup by object name ambiguous.
constexpr CategoryItem dianshijuItems[] = {
    {u"quanbudianshiju", QT_TRANSLATE_NOOP("app::CategoryMenus", "全部电视剧"), u"电视剧"},
    {u"yanqing", QT_TRANSLATE_NOOP("app::CategoryMenus", "言情"), u"电视剧-言情"},
    {u"dushi", QT_TRANSLATE_NOOP("app::CategoryMenus", "都市"), u"电视剧-都市"},
    {u"jiating", QT_TRANSLATE_NOOP("app::CategoryMenus", "家庭"), u"电视剧-家庭"},
    {u"shenghuo", QT_TRANSLATE_NOOP("app::CategoryMenus", "生活"), u"电视剧-生活"},
    {u"ouxiang", QT_TRANSLATE_NOOP("app::CategoryMenus", "偶像"), u"电视剧-偶像"},
    {u"xiju1", QT_TRANSLATE_NOOP("app::CategoryMenus", "喜剧"), u"电视剧-喜剧"},
    {u"lishi", QT_TRANSLATE_NOOP("app::CategoryMenus", "历史"), u"电视剧-历史"},
    {u"guzhuang", QT_TRANSLATE_NOOP("app::CategoryMenus", "古装"), u"电视剧-古装"},
    {u"wuxia1", QT_TRANSLATE_NOOP("app::CategoryMenus", "武侠"), u"电视剧-武侠"},
    {u"xingzhen", QT_TRANSLATE_NOOP("app::CategoryMenus", "刑侦"), u"电视剧-刑侦"},
    {u"zhanzheng1", QT_TRANSLATE_NOOP("app::CategoryMenus", "战争"), u"电视剧-战争"},
    {u"shenhua1", QT_TRANSLATE_NOOP("app::CategoryMenus", "神话"), u"电视剧-神话"},
    {u"junlv", QT_TRANSLATE_NOOP("app::CategoryMenus", "军旅"), u"电视剧-军旅"},
    {u"diezhan", QT_TRANSLATE_NOOP("app::CategoryMenus", "谍战"), u"电视剧-谍战"},
    {u"shangzhan", QT_TRANSLATE_NOOP("app::CategoryMenus", "商战"), u"电视剧-商战"},
    {u"xiaoyuan", QT_TRANSLATE_NOOP("app::CategoryMenus", "校园"), u"电视剧-校园"},
    {u"chuanyue", QT_TRANSLATE_NOOP("app::CategoryMenus", "穿越"), u"电视剧-穿越"},
    {u"xuanyi", QT_TRANSLATE_NOOP("app::CategoryMenus", "悬疑"), u"电视剧-悬疑"},
    {u"fanzui1", QT_TRANSLATE_NOOP("app::CategoryMenus", "犯罪"), u"电视剧-犯罪"},
    {u"kehuan1", QT_TRANSLATE_NOOP("app::CategoryMenus", "科幻"), u"电视剧-科幻"},
};

// In each entry either the search text or the item list is filled, not both: 电子书 searches 电子书
// itself, while 电影 leaves its search text empty and opens dianyingItems. The flag is true for the
// three menus that end in a catch-all item (其他软件, 其他网游, 其他单机), so that item has to remain last in
// its array. The item arrays have static storage, which keeps the spans into them valid.
constexpr MenuEntry menuBarEntries[] = {
    {u"diannaoruanjian",
     QT_TRANSLATE_NOOP("app::CategoryMenus", "电脑软件"),
     {},
     diannaoruanjianItems,
     true},
    {u"shoujiyingyong",
     QT_TRANSLATE_NOOP("app::CategoryMenus", "手机应用"),
     {},
     shoujiyingyongItems,
     false},
    {u"shoujiyouxi",
     QT_TRANSLATE_NOOP("app::CategoryMenus", "手机游戏"),
     {},
     shoujiyouxiItems,
     false},
    {u"fuzhu", QT_TRANSLATE_NOOP("app::CategoryMenus", "游戏辅助"), u"游戏辅助", {}, false},
    {u"youximiji", QT_TRANSLATE_NOOP("app::CategoryMenus", "游戏秘籍"), u"游戏秘籍", {}, false},
    {u"wangluoyouxi",
     QT_TRANSLATE_NOOP("app::CategoryMenus", "网络游戏"),
     {},
     wangluoyouxiItems,
     true},
    {u"danjiyouxi", QT_TRANSLATE_NOOP("app::CategoryMenus", "单机游戏"), {}, danjiyouxiItems, true},
    {u"dianying", QT_TRANSLATE_NOOP("app::CategoryMenus", "电影"), {}, dianyingItems, false},
    {u"dianshiju", QT_TRANSLATE_NOOP("app::CategoryMenus", "电视剧"), {}, dianshijuItems, false},
    {u"shipinjiaocheng",
     QT_TRANSLATE_NOOP("app::CategoryMenus", "视频教程"),
     u"视频教程",
     {},
     false},
    {u"youshengxiaoshuo",
     QT_TRANSLATE_NOOP("app::CategoryMenus", "有声小说"),
     u"有声小说",
     {},
     false},
    {u"dianzishu", QT_TRANSLATE_NOOP("app::CategoryMenus", "电子书"), u"电子书", {}, false},
    {u"yuanma", QT_TRANSLATE_NOOP("app::CategoryMenus", "源码"), u"源码", {}, false},
    {u"wangzhandaohang",
     QT_TRANSLATE_NOOP("app::CategoryMenus", "网站导航"),
     u"网站导航",
     {},
     false},
};

} // namespace

// The view covers a constant array with static storage, so it stays valid for the whole run and
// the caller owns nothing.
std::span<const MenuEntry> categoryMenus()
{
    return menuBarEntries;
}

QString menuCaption(const char *caption)
{
    // The context has to equal the one in the QT_TRANSLATE_NOOP marks above, which only mark text
    // for extraction; under another context the lookup would miss and the Chinese source text
    // would be shown. The translation is looked up on each call, so captions have to be asked for
    // again after a change of language.
    return QCoreApplication::translate("app::CategoryMenus", caption);
}

// Accepts only a strict alternation of character and space, so that ordinary captions, translated
// ones included, come back unchanged. 输 入 法 has spaces at positions 1 and 3 and gives 输入法 with the
// flag set.
ShownCaption shownCaption(const QString &caption)
{
    // Characters with one space between neighbours give an odd length, and the shortest case is
    // two characters and a space, 3. 聊天工具 has length 4 and is ruled out here, as are empty and
    // one-character captions.
    bool spacedOut = caption.size() >= 3 && caption.size() % 2 == 1;
    // Odd positions have to hold a space and even ones something else; the first mismatch ends the
    // loop. "Web browser" has 11 characters and passes the length test, but fails at position 1,
    // which holds an e.
    for (qsizetype i = 0; spacedOut && i < caption.size(); ++i)
        spacedOut = (i % 2 == 1) == (caption.at(i) == u' ');
    if (!spacedOut)
        return {caption, false};
    QString word;
    // Stepping by two skips the spaces: for length 5 it takes positions 0, 2 and 4.
    for (qsizetype i = 0; i < caption.size(); i += 2)
        word += caption.at(i);
    return {word, true};
}

} // namespace app
