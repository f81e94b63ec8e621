/*
 * Shows the built-in alphabets in a modal dialog as a two-column list of language and letters, and
 * turns the closing choice into the letters to use. The list is refilled on each showing. chosen
 * reads the current row and the way the dialog closed, then leaves the decision to chosenAlphabet.
 * ChooseAlphabet runs the dialog and returns that answer.
 */
#include "utilities/ui/TAlphabetForm.h"

#include "widgets/ui/NamedButton.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tw {

TAlphabetForm::TAlphabetForm(AlphabetRequirement requirement, QWidget* parent)
    : QDialog(parent)
    , m_requirement(requirement)
{
    setObjectName(QStringLiteral("AlphabetForm"));
    setWindowTitle(QStringLiteral("Choose alphabet"));
    auto* layout = new QVBoxLayout(this);
    if (requirement == AlphabetRequirement::Required) {
        auto* why = new QLabel(QStringLiteral("The current regional file does not contain an alphabet. This is used "
                                              "for indexing surnames in Web pages. You can also customize the "
                                              "alphabet in \"Preferences | Options | Regional settings\"."),
                               this);
        why->setObjectName(QStringLiteral("RequiredLabel"));
        why->setWordWrap(true);
        layout->addWidget(why);
    }
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("AlphabetList"));
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_list, 1);

    auto* ok = namedButton(QStringLiteral("OK"), QStringLiteral("OkButton"), this, ButtonRole::Default);
    auto* cancel = namedButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    // With a required choice Cancel cannot be pressed. What a close by any other means yields is
    // decided by chosenAlphabet.
    cancel->setEnabled(requirement == AlphabetRequirement::Optional);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click accepts, just as OK does.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(480, 360);
}

void TAlphabetForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every showing starts from the list with English selected, whatever
    // the alphabet of the moment.
    m_list->clear();
    for (const Alphabet& a : builtInAlphabets())
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{a.language, a.letters}));
    m_list->resizeColumnToContents(0);
    m_list->setCurrentItem(m_list->topLevelItem(DefaultAlphabetRow));
    m_list->scrollToItem(m_list->topLevelItem(9));
}

std::optional<QString> TAlphabetForm::chosen() const
{
    // With no current item the row is -1, and chosenAlphabet receives it as is.
    const int row = m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
    return chosenAlphabet(m_requirement,
                          result() == QDialog::Accepted ? AlphabetClosing::Ok : AlphabetClosing::Cancelled, row);
}

std::optional<QString> TAlphabetForm::ChooseAlphabet(AlphabetRequirement requirement, QWidget* parent)
{
    TAlphabetForm form(requirement, parent);
    // The return value of exec is not used. chosen reads result() from the dialog instead.
    form.exec();
    return form.chosen();
}

}  // namespace tw
