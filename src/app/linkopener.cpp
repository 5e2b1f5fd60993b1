#include "app/linkopener.h"

#include "catalogue/linkaddress.h"
#include "widgets/shell.h"

#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace app {

LinkOpener::LinkOpener(QWidget *window)
    : QObject(window)
    , m_window(window)
{
}

std::optional<session::LinkOutcome> LinkOpener::open(const QString &address)
{
    std::optional<session::LinkOutcome> outcome;
    switch (catalogue::linkHandling(QStringView(address))) {
    case catalogue::LinkHandling::Refuse:
        outcome = session::LinkOutcome::Refused;
        break;
    case catalogue::LinkHandling::Open:
        outcome = handOver(address);
        break;
    case catalogue::LinkHandling::AskFirst:
        ask(address);
        return std::nullopt;
    }
    Q_EMIT finished(*outcome);
    return outcome;
}

session::LinkOutcome LinkOpener::handOver(const QString &address)
{
    return widgets::openWithDesktop(address) ? session::LinkOutcome::Opened
                                             : session::LinkOutcome::NoProgram;
}

void LinkOpener::ask(const QString &address)
{
    const QString scheme = catalogue::linkScheme(QStringView(address)).toString();
    auto *question = new QMessageBox(
        QMessageBox::Question, tr("打开链接"),
        //: %1 is the link's scheme (such as thunder or magnet), %2 the whole address.
        tr("此链接将交给系统中处理 %1: 地址的程序打开，是否继续？\n\n%2").arg(scheme, address),
        QMessageBox::Yes | QMessageBox::No, m_window);
    question->setObjectName(u"askBeforeOpening"_s);
    // The address comes from the service or a page: shown as the text it is.
    question->setTextFormat(Qt::PlainText);
    question->setDefaultButton(QMessageBox::No);
    question->setAttribute(Qt::WA_DeleteOnClose);
    connect(question, &QMessageBox::finished, this, [this, question, address] {
        const bool yes = question->clickedButton() == question->button(QMessageBox::Yes);
        Q_EMIT finished(yes ? handOver(address) : session::LinkOutcome::Declined);
    });
    question->open();
}

} // namespace app
