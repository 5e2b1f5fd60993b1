#include "categorytable.h"

namespace app {

namespace {

// The first item of a menu searches the whole branch by its top-level word; the others search
// "branch-category" texts. The game menus use the short prefixes the catalogue files them under
// ("网游-", "单机-"), and captions spaced out for the eye search without their spaces.
constexpr CategoryItem diannaoruanjianItems[] = {
    {u"quanburuanjian", u"全部软件", u"电脑软件"},
    {u"liaotiangongju", u"聊天工具", u"电脑软件-聊天工具"},
    {u"shurufa", u"输 入 法", u"电脑软件-输入法"},
    {u"liulanqi", u"浏 览 器", u"电脑软件-浏览器"},
    {u"shipinbofang", u"视频播放", u"电脑软件-视频播放"},
    {u"yinyuetingge", u"音乐听歌", u"电脑软件-音乐听歌"},
    {u"tuxingtuxiang", u"图形图像", u"电脑软件-图形图像"},
    {u"yasuoyingyong", u"压缩应用", u"电脑软件-压缩应用"},
    {u"yingjianqudong", u"硬件驱动", u"电脑软件-硬件驱动"},
    {u"shaduanquan", u"杀毒安全", u"电脑软件-杀毒安全"},
    {u"bangongruanjian", u"办公软件", u"电脑软件-办公软件"},
    {u"xiazaigongju", u"下载工具", u"电脑软件-下载工具"},
    {u"qitaruanjian", u"其他软件", u"电脑软件-其他软件"},
};

constexpr CategoryItem shoujiyingyongItems[] = {
    {u"quanbuyingyong", u"全部应用", u"手机应用"},
    {u"xitonggongju1", u"系统工具", u"手机应用-系统工具"},
    {u"zhutibizhi", u"主题壁纸", u"手机应用-主题壁纸"},
    {u"shejiaotongxun", u"社交通讯", u"手机应用-社交通讯"},
    {u"shenghuoshiyong", u"生活实用", u"手机应用-生活实用"},
    {u"yingyinbofang", u"影音播放", u"手机应用-影音播放"},
    {u"bangongxuexi", u"办公学习", u"手机应用-办公学习"},
    {u"paishemeihua", u"拍摄美化", u"手机应用-拍摄美化"},
    {u"lvyouchuxing", u"旅游出行", u"手机应用-旅游出行"},
    {u"licaigouwu", u"理财购物", u"手机应用-理财购物"},
};

constexpr CategoryItem shoujiyouxiItems[] = {
    {u"quanbuyouxi2", u"全部游戏", u"手机游戏"},
    {u"monifuzhu", u"模拟辅助", u"手机游戏-模拟辅助"},
    {u"xiuxianyizhi", u"休闲益智", u"手机游戏-休闲益智"},
    {u"jiaosebanyan3", u"角色扮演", u"手机游戏-角色扮演"},
    {u"dongzuosheji", u"动作射击", u"手机游戏-动作射击"},
    {u"tiyujingji", u"体育竞技", u"手机游戏-体育竞技"},
    {u"saichejingsu", u"赛车竞速", u"手机游戏-赛车竞速"},
    {u"qipaizhuoyou", u"棋牌桌游", u"手机游戏-棋牌桌游"},
    {u"jingyingyangcheng", u"经营养成", u"手机游戏-经营养成"},
};

constexpr CategoryItem wangluoyouxiItems[] = {
    {u"quanbuwangyou", u"全部网游", u"网游"},
    {u"jiaosebanyan", u"角色扮演", u"网游-角色扮演"},
    {u"jingjisheji", u"竞技射击", u"网游-竞技射击"},
    {u"huiheyouxi", u"回合游戏", u"网游-回合游戏"},
    {u"dongzuogedou", u"动作格斗", u"网游-动作格斗"},
    {u"xiuxianyouxi", u"休闲游戏", u"网游-休闲游戏"},
    {u"qitawangyou", u"其他网游", u"网游-其他网游"},
};

constexpr CategoryItem danjiyouxiItems[] = {
    {u"quanbuyouxi1", u"全部游戏", u"单机"},
    {u"jiaosebanyan1", u"角色扮演", u"单机-角色扮演"},
    {u"jingjisheji1", u"竞技射击", u"单机-竞技射击"},
    {u"huiheyouxi1", u"回合游戏", u"单机-回合游戏"},
    {u"dongzuogedou1", u"动作格斗", u"单机-动作格斗"},
    {u"xiuxianyouxi1", u"休闲游戏", u"单机-休闲游戏"},
    {u"qitadanji", u"其他单机", u"单机-其他单机"},
};

constexpr CategoryItem dianyingItems[] = {
    {u"quanbudianying", u"全部电影", u"电影"}, {u"fanzui", u"犯罪", u"电影-犯罪"},
    {u"wuxia", u"武侠", u"电影-武侠"},         {u"aiqing", u"爱情", u"电影-爱情"},
    {u"xiju", u"喜剧", u"电影-喜剧"},          {u"dongzuo", u"动作", u"电影-动作"},
    {u"juqing", u"剧情", u"电影-剧情"},        {u"kehuan", u"科幻", u"电影-科幻"},
    {u"kongbu", u"恐怖", u"电影-恐怖"},        {u"lunli", u"伦理", u"电影-伦理"},
    {u"jingsong", u"惊悚", u"电影-惊悚"},      {u"zhanzheng", u"战争", u"电影-战争"},
};

constexpr CategoryItem dianshijuItems[] = {
    {u"quanbudianshiju", u"全部电视剧", u"电视剧"},
    {u"yanqing", u"言情", u"电视剧-言情"},
    {u"dushi", u"都市", u"电视剧-都市"},
    {u"jiating", u"家庭", u"电视剧-家庭"},
    {u"shenghuo", u"生活", u"电视剧-生活"},
    {u"ouxiang", u"偶像", u"电视剧-偶像"},
    {u"xiju1", u"喜剧", u"电视剧-喜剧"},
    {u"lishi", u"历史", u"电视剧-历史"},
    {u"guzhuang", u"古装", u"电视剧-古装"},
    {u"wuxia1", u"武侠", u"电视剧-武侠"},
    {u"xingzhen", u"刑侦", u"电视剧-刑侦"},
    {u"zhanzheng1", u"战争", u"电视剧-战争"},
    {u"shenhua1", u"神话", u"电视剧-神话"},
    {u"junlv", u"军旅", u"电视剧-军旅"},
    {u"diezhan", u"谍战", u"电视剧-谍战"},
    {u"shangzhan", u"商战", u"电视剧-商战"},
    {u"xiaoyuan", u"校园", u"电视剧-校园"},
    {u"chuanyue", u"穿越", u"电视剧-穿越"},
    {u"xuanyi", u"悬疑", u"电视剧-悬疑"},
    {u"fanzui1", u"犯罪", u"电视剧-犯罪"},
    {u"kehuan1", u"科幻", u"电视剧-科幻"},
};

constexpr MenuEntry menuBarEntries[] = {
    {u"diannaoruanjian", u"电脑软件", {}, diannaoruanjianItems, true},
    {u"shoujiyingyong", u"手机应用", {}, shoujiyingyongItems, false},
    {u"shoujiyouxi", u"手机游戏", {}, shoujiyouxiItems, false},
    {u"fuzhu", u"游戏辅助", u"游戏辅助", {}, false},
    {u"youximiji", u"游戏秘籍", u"游戏秘籍", {}, false},
    {u"wangluoyouxi", u"网络游戏", {}, wangluoyouxiItems, true},
    {u"danjiyouxi", u"单机游戏", {}, danjiyouxiItems, true},
    {u"dianying", u"电影", {}, dianyingItems, false},
    {u"dianshiju", u"电视剧", {}, dianshijuItems, false},
    {u"shipinjiaocheng", u"视频教程", u"视频教程", {}, false},
    {u"youshengxiaoshuo", u"有声小说", u"有声小说", {}, false},
    {u"dianzishu", u"电子书", u"电子书", {}, false},
    {u"yuanma", u"源码", u"源码", {}, false},
    {u"wangzhandaohang", u"网站导航", u"网站导航", {}, false},
};

} // namespace

std::span<const MenuEntry> categoryMenus()
{
    return menuBarEntries;
}

} // namespace app
