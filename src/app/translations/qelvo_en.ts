<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CommandLine</name>
    <message>
        <source>地址</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>浏览可下载资源的目录。</source>
        <translation>Browse a catalogue of downloadable resources.</translation>
    </message>
    <message>
        <source>目录服务的基础地址（http 或 https，以“/”结尾）。</source>
        <translation>Base address of the catalogue service (http or https, ending with &quot;/&quot;).</translation>
    </message>
    <message>
        <source>广告页面的地址。</source>
        <translation>Address of the advertisement page.</translation>
    </message>
    <message>
        <source>留言板页面的地址。</source>
        <translation>Address of the message board page.</translation>
    </message>
</context>
<context>
    <name>LaunchTexts</name>
    <message>
        <source>%2 中的 %1</source>
        <extracomment>%1 is a settings key such as base-url, %2 the settings file&apos;s path.</extracomment>
        <translation>%1 in %2</translation>
    </message>
    <message>
        <source>内置的 %1</source>
        <extracomment>%1 is a settings key such as base-url.</extracomment>
        <translation>built-in %1</translation>
    </message>
    <message>
        <source>多余的参数“%1”（用 --help 查看用法）</source>
        <translation>unexpected argument &quot;%1&quot; (see --help for usage)</translation>
    </message>
    <message>
        <source>%1（用 --help 查看用法）</source>
        <extracomment>%1 is the command-line parser&apos;s own description of the fault.</extracomment>
        <translation>%1 (see --help for usage)</translation>
    </message>
    <message>
        <source>无法读取设置文件 %1</source>
        <translation>cannot read the settings file %1</translation>
    </message>
    <message>
        <source>%1 的值“%2”不是完整的 http 或 https 地址</source>
        <translation>%1 &quot;%2&quot; is not an absolute http or https address</translation>
    </message>
    <message>
        <source>%1 的值“%2”必须以“/”结尾，且不带查询或片段</source>
        <translation>%1 &quot;%2&quot; must end with &quot;/&quot; and carry no query or fragment</translation>
    </message>
    <message>
        <source>每个地址依次取自命令行、设置文件 %1（键 base-url、ad-url、board-url）和内置值。</source>
        <translation>Each address is taken from the command line, else the settings file %1 (keys base-url, ad-url, board-url), else the built-in value.</translation>
    </message>
</context>
<context>
    <name>app::AboutBox</name>
    <message>
        <source>Qelvo %1</source>
        <translation>Qelvo %1</translation>
    </message>
    <message>
        <source>浏览可下载资源目录的客户端。</source>
        <translation>A browser for a catalogue of downloadable resources.</translation>
    </message>
    <message>
        <source>Qt %1（构建时为 %2）</source>
        <translation>Qt %1 (built with %2)</translation>
    </message>
    <message>
        <source>许可：</source>
        <translation>Licences:</translation>
    </message>
    <message>
        <source>Qelvo：%1</source>
        <translation>Qelvo: %1</translation>
    </message>
    <message>
        <source>Qt 与 Qt WebEngine：GNU LGPL 3.0（LGPL-3.0-only）</source>
        <translation>Qt and Qt WebEngine: GNU LGPL 3.0 (LGPL-3.0-only)</translation>
    </message>
    <message>
        <source>Qt WebEngine 所含的 Chromium：BSD-3-Clause 及其所附各组件的许可</source>
        <translation>Chromium, part of Qt WebEngine: BSD-3-Clause and the licences of the components it includes</translation>
    </message>
    <message>
        <source>关于 Qelvo</source>
        <translation>About Qelvo</translation>
    </message>
    <message>
        <source>专有软件，保留所有权利</source>
        <translation>Proprietary software, all rights reserved</translation>
    </message>
