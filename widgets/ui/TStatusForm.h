#pragma once

#include "base/Progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tw {

// The status window: shows a long operation's text and progress, keeps the
// rest of the program disabled while shown, and offers Abort when the
// operation can stop. The bar follows the stored position every 200 ms, so
// reporting per record costs no repaint.
class TStatusForm : public QDialog, public Progress {
    Q_OBJECT
public:
    explicit TStatusForm(QWidget* parent = nullptr);

    void start(const QString& text, qint64 maximum, Abort abort) override;
    bool aborted(qint64 position) override;
    void finish() override;

    // What the 200 ms timer does: the stored position into the bar, one
    // step of the hourglass.
    void syncProgress();
    qint64 position() const { return m_position; }

private:
    QLabel* m_text;
    QLabel* m_hourglass;
    QProgressBar* m_bar;
    QPushButton* m_abort;
    QTimer* m_timer;
    qint64 m_position = 0;
    qint64 m_maximum = 0;
    int m_frame = 0;
    bool m_aborted = false;
};

}  // namespace tw
