/*
 * A confirmation dialog for deleting one or more families, with two checkboxes for also deleting
 * the parents and the children. Callers run prepare() before each exec() to set the text and clear
 * both boxes, then read withParents() and withChildren() after it is accepted. Help is passed on
 * as a signal carrying this dialog's topic.
 */
#include "records/ui/TDelFamForm.h"

#include "widgets/ui/NamedButton.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

namespace {
// The topic sent by helpRequested from this dialog.
constexpr int kHelpTopic = 9;
}

TDelFamForm::TDelFamForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DelFamForm"));
    setWindowTitle(QStringLiteral("Delete family"));
    m_label = new QLabel(this);
    m_parents = new QCheckBox(QStringLiteral("Delete &parents as well"), this);
    m_parents->setObjectName(QStringLiteral("ParentsCheck"));
    m_children = new QCheckBox(QStringLiteral("Delete &children as well"), this);
    m_children->setObjectName(QStringLiteral("ChildrenCheck"));
    // OK is the default button, so Enter accepts.
    auto* ok = namedButton(QStringLiteral("OK"), QStringLiteral("OKButton"), this, ButtonRole::Default);
    auto* cancel = namedButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    auto* help = namedButton(QStringLiteral("&Help"), QStringLiteral("HelpButton"), this, ButtonRole::NeverDefault);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_parents);
    layout->addWidget(m_children);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
}

void TDelFamForm::prepare(const QString& label)
{
    m_label->setText(label);
    // Both boxes are cleared so an earlier choice never carries over to the next deletion.
    m_parents->setChecked(false);
    m_children->setChecked(false);
}

bool TDelFamForm::withParents() const
{
    return m_parents->isChecked();
}

bool TDelFamForm::withChildren() const
{
    return m_children->isChecked();
}

// For example, 1 gives "You are about to delete 1 selected family" and 3 gives "You are about to
// delete 3 selected families".
QString TDelFamForm::selectionLabel(int count)
{
    return QStringLiteral("You are about to delete %1 selected %2")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("family") : QStringLiteral("families"));
}

}  // namespace tw