</context>
<context>
    <name>app::CategoryMenus</name>
    <message>
        <source>全部软件</source>
        <translation>All Software</translation>
    </message>
    <message>
        <source>聊天工具</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>输 入 法</source>
        <translation>Input Methods</translation>
    </message>
    <message>
        <source>浏 览 器</source>
        <translation>Browsers</translation>
    </message>
    <message>
        <source>视频播放</source>
        <translation>Video Players</translation>
    </message>
    <message>
        <source>音乐听歌</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>图形图像</source>
        <translation>Graphics</translation>
    </message>
    <message>
        <source>压缩应用</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>硬件驱动</source>
        <translation>Drivers</translation>
    </message>
    <message>
        <source>杀毒安全</source>
        <translation>Antivirus and Security</translation>
    </message>
    <message>
        <source>办公软件</source>
        <translation>Office</translation>
    </message>
    <message>
        <source>下载工具</source>
        <translation>Download Tools</translation>
    </message>
    <message>
        <source>其他软件</source>
        <translation>Other Software</translation>
    </message>
    <message>
        <source>全部应用</source>
        <translation>All Apps</translation>
    </message>
    <message>
        <source>系统工具</source>
        <translation>System Tools</translation>
    </message>
    <message>
        <source>主题壁纸</source>
        <translation>Themes and Wallpapers</translation>
    </message>
    <message>
        <source>社交通讯</source>
        <translation>Social and Messaging</translation>
    </message>
    <message>
        <source>生活实用</source>
        <translation>Everyday Life</translation>
    </message>
    <message>
        <source>影音播放</source>
        <translation>Video and Music</translation>
    </message>
    <message>
        <source>办公学习</source>
        <translation>Office and Study</translation>
    </message>
    <message>
        <source>拍摄美化</source>
        <translation>Photo and Camera</translation>
    </message>
    <message>
        <source>旅游出行</source>
        <translation>Travel</translation>
    </message>
    <message>
        <source>理财购物</source>
        <translation>Money and Shopping</translation>
    </message>
    <message>
        <source>全部游戏</source>
        <translation>All Games</translation>
    </message>
    <message>
        <source>模拟辅助</source>
        <translation>Emulators and Aids</translation>
    </message>
    <message>
        <source>休闲益智</source>
        <translation>Casual and Puzzle</translation>
    </message>
    <message>
        <source>角色扮演</source>
        <translation>Role-Playing</translation>
    </message>
    <message>
        <source>动作射击</source>
        <translation>Action and Shooting</translation>
    </message>
    <message>
        <source>体育竞技</source>
        <translation>Sports</translation>
    </message>
    <message>
        <source>赛车竞速</source>
        <translation>Racing</translation>
    </message>
    <message>
        <source>棋牌桌游</source>
        <translation>Card and Board Games</translation>
    </message>
    <message>
        <source>经营养成</source>
        <translation>Management and Simulation</translation>
    </message>
    <message>
        <source>全部网游</source>
        <translation>All Online Games</translation>
    </message>
    <message>
        <source>竞技射击</source>
        <translation>Shooters</translation>
    </message>
    <message>
        <source>回合游戏</source>
        <translation>Turn-Based</translation>
    </message>
    <message>
        <source>动作格斗</source>
        <translation>Action and Fighting</translation>
    </message>
    <message>
        <source>休闲游戏</source>
        <translation>Casual</translation>
    </message>
    <message>
        <source>其他网游</source>
        <translation>Other Online Games</translation>
    </message>
    <message>
        <source>其他单机</source>
        <translation>Other PC Games</translation>
    </message>
    <message>
        <source>全部电影</source>
        <translation>All Films</translation>
    </message>
    <message>
        <source>犯罪</source>
        <translation>Crime</translation>
    </message>
    <message>
        <source>武侠</source>
        <translation>Martial Arts</translation>
    </message>
    <message>
        <source>爱情</source>
        <translation>Romance</translation>
    </message>
    <message>
        <source>喜剧</source>
        <translation>Comedy</translation>
    </message>
    <message>
        <source>动作</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>剧情</source>
        <translation>Drama</translation>
    </message>
    <message>
        <source>科幻</source>
        <translation>Science Fiction</translation>
    </message>
    <message>
        <source>恐怖</source>
        <translation>Horror</translation>
    </message>
    <message>
        <source>伦理</source>
        <translation>Adult Drama</translation>
    </message>
    <message>
        <source>惊悚</source>
        <translation>Thriller</translation>
    </message>
    <message>
        <source>战争</source>
        <translation>War</translation>
    </message>
    <message>
        <source>全部电视剧</source>
        <translation>All TV Series</translation>
    </message>
    <message>
        <source>言情</source>
        <translation>Romance</translation>
    </message>
    <message>
        <source>都市</source>
        <translation>Urban</translation>
    </message>
    <message>
        <source>家庭</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>生活</source>
        <translation>Slice of Life</translation>
    </message>
    <message>
        <source>偶像</source>
        <translation>Idol</translation>
    </message>
    <message>
        <source>历史</source>
        <translation>History</translation>
    </message>
    <message>
        <source>古装</source>
        <translation>Costume Drama</translation>
    </message>
    <message>
        <source>刑侦</source>
        <translation>Crime Investigation</translation>
    </message>
    <message>
        <source>神话</source>
        <translation>Mythology</translation>
    </message>
    <message>
        <source>军旅</source>
        <translation>Military</translation>
    </message>
    <message>
        <source>谍战</source>
        <translation>Espionage</translation>
    </message>
    <message>
        <source>商战</source>
        <translation>Business</translation>
    </message>
    <message>
        <source>校园</source>
        <translation>Campus</translation>
    </message>
    <message>
        <source>穿越</source>
        <translation>Time Travel</translation>
    </message>
    <message>
        <source>悬疑</source>
        <translation>Mystery</translation>
    </message>
    <message>
        <source>电脑软件</source>
        <translation>Software</translation>
    </message>
    <message>
        <source>手机应用</source>
        <translation>Apps</translation>
    </message>
    <message>
        <source>手机游戏</source>
        <translation>Mobile</translation>
    </message>
    <message>
        <source>游戏辅助</source>
        <translation>Game Aids</translation>
    </message>
    <message>
        <source>游戏秘籍</source>
        <translation>Cheats</translation>
    </message>
    <message>
        <source>网络游戏</source>
        <translation>Online Games</translation>
    </message>
    <message>
        <source>单机游戏</source>
        <translation>PC Games</translation>
    </message>
    <message>
        <source>电影</source>
        <translation>Films</translation>
    </message>
    <message>
        <source>电视剧</source>
        <translation>TV</translation>
    </message>
    <message>
        <source>视频教程</source>
        <translation>Tutorials</translation>
    </message>
    <message>
        <source>有声小说</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>电子书</source>
        <translation>E-Books</translation>
    </message>
    <message>
        <source>源码</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>网站导航</source>
        <translation>Websites</translation>
    </message>
