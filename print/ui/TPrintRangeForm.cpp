/*
 * Asks which pages of a preview to print and hands them back as firstPage and lastPage. Those
 * fields are set only when accept succeeds and stay 0 otherwise, so callers read them only after
 * exec returns Accepted. A refused range goes through m_sink, a warning box unless setMessageSink
 * replaced it, and the dialog stays open with the faulty box selected.
 */
#include "print/ui/TPrintRangeForm.h"

#include "print/PreviewRules.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tw {

TPrintRangeForm::TPrintRangeForm(int pageCount, int currentPage, const QString& printerDescription, QWidget* parent)
    : QDialog(parent)
    , m_count(pageCount)
    , m_currentPage(currentPage)
    , m_printer(new QLabel(printerDescription, this))
    , m_all(new QRadioButton(QStringLiteral("&All pages"), this))
    , m_range(new QRadioButton(QStringLiteral("&Pages"), this))
    , m_current(new QRadioButton(QStringLiteral("&Current page"), this))
    , m_from(new QLineEdit(QStringLiteral("1"), this))
    , m_to(new QLineEdit(QString::number(pageCount), this))
{
    setWindowTitle(QStringLiteral("Print"));
    m_sink = [this](const QString& text) {
        QMessageBox::warning(this, windowTitle(), text);
    };

    auto* group = new QButtonGroup(this);
    group->addButton(m_all);
    group->addButton(m_range);
    group->addButton(m_current);
    m_all->setChecked(true);

    auto* grid = new QGridLayout;
    grid->addWidget(m_all, 0, 0, 1, 4);
    grid->addWidget(m_range, 1, 0);
    auto* fromLabel = new QLabel(QStringLiteral("&From:"), this);
    fromLabel->setBuddy(m_from);
    auto* toLabel = new QLabel(QStringLiteral("&To:"), this);
    toLabel->setBuddy(m_to);
    grid->addWidget(fromLabel, 1, 1);
    grid->addWidget(m_from, 1, 2);
    grid->addWidget(toLabel, 1, 3);
    grid->addWidget(m_to, 1, 4);
    grid->addWidget(m_current, 2, 0, 1, 4);
    // Typing a range chooses it.
    for (QLineEdit* edit : {m_from, m_to})
        connect(edit, &QLineEdit::textEdited, m_range, [this] { m_range->setChecked(true); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TPrintRangeForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TPrintRangeForm::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_printer);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

void TPrintRangeForm::accept()
{
    if (m_all->isChecked()) {
        m_first = 1;
        m_last = m_count;
    } else if (m_current->isChecked()) {
        // Current page gives a one-page range.
        m_first = m_last = m_currentPage;
    } else {
        // printRangeError checks the raw text against the count; an empty result means the range
        // is good.
        const QString error = printRangeError(m_from->text(), m_to->text(), m_count);
        if (!error.isEmpty()) {
            m_sink(error);
            // A message that starts with the quoted word To points at the To box; every other
            // message points at From.
            QLineEdit* faulty = error.startsWith(QStringLiteral("\"To\"")) ? m_to : m_from;
            faulty->setFocus();
            faulty->selectAll();
            return;
        }
        // The boxes are parsed only after the check has accepted them.
        m_first = m_from->text().trimmed().toInt();
        m_last = m_to->text().trimmed().toInt();
    }
    QDialog::accept();
}

}  // namespace tw
