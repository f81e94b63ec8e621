/*
 * Shows the end of an import: the submitter's lines in a read-only box, the general counts and the
 * per-record counts as two labels side by side, and OK and Errors buttons. The log file's path is
 * kept only so that Errors can open it with the desktop's own handler for local files. Both
 * buttons close the window as accepted.
 */
#include "gedcom/ui/TGedcomStatsForm.h"

#include "widgets/ui/NamedButton.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tw {

TGedcomStatsForm::TGedcomStatsForm(const GedcomImportStatistics& statistics, const QString& logFile, QWidget* parent)
    : QDialog(parent)
    , m_logFile(logFile)
{
    setWindowTitle(QStringLiteral("GEDCOM import complete"));
    setObjectName(QStringLiteral("GedcomStatsForm"));

    auto* submitterLabel = new QLabel(QStringLiteral("Submitter"), this);
    auto* submitter = new QPlainTextEdit(this);
    submitter->setObjectName(QStringLiteral("SubmitterMemo"));
    submitter->setReadOnly(true);
    // One line per entry of the statistics' submitter list.
    submitter->setPlainText(statistics.submitter.join(u'\n'));
    submitterLabel->setBuddy(submitter);

    auto* counts = new QLabel(statistics.counts().join(u'\n'), this);
    counts->setObjectName(QStringLiteral("CountsLabel"));
    auto* records = new QLabel(statistics.recordCounts().join(u'\n'), this);
    records->setObjectName(QStringLiteral("RecordsLabel"));

    auto* ok = namedButton(QStringLiteral("OK"), QStringLiteral("OkButton"), this, ButtonRole::Default);
    auto* errors =
        namedButton(QStringLiteral("&Errors"), QStringLiteral("ErrorsButton"), this, ButtonRole::NeverDefault);
    errors->setToolTip(QStringLiteral("View the error file"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The desktop's own text editor shows the log.
    connect(errors, &QPushButton::clicked, this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_logFile));
        // The window closes as accepted after the open request, whatever openUrl returns.
        accept();
    });

    auto* blocks = new QHBoxLayout;
    // Equal stretch gives both count columns half the width, and top alignment keeps a shorter
    // list from being centred.
    blocks->addWidget(counts, 1, Qt::AlignTop);
    blocks->addWidget(records, 1, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(errors);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(submitterLabel);
    layout->addWidget(submitter, 1);
    layout->addLayout(blocks);
    layout->addLayout(buttons);
    resize(420, 360);
}

}  // namespace tw
