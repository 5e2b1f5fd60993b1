/*
 * Puts together the texts of two message boxes, one listing the keyboard shortcuts and one giving
 * version and licences, and shows them over a window. Both go through showBox under a fixed object
 * name, by which a box still open is found again instead of a second being made. The texts are
 * translated at each request, but a box already open keeps the text it was made with.
 */
#include "aboutbox.h"

#include "buildsettings.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// The project's licence as a person reads it: a proprietary licence in words, an SPDX
// expression of a free licence as it stands (its identifiers are what people search for).
QString licenceInWords()
{
    const QString licence = QString::fromLatin1(build::ProjectLicense);
    if (licence.compare(u"LicenseRef-proprietary"_s, Qt::CaseInsensitive) == 0)
        return QCoreApplication::translate("app::AboutBox", "专有软件，保留所有权利");
    return licence;
}

QString aboutText()
{
    // A version set on the application wins; the one built in stands in when that is empty.
    const QString version = QCoreApplication::applicationVersion().isEmpty()
                                ? QString::fromLatin1(build::Version)
                                : QCoreApplication::applicationVersion();
    return QCoreApplication::translate("app::AboutBox", "Qelvo %1").arg(version) + u"\n\n"_s +
           QCoreApplication::translate("app::AboutBox", "浏览可下载资源目录的客户端。") +
           u"\n\n"_s +
           //: %1 is the Qt version the program runs on, %2 the one it was built with.
           QCoreApplication::translate("app::AboutBox", "Qt %1（构建时为 %2）")
               .arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR)) +
           u"\n\n"_s + QCoreApplication::translate("app::AboutBox", "许可：") + u'\n' +
           //: %1 is the licence in words, or an SPDX licence expression.
           QCoreApplication::translate("app::AboutBox", "Qelvo：%1").arg(licenceInWords()) + u'\n' +
           QCoreApplication::translate("app::AboutBox",
                                       "Qt 与 Qt WebEngine：GNU LGPL 3.0（LGPL-3.0-only）") +
           u'\n' +
           QCoreApplication::translate(
               "app::AboutBox", "Qt WebEngine 所含的 Chromium：BSD-3-Clause 及其所附各组件的许可");
}

// Nothing here binds a key: the rows only describe the shortcuts, so a changed shortcut needs its
// row changed as well.
QString keysText()
{
    // `keys` is in Qt's portable notation and never translated. `what` is merely marked for
    // translation in the table, because a constant cannot call translate; the loop below looks it
    // up.
    struct Key
    {
        const char16_t *keys;
        const char *what;
    };
    static constexpr Key Keys[] = {
        {u"Ctrl+L, Ctrl+K", QT_TRANSLATE_NOOP("app::KeysBox", "到搜索框")},
        {u"Enter", QT_TRANSLATE_NOOP("app::KeysBox",
                                     "搜索；在结果中显示该行的下载地址；在下载地址中打开链接")},
        {u"Alt+Enter", QT_TRANSLATE_NOOP("app::KeysBox", "在结果中显示该行的详情（双击亦可）")},
        {u"F6", QT_TRANSLATE_NOOP("app::KeysBox", "在搜索框、结果和下载地址之间移动")},
        {u"F9", QT_TRANSLATE_NOOP("app::KeysBox", "隐藏或显示右侧面板")},
        {u"Ctrl+F", QT_TRANSLATE_NOOP("app::KeysBox", "在本页中筛选")},
        {u"Alt+Left, Alt+Right", QT_TRANSLATE_NOOP("app::KeysBox", "上一页、下一页")},
        {u"Alt+Home, Alt+End", QT_TRANSLATE_NOOP("app::KeysBox", "第一页、最后一页")},
        {u"Ctrl+Return",
         QT_TRANSLATE_NOOP("app::KeysBox", "没有找到时，在另一个范围中查找同样的文字")},
        {u"F5", QT_TRANSLATE_NOOP("app::KeysBox", "刷新")},
        {u"Esc", QT_TRANSLATE_NOOP("app::KeysBox", "停止加载；在空的搜索框中移除分类范围")},
        {u"Ctrl+C", QT_TRANSLATE_NOOP("app::KeysBox", "复制标题或链接地址")},
        {u"Ctrl+Q", QT_TRANSLATE_NOOP("app::KeysBox", "退出")},
    };
    QStringList lines;
    // Going through QKeySequence writes the keys as the platform does, with symbols on macOS for
    // instance. It reads a comma as the start of another key combination and holds four at most,
    // which limits a row.
    for (const Key &key : Keys)
        lines.append(QKeySequence(QString::fromUtf16(key.keys)).toString(QKeySequence::NativeText) +
                     u"\t"_s + QCoreApplication::translate("app::KeysBox", key.what));
    return lines.join(u'\n');
}

// Shows a box that does not block the window; asked again while open, it comes to the front.
void showBox(QWidget *window, const QString &name, const QString &title, const QString &text)
{
    // The box is a direct child of its window, so each window has its own; `window` must not be
    // null.
    if (auto *open = window->findChild<QMessageBox *>(name, Qt::FindDirectChildrenOnly)) {
        open->raise();
        open->activateWindow();
        return;
    }
    // The window owns the box, and closing deletes it through WA_DeleteOnClose. Without that, a
    // closed box would stay as a hidden child, and the search above would find and raise it
    // without showing it.
    auto *box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Close, window);
    box->setObjectName(name);
    // Keeps Qt from guessing whether the text is rich text, so that line feeds and tabs stand as
    // written.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    // Takes the place of the Information icon that the constructor set.
    box->setIconPixmap(window->windowIcon().pixmap(64, 64));
    box->show();
}

} // namespace

void showKeysBox(QWidget *window)
{
    showBox(window, u"keysBox"_s, QCoreApplication::translate("app::KeysBox", "键盘快捷键"),
            keysText());
}

void showAboutBox(QWidget *window)
{
    showBox(window, u"aboutBox"_s, QCoreApplication::translate("app::AboutBox", "关于 Qelvo"),
            aboutText());
}

} // namespace app
