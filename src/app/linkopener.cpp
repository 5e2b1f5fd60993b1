/*
 * Takes a link as written, resolves it, and then refuses it, hands it to the desktop's program or
 * asks the user first, telling each step through the reported signal. Handing over and asking both
 * finish later, in callbacks. The counter m_handOvers ties them together: it rises with each
 * open() and each answered question, so a slow result from an earlier link cannot overwrite the
 * report on a newer one.
 */
#include "app/linkopener.h"

#include "catalogue/linkaddress.h"
#include "catalogue/linktarget.h"
#include "widgets/schemeprograms.h"
#include "widgets/shell.h"

#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace app {

using session::LinkOutcome;
using session::LinkReport;

namespace {

LinkReport told(LinkOutcome outcome, const QString &address, const QString &program = {},
                int exitStatus = 0, const QString &reason = {})
{
    return LinkReport{outcome, address, program, exitStatus, reason};
}

} // namespace

LinkOpener::LinkOpener(QWidget *window, widgets::SchemePrograms *programs,
                       std::chrono::milliseconds patience)
    : QObject(window)
    , m_window(window)
    , m_programs(programs)
    , m_patience(patience)
{
}

void LinkOpener::open(const QString &written,
                      const std::optional<catalogue::CatalogueRecord> &record)
{
    // Raised before the link is even resolved, so a link that ends up refused also silences late
    // results of earlier ones.
    ++m_handOvers;
    const catalogue::LinkTarget target = catalogue::resolveLink(written);
    if (target.problem != catalogue::LinkProblem::None) {
        // The text is reported as written, since resolving it failed.
        Q_EMIT reported(told(LinkOutcome::Undecodable, written, {}, 0,
                             catalogue::linkProblemText(target.problem)));
        return;
    }
    switch (catalogue::linkHandling(QStringView(target.address))) {
    case catalogue::LinkHandling::Refuse:
        Q_EMIT reported(told(LinkOutcome::Refused, target.address));
        return;
    case catalogue::LinkHandling::Open:
        handOver(target.address, record);
        return;
    case catalogue::LinkHandling::AskFirst:
        ask(target.address, record);
        return;
    }
}

QString LinkOpener::programFor(const QString &address) const
{
    const widgets::SchemeProgram program =
        m_programs->program(catalogue::linkScheme(QStringView(address)).toString());
    // In any state but Known the name is empty, so a report can lack a program name.
    return program.state == widgets::SchemeProgram::State::Known ? program.name : QString();
}

void LinkOpener::handOver(const QString &address,
                          const std::optional<catalogue::CatalogueRecord> &record)
{
    const quint64 handOver = m_handOvers;
    const QString program = programFor(address);
    // Reported before the job exists, so Opening comes ahead of any outcome.
    Q_EMIT reported(told(LinkOutcome::Opening, address, program));
    auto *job = new widgets::HandOver(address, m_patience, this);
    connect(job, &widgets::HandOver::finished, this,
            [this, handOver, address, program, record](const widgets::HandOverResult &result) {
                using Kind = widgets::HandOverResult::Kind;
                const bool taken = result.kind == Kind::Opened || result.kind == Kind::StillRunning;
                // Comes before the counter check: a link that was taken counts for its record even
                // when its report is out of date. Say link A is handed over as number 1 and link B
                // raises the counter to 2; A's success still emits taken, but 1 is not 2, so
                // nothing more is reported for A. The signal needs this-> because the local bool
                // hides its name.
                if (taken && record)
                    Q_EMIT this->taken(*record, address);
                if (handOver != m_handOvers)
                    return;
                switch (result.kind) {
                case Kind::Opened:
                case Kind::StillRunning:
                    Q_EMIT reported(told(LinkOutcome::Opened, address, program));
                    break;
                case Kind::Failed:
                    Q_EMIT reported(told(LinkOutcome::Failed, address, program, result.exitStatus));
                    break;
                case Kind::NoOpener:
                    Q_EMIT reported(told(LinkOutcome::NoProgram, address, program));
                    break;
                }
            });
}

void LinkOpener::ask(const QString &address,
                     const std::optional<catalogue::CatalogueRecord> &record)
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
    // Enter pressed without reading leaves the link unopened.
    question->setDefaultButton(QMessageBox::No);
    question->setAttribute(Qt::WA_DeleteOnClose);
    // ask() has returned by the time the answer comes, so address and record are captured as
    // copies.
    connect(question, &QMessageBox::finished, this, [this, question, address, record] {
        // The answer is the newest event, so it takes a new number before handOver() copies the
        // counter. Any button but Yes counts as declining.
        ++m_handOvers;
        if (question->clickedButton() == question->button(QMessageBox::Yes))
            handOver(address, record);
        else
            Q_EMIT reported(told(LinkOutcome::Declined, address));
    });
    question->open();
}

} // namespace app