</context>
<context>
    <name>app::EmptyListing</name>
    <message>
        <source>在“%2”中查找“%1”：%3 个结果（Ctrl+Enter）</source>
        <extracomment>%1 the words, %2 the field they are found in, %3 how many records; the key takes it.</extracomment>
        <translation>Look for &quot;%1&quot; in %2: %3 results (Ctrl+Enter)</translation>
    </message>
</context>
<context>
    <name>app::KeysBox</name>
    <message>
        <source>到搜索框</source>
        <translation>Go to the search box</translation>
    </message>
    <message>
        <source>搜索；在结果中显示该行的下载地址；在下载地址中打开链接</source>
        <translation>Search; in the results, show the row&apos;s download links; in the links, open the link</translation>
    </message>
    <message>
        <source>在搜索框、结果和下载地址之间移动</source>
        <translation>Move between the search box, the results and the download links</translation>
    </message>
    <message>
        <source>隐藏或显示右侧面板</source>
        <translation>Hide or show the side panels</translation>
    </message>
    <message>
        <source>在本页中筛选</source>
        <translation>Filter this page</translation>
    </message>
    <message>
        <source>上一页、下一页</source>
        <translation>Previous page, next page</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>复制标题或链接地址</source>
        <translation>Copy the title or the link address</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>键盘快捷键</source>
        <translation>Keyboard Shortcuts</translation>
    </message>
    <message>
        <source>第一页、最后一页</source>
        <translation>First page, last page</translation>
    </message>
    <message>
        <source>没有找到时，在另一个范围中查找同样的文字</source>
        <translation>When nothing is found, look for the same words in another field</translation>
    </message>
    <message>
        <source>停止加载；在空的搜索框中移除分类范围</source>
        <translation>Stop loading; in the empty search box, remove the category scope</translation>
    </message>
    <message>
        <source>在结果中显示该行的详情（双击亦可）</source>
        <translation>In the results, show the row in full (or double-click it)</translation>
    </message>
