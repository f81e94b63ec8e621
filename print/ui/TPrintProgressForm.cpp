/*
 * Reports a print job's progress as a PrintMonitor. The job calls started, then detail and aborted
 * as it goes, then finished. started shows the window and a 400 ms animation of the target's
 * symbol with growing bars. Each aborted call runs pending events, so a click on Abort or a press
 * of Esc gets through to reject, which sets the flag that the next check returns.
 */
#include "print/ui/TPrintProgressForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

namespace {

// The target's picture; the animation moves a page out of it.
QString targetSymbol(PrintTarget target)
{
    // Returning empty leaves the animation as bars alone.
    switch (target) {
    case PrintTarget::Printer:
        return QStringLiteral("\u2399");  // print screen symbol
    case PrintTarget::Preview:
        return QStringLiteral("\U0001F50D");
    case PrintTarget::TextFile:
        return QStringLiteral("\U0001F5B9");
    case PrintTarget::Pdf:
        return QStringLiteral("\U0001F5CE");
    }
    return {};
}

}  // namespace

TPrintProgressForm::TPrintProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("PrintProgressForm"));
    setWindowTitle(QStringLiteral("Press Esc or Abort to cancel"));
    setWindowModality(Qt::ApplicationModal);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("ProgressPicture"));
    m_picture->setMinimumWidth(90);
    QFont big = m_picture->font();
    big.setPointSize(big.pointSize() * 2);
    m_picture->setFont(big);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("ProgressMessage"));
    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("ProgressDetail"));
    m_abort = new QPushButton(QStringLiteral("Abort"), this);
    m_abort->setObjectName(QStringLiteral("AbortButton"));
    auto* texts = new QVBoxLayout;
    texts->addWidget(m_message);
    texts->addWidget(m_detail);
    texts->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(m_picture);
    top->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_abort, 0, Qt::AlignHCenter);
    connect(m_abort, &QPushButton::clicked, this, &TPrintProgressForm::reject);
    m_animation.setInterval(400);
    connect(&m_animation, &QTimer::timeout, this, &TPrintProgressForm::step);
    resize(380, 140);
}

void TPrintProgressForm::started(const QString& message, PrintTarget target)
{
    // The abort flag is reset for each job, because the same form can serve several jobs.
    m_aborted = false;
    m_message->setText(message);
    m_detail->clear();
    m_frames = targetSymbol(target);
    m_step = 0;
    // The first frame is drawn at once instead of after the first 400 ms tick.
    step();
    m_animation.start();
    show();
    // Lets the window paint before the job goes on without returning to the event loop.
    QCoreApplication::processEvents();
}

void TPrintProgressForm::detail(const QString& text)
{
    m_detail->setText(text);
}

void TPrintProgressForm::step()
{
    // Six steps: the page moves out over four, then the picture holds for two.
    m_step = m_step % 6 + 1;
    const int shown = std::min(m_step, 4);
    m_picture->setText(m_frames + QString(shown, u'\u2590'));
}

bool TPrintProgressForm::aborted()
{
    QCoreApplication::processEvents();
    return m_aborted;
}

void TPrintProgressForm::finished()
{
    m_animation.stop();
    hide();
}

void TPrintProgressForm::reject()
{
    // Only hides the window and does not call QDialog::reject. The job learns of the abort at its
    // next aborted() call.
    m_aborted = true;
    m_animation.stop();
    hide();
}

void TPrintProgressForm::closeEvent(QCloseEvent* event)
{
    // Only Abort ends a running job.
    if (m_animation.isActive())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

}  // namespace tw
