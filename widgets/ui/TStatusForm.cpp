/*
 * The status dialog of a long operation: start resets the count, shows or hides Abort, shows the
 * window and starts a 200 ms timer; aborted stores the position and runs pending events so Abort
 * clicks and timer ticks get through; finish stops the timer and hides. Only syncProgress, on each
 * tick, moves the bar and hourglass. Abort sets the flag and finishes at once, so the next aborted
 * call returns true.
 */
#include "widgets/ui/TStatusForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tw {

namespace {

// An hourglass turned by a quarter per frame.
QPixmap hourglass(int frame)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(12, 12);
    // 45 degrees per frame, so the 8 frames cycled by syncProgress make one full turn.
    p.rotate(45.0 * frame);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(230, 200, 120));
    p.drawPolygon(QPolygonF({QPointF(-7, -9), QPointF(7, -9), QPointF(-7, 9), QPointF(7, 9)}));
    return pixmap;
}

// Progress bars count in int; long counts are scaled down to fit.
int barValue(qint64 value, qint64 maximum)
{
    // Counts that fit in int are shown as they are, clamped to 0..maximum.
    if (maximum <= std::numeric_limits<int>::max())
        return int(std::clamp<qint64>(value, 0, maximum));
    // Larger counts map onto 0..1000000, e.g. 2,500,000,000 of 5,000,000,000 gives 500000.
    return int(std::clamp<qint64>(value, 0, maximum) * 1000000 / maximum);
}

}  // namespace

TStatusForm::TStatusForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("StatusForm"));
    setWindowModality(Qt::ApplicationModal);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("StatusLabel"));
    m_text->setMinimumWidth(320);
    m_hourglass = new QLabel(this);
    m_hourglass->setFixedSize(24, 24);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("StatusProgress"));
    m_abort = new QPushButton(QStringLiteral("Abort"), this);
    m_abort->setObjectName(QStringLiteral("AbortButton"));

    auto* top = new QHBoxLayout;
    top->addWidget(m_hourglass);
    top->addWidget(m_text, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_bar, 1);
    bottom->addWidget(m_abort);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);

    m_timer = new QTimer(this);
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, &TStatusForm::syncProgress);
    connect(m_abort, &QPushButton::clicked, this, [this] {
        m_aborted = true;
        finish();
    });
}

void TStatusForm::start(const QString& text, qint64 maximum, Abort abort)
{
    const bool abortable = abort == Abort::Offered;
    m_text->setText(text);
    // A negative maximum is treated as 0.
    m_maximum = std::max<qint64>(maximum, 0);
    m_position = 0;
    m_aborted = false;
    // The bar's top is the maximum itself or 1000000, matching barValue's scaling.
    m_bar->setRange(0, barValue(m_maximum, m_maximum));
    m_bar->setValue(0);
    setWindowTitle(abortable ? QStringLiteral("Click on Abort to cancel") : QStringLiteral("Progress..."));
    m_abort->setVisible(abortable);
    m_abort->setEnabled(abortable);
    m_hourglass->setPixmap(hourglass(0));
    show();
    raise();
    m_timer->start();
    // Lets the window paint before the caller's work starts.
    QCoreApplication::processEvents();
}

bool TStatusForm::aborted(qint64 position)
{
    m_position = position;
    // Without this the Abort click and timer ticks would wait until the operation ends.
    QCoreApplication::processEvents();
    return m_aborted;
}

void TStatusForm::finish()
{
    m_timer->stop();
    hide();
}

void TStatusForm::syncProgress()
{
    m_bar->setValue(barValue(m_position, m_maximum));
    m_frame = (m_frame + 1) % 8;
    m_hourglass->setPixmap(hourglass(m_frame));
}

}  // namespace tw