</context>
<context>
    <name>app::LinkLines</name>
    <message>
        <source>打开程序：%1</source>
        <extracomment>%1 is the name of the program the desktop opens such links with.</extracomment>
        <translation>Opens with: %1</translation>
    </message>
    <message>
        <source>系统中没有能打开 %1: 链接的程序，可复制地址交给下载程序</source>
        <extracomment>%1 is the link&apos;s scheme, such as magnet or ed2k.</extracomment>
        <translation>No program on this desktop opens %1: links; copy the address into a download program</translation>
    </message>
</context>
<context>
    <name>app::LinkOpener</name>
    <message>
        <source>打开链接</source>
        <translation>Open Link</translation>
    </message>
    <message>
        <source>此链接将交给系统中处理 %1: 地址的程序打开，是否继续？

%2</source>
        <extracomment>%1 is the link&apos;s scheme (such as thunder or magnet), %2 the whole address.</extracomment>
        <translation>This link will be handed to the program that handles %1: addresses on this system. Continue?

%2</translation>
    </message>
</context>
<context>
    <name>app::LinksPane</name>
    <message>
        <source>移动到自己喜欢的下载方式选中即可</source>
        <translation>Move to the download you prefer and select it</translation>
    </message>
    <message>
        <source>下载地址</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>下载地址</source>
        <comment>list of links</comment>
        <translation>Download links</translation>
    </message>
    <message>
        <source>点击一项或按回车键用系统的程序打开它</source>
        <translation>Click a link or press Enter to open it with the desktop&apos;s program</translation>
    </message>
    <message>
        <source>所选下载链接的完整地址</source>
        <translation>The whole address of the chosen download link</translation>
    </message>
    <message>
        <source>复制链接地址</source>
        <translation>Copy Link Address</translation>
    </message>
    <message>
        <source>复制全部链接</source>
        <translation>Copy All Links</translation>
    </message>
    <message>
        <source>没有下载地址</source>
        <translation>No download links</translation>
    </message>
    <message>
        <source>下载地址无法读取</source>
        <translation>The download links cannot be read</translation>
    </message>
    <message>
        <source>下载地址：%1</source>
        <comment>list of links</comment>
        <translation>Links: %1</translation>
    </message>
