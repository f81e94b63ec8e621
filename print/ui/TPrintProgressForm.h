#pragma once

#include "print/PrintJob.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace tw {

// "Press Esc or Abort to cancel": what a print job does, a moving picture
// of its target, and Abort. While it is shown the program's other windows
// take no input; every abort check lets pending events through.
class TPrintProgressForm : public QDialog, public PrintMonitor {
    Q_OBJECT
public:
    explicit TPrintProgressForm(QWidget* parent = nullptr);

    void started(const QString& message, PrintTarget target) override;
    void detail(const QString& text) override;
    bool aborted() override;
    void finished() override;

    QLabel* messageLabel() const { return m_message; }
    QLabel* detailLabel() const { return m_detail; }
    QPushButton* abortButton() const { return m_abort; }

protected:
    void reject() override;  // Esc
    void closeEvent(QCloseEvent* event) override;

private:
    void step();

    QLabel* m_picture;
    QLabel* m_message;
    QLabel* m_detail;
    QPushButton* m_abort;
    QTimer m_animation;
    QString m_frames;
    int m_step = 0;
    bool m_aborted = false;
};

}  // namespace tw