</context>
<context>
    <name>app::ListingBar</name>
    <message>
        <source>输入以筛选分类</source>
        <translation>Type to narrow the categories</translation>
    </message>
    <message>
        <source>筛选分类</source>
        <translation>Narrow the categories</translation>
    </message>
    <message>
        <source>分类列表</source>
        <translation>Categories</translation>
    </message>
    <message>
        <source>服务器上的全部分类和各自的资源数，选一个即在其中查找</source>
        <translation>Every category on the service with its count; choose one to search within it</translation>
    </message>
    <message>
        <source>标题和全部字段的查找只在这个分类中进行；按下移除，或在空的搜索框中按 Esc</source>
        <translation>Title and all-field searches stay within this category; press to remove it, or press Esc in the empty search box</translation>
    </message>
    <message>
        <source>只排序了本页</source>
        <translation>Only this page sorted</translation>
    </message>
    <message>
        <source>这个服务器不能按列排序全部结果，点击列标题只排列当前页</source>
        <translation>This service cannot sort the whole result; a header click sorts the page on screen only</translation>
    </message>
    <message>
        <source>每页 %1 条</source>
        <extracomment>How many records a page shows.</extracomment>
        <translation>%1 a page</translation>
    </message>
    <message>
        <source>每页条数</source>
        <translation>Rows a page</translation>
    </message>
    <message>
        <source>共 %1 个分类，%2 个资源</source>
        <extracomment>%1 categories, %2 records in the catalogue.</extracomment>
        <translation>%1 categories, %2 resources</translation>
    </message>
    <message>
        <source>在 %1 中 ×</source>
        <extracomment>The mark of the category searches stay within; a click on it removes it.</extracomment>
        <translation>In %1 ×</translation>
    </message>
    <message>
        <source>查找范围：%1</source>
        <translation>Searching within: %1</translation>
    </message>
</context>
<context>
    <name>app::Main</name>
    <message>
        <source>刷新</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>app::Menus</name>
    <message>
        <source>在线留言</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>键盘快捷键</source>
        <translation>Keyboard Shortcuts</translation>
    </message>
    <message>
        <source>关于 Qelvo</source>
        <translation>About Qelvo</translation>
    </message>
</context>
<context>
    <name>app::OpenedMarks</name>
    <message>
        <source>同一文件已在“%1”下打开过</source>
        <extracomment>%1 is the title of another record with a link to the same file.</extracomment>
        <translation>The same file was opened under “%1”</translation>
    </message>
    <message>
        <source>已打开过</source>
        <translation>Opened before</translation>
    </message>
</context>
<context>
    <name>app::PageTurns</name>
    <message>
        <source>没有可以转到的页</source>
        <translation>There is no page to go to</translation>
    </message>
</context>
<context>
    <name>app::PagingBar</name>
    <message>
        <source>下一页</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>显示上一页结果</source>
        <translation>Shows the previous page of results</translation>
    </message>
    <message>
        <source>显示下一页结果</source>
        <translation>Shows the next page of results</translation>
    </message>
    <message>
        <source>页码</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>转到页</source>
        <translation>Go to page</translation>
    </message>
    <message>
        <source>输入页码后按回车转到该页</source>
        <translation>Type a page number and press Enter to go there</translation>
    </message>
</context>
<context>
    <name>app::RecordDetails</name>
    <message>
        <source>资源详情</source>
        <translation>Record details</translation>
    </message>
    <message>
        <source>分类</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>更新时间</source>
        <translation>Updated</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>下载地址</source>
        <comment>list of links</comment>
        <translation>Links</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>完整地址</source>
        <translation>Full address</translation>
    </message>
    <message>
        <source>打开程序</source>
        <translation>Opens with</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>复制地址</source>
        <translation>Copy address</translation>
    </message>
    <message>
        <source>下载地址无法读取</source>
        <translation>The download links cannot be read</translation>
    </message>
    <message>
        <source>没有下载地址</source>
        <translation>No download links</translation>
    </message>
    <message>
        <source>没有能打开它的程序</source>
        <translation>No program opens it</translation>
    </message>
</context>
<context>
    <name>app::ResultsPane</name>
    <message>
        <source>复制标题</source>
        <translation>Copy Title</translation>
    </message>
    <message>
        <source>搜索结果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>点击一行或按回车键显示它的下载地址</source>
        <translation>Click a row or press Enter to show its download links</translation>
    </message>
    <message>
        <source>在本页中筛选</source>
        <translation>Filter this page</translation>
    </message>
</context>
<context>
    <name>app::SearchBar</name>
    <message>
        <source>分类</source>
        <comment>search field</comment>
        <translation>Category</translation>
    </message>
    <message>
        <source>标题</source>
        <comment>search field</comment>
        <translation>Title</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>搜索文字</source>
        <translation>Search text</translation>
    </message>
    <message>
        <source>搜索范围</source>
        <translation>Search in</translation>
    </message>
    <message>
        <source>在所选范围中查找输入的文字</source>
        <translation>Looks for the text in the chosen field</translation>
    </message>
    <message>
        <source>清除搜索历史</source>
        <translation>Clear Search History</translation>
    </message>
    <message>
        <source>要查找的文字，边输入边查找；点击会清空</source>
        <translation>The text to look for, searched as you type; a click empties it</translation>
    </message>
    <message>
        <source>在分类、标题还是全部字段中查找</source>
        <translation>Whether to look in the category, the title or all fields</translation>
    </message>
    <message>
        <source>全部</source>
        <comment>search field</comment>
        <translation>All</translation>
    </message>
</context>
<context>
    <name>app::SidePanels</name>
    <message>
        <source>关闭留言</source>
        <translation>Close Board</translation>
    </message>
    <message>
        <source>广告</source>
        <translation>Advertisement</translation>
    </message>
    <message>
        <source>留言板</source>
        <translation>Message board</translation>
    </message>
    <message>
        <source>zh-CN</source>
        <comment>language of the notice page</comment>
        <translation>en</translation>
    </message>
    <message>
        <source>此页面暂时无法打开。</source>
        <translation>This page cannot be opened just now.</translation>
    </message>
    <message>
        <source>按 F5 重试。</source>
        <translation>Press F5 to try again.</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>回到广告页面</source>
        <translation>Back to the advertisement page</translation>
    </message>
    <message>
        <source>回到留言板</source>
        <translation>Back to the message board</translation>
    </message>
</context>
<context>
    <name>app::StatusLine</name>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>状态：出错</source>
        <translation>Status: failed</translation>
    </message>
    <message>
        <source>复制地址</source>
        <translation>Copy address</translation>
    </message>
    <message>
        <source>把这个链接的地址复制到剪贴板，可粘贴到下载程序中</source>
        <translation>Copy this link’s address to the clipboard, to paste into a download program</translation>
    </message>
</context>
<context>
    <name>app::WatchesMenu</name>
    <message>
        <source>关注此搜索</source>
        <translation>Watch This Search</translation>
    </message>
    <message>
        <source>(%1 条新)</source>
        <translation>(%1 new)</translation>
    </message>
    <message>
        <source>(自 %1 起无法检查)</source>
        <translation>(not checked since %1)</translation>
    </message>
    <message>
        <source>关注 (%1)</source>
        <translation>★%1</translation>
    </message>
    <message>
        <source>关注</source>
        <translation>★</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>重命名…</source>
        <translation>Rename…</translation>
    </message>
    <message>
        <source>取消关注</source>
        <translation>Stop Watching</translation>
    </message>
    <message>
        <source>重命名关注</source>
        <translation>Rename Watch</translation>
    </message>
    <message>
        <source>名称：</source>
        <translation>Name:</translation>
    </message>
</context>
<context>
    <name>app::WatchesPane</name>
    <message>
        <source>全部</source>
        <translation>Everything</translation>
    </message>
</context>
<context>
    <name>catalogue::LinkTarget</name>
    <message>
        <source>迅雷链接无法解码：不是 base64 编码</source>
        <translation>Thunder link not decoded: it is not base64</translation>
    </message>
    <message>
        <source>迅雷链接无法解码：缺少首尾的 AA 和 ZZ</source>
        <translation>Thunder link not decoded: the AA and ZZ around its address are missing</translation>
    </message>
    <message>
        <source>迅雷链接无法解码：其中没有地址</source>
        <translation>Thunder link not decoded: it holds no address</translation>
    </message>
    <message>
        <source>迅雷链接无法解码：其中的地址不是文字</source>
        <translation>Thunder link not decoded: what it holds is not text</translation>
    </message>
    <message>
        <source>迅雷链接无法解码：其中又是一个迅雷链接</source>
        <translation>Thunder link not decoded: it holds another thunder link</translation>
    </message>
</context>
<context>
    <name>catalogue::RecordModel</name>
    <message>
        <source>新记录</source>
        <translation>New record</translation>
    </message>
    <message>
        <source>分类</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>更新时间</source>
        <translation>Updated</translation>
    </message>
</context>
<context>
    <name>session::PageJump</name>
    <message>
        <source>请输入页码（一个整数）</source>
        <translation>Type a page number (a whole number)</translation>
    </message>
    <message>
        <source>没有第 %1 页：共 %2 页</source>
        <extracomment>%1 the page typed, %2 how many pages there are.</extracomment>
        <translation>There is no page %1: %2 pages</translation>
    </message>
    <message>
        <source>没有第 %1 页</source>
        <translation>There is no page %1</translation>
    </message>
</context>
<context>
    <name>session::ServiceCategories</name>
    <message>
        <source>%1（%2 / %3）</source>
        <extracomment>A category with the records a search matches in it, and all it holds.</extracomment>
        <translation>%1 (%2 / %3)</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <extracomment>A category with the records it holds.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>session::StatusText</name>
    <message>
        <source>此链接不会交给系统打开：本地文件、脚本和数据地址一律不打开</source>
        <translation>Not opened: local files, scripts and data addresses never are.</translation>
    </message>
    <message>
        <source>系统中没有能打开此链接的程序</source>
        <translation>No program on this desktop opens this link.</translation>
    </message>
    <message>
        <source>Qelvo共有 %1 个资源</source>
        <extracomment>%1 is the number of records in the catalogue, as the service sent it.</extracomment>
        <translation>Qelvo has %1 resources</translation>
    </message>
    <message>
        <source>搜索到 %1 结果</source>
        <extracomment>%1 is the number of records found, as the service sent it.</extracomment>
        <translation>Found %1 results</translation>
    </message>
    <message>
        <source>当前共有 %1 个资源</source>
        <extracomment>%1 is the number of records in the current result, as the service sent it.</extracomment>
        <translation>%1 resources in this list</translation>
    </message>
    <message>
        <source>服务器返回了错误（HTTP %1），按 F5 重试</source>
        <extracomment>%1 is the HTTP status code, such as 404 or 503.</extracomment>
        <translation>Service answered HTTP %1. Press F5 to retry.</translation>
    </message>
    <message>
        <source>服务器返回的数据过大，已停止加载</source>
        <translation>The answer was too large; loading stopped.</translation>
    </message>
    <message>
        <source>连接服务器失败，按 F5 重试</source>
        <translation>Cannot reach the service. Press F5 to retry.</translation>
    </message>
    <message>
        <source>服务器返回的不是资源列表，按 F5 重试</source>
        <translation>Not a catalogue page. Press F5 to retry.</translation>
    </message>
    <message>
        <source>正在加载…已等待 %1 秒</source>
        <extracomment>%1 is how many seconds the load has been waited for.</extracomment>
        <translation>Loading… waited %1 s</translation>
    </message>
    <message>
        <source>本页 %1 个资源中显示 %2 个</source>
        <extracomment>%1 is the number of records of the page, %2 how many of them the filter shows.</extracomment>
        <translation>Showing %2 of the %1 on this page</translation>
    </message>
    <message>
        <source>第 %1 / %2 页</source>
        <extracomment>The page on screen and how many pages the listing has.</extracomment>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>第 %1 页</source>
        <extracomment>The page on screen, when the service did not say how many pages there are.</extracomment>
        <translation>Page %1</translation>
    </message>
    <message>
        <source>正在加载…</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>已取消加载，按 F5 重试</source>
        <translation>Loading cancelled. Press F5 to retry.</translation>
    </message>
    <message>
        <source>无法连接服务器，显示 %1 的副本，按 F5 重试</source>
        <extracomment>%1 is the date and time the page was last received from the service.</extracomment>
        <translation>Offline: copy from %1. Press F5 to retry.</translation>
    </message>
    <message>
        <source>服务器 %1 秒内没有响应，已停止等待，按 F5 重试</source>
        <extracomment>%1 is how many seconds the client waited for data before it gave up.</extracomment>
        <translation>No answer within %1 s; stopped waiting. Press F5 to retry.</translation>
    </message>
    <message>
        <source>无法连接服务器，正在自动重试…</source>
        <translation>Cannot reach the service; trying again…</translation>
    </message>
    <message>
        <source>要找的页已不存在，现在显示最后一页（共 %1 个资源）</source>
        <extracomment>%1 is the number of records in the current result, as the service sent it.</extracomment>
        <translation>That page is gone; showing the last page (%1 resources)</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <extracomment>A search of the history: its text and the field it looked in.</extracomment>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>%1 — %2，在 %3 中</source>
        <extracomment>A search of the history: its text, the field it looked in and the category it stayed in.</extracomment>
        <translation>%1 — %2, in %3</translation>
    </message>
    <message>
        <source>没有找到资源：%1 中现在没有资源。按 Esc 移除范围</source>
        <extracomment>%1 is a category that holds no records now.</extracomment>
        <translation>Nothing found: %1 holds no resources now. Press Esc to remove the scope</translation>
    </message>
    <message>
        <source>没有找到资源：目录是空的</source>
        <translation>Nothing found: the catalogue is empty</translation>
    </message>
    <message>
        <source>没有找到%2中含“%1”的资源（在 %3 中）。移除范围可在整个目录中查找</source>
        <extracomment>%1 the words searched, %2 the field, %3 the category the search stayed in.</extracomment>
        <translation>No resource with &quot;%1&quot; in its %2 (in %3). Remove the scope to search the whole catalogue</translation>
    </message>
    <message>
        <source>没有找到%2中含“%1”的资源。可换一个查找范围，或清空搜索框查看全部资源</source>
        <extracomment>%1 the words searched, %2 the field.</extracomment>
        <translation>No resource with &quot;%1&quot; in its %2. Try another field, or empty the search box to see everything</translation>
    </message>
    <message>
        <source>正在交给系统打开…</source>
        <translation>Handing over to the desktop…</translation>
    </message>
    <message>
        <source>正在交给 %1 打开…</source>
        <extracomment>%1 is the name of the program the desktop opens the link with.</extracomment>
        <translation>Handing over to %1…</translation>
    </message>
    <message>
        <source>已交给系统打开</source>
        <translation>Handed over to the desktop</translation>
    </message>
    <message>
        <source>已交给 %1 打开</source>
        <extracomment>%1 is the name of the program the desktop opens the link with.</extracomment>
        <translation>Handed over to %1</translation>
    </message>
    <message>
        <source>打开失败（xdg-open 退出状态 %1）</source>
        <extracomment>%1 is the exit status of the desktop&apos;s opener (xdg-open).</extracomment>
        <translation>Not opened (xdg-open exit status %1)</translation>
    </message>
    <message>
        <source>%1 打开失败（xdg-open 退出状态 %2）</source>
        <extracomment>%1 is the program&apos;s name, %2 the exit status of the desktop&apos;s opener (xdg-open).</extracomment>
        <translation>%1 could not open this link (xdg-open exit status %2)</translation>
    </message>
    <message>
        <source>设置无法保存到 %1：%2</source>
        <extracomment>%1 is a settings file&apos;s path, %2 the system&apos;s reason it could not be written.</extracomment>
        <translation>Settings cannot be saved to %1: %2</translation>
    </message>
</context>
</TS>
