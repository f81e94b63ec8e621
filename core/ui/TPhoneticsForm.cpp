/*
 * Builds a dialog that turns a typed surname into its Metaphone and Soundex keys through
 * MetaphoneKey and SoundexKey, shown in two read-only fields. Calculate is the default button, so
 * Enter in the surname field runs calculate(). Close accepts the dialog, and Help only emits
 * helpRequested for the owner to handle.
 */
#include "core/ui/TPhoneticsForm.h"

#include "core/Phonetics.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

TPhoneticsForm::TPhoneticsForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PhoneticsForm"));
    setWindowTitle(QStringLiteral("Phonetics calculator"));

    m_surname = new QLineEdit(this);
    m_surname->setObjectName(QStringLiteral("SurnameEdit"));
    m_metaphone = new QLineEdit(this);
    m_metaphone->setObjectName(QStringLiteral("MetaphoneEdit"));
    m_metaphone->setReadOnly(true);
    m_soundex = new QLineEdit(this);
    m_soundex->setObjectName(QStringLiteral("SoundexEdit"));
    m_soundex->setReadOnly(true);

    auto* calculateButton = new QPushButton(QStringLiteral("Calculate"), this);
    calculateButton->setObjectName(QStringLiteral("CalculateButton"));
    calculateButton->setToolTip(QStringLiteral("Calculate"));
    // Close and Help are kept from becoming the default when they take focus, so Enter always
    // means Calculate.
    calculateButton->setDefault(true);
    auto* closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));
    closeButton->setAutoDefault(false);
    auto* helpButton = new QPushButton(QStringLiteral("&Help"), this);
    helpButton->setObjectName(QStringLiteral("HelpButton"));
    helpButton->setAutoDefault(false);

    auto* surnameLabel = new QLabel(QStringLiteral("&Surname"), this);
    // The buddy lets the label's Alt+S shortcut move focus into the surname field.
    surnameLabel->setBuddy(m_surname);
    auto* surnameRow = new QHBoxLayout;
    surnameRow->addWidget(m_surname, 1);
    surnameRow->addWidget(calculateButton);

    auto* form = new QFormLayout;
    form->addRow(surnameLabel, surnameRow);
    form->addRow(QStringLiteral("Metaphone"), m_metaphone);
    form->addRow(QStringLiteral("Soundex"), m_soundex);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    buttons->addWidget(helpButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(calculateButton, &QPushButton::clicked, this, &TPhoneticsForm::calculate);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(helpButton, &QPushButton::clicked, this, &TPhoneticsForm::helpRequested);
}

void TPhoneticsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each time the dialog is shown, the previous surname is selected, so typing replaces it.
    m_surname->setFocus();
    m_surname->selectAll();
}

void TPhoneticsForm::calculate()
{
    // Surrounding blanks are trimmed before both keys are computed. The keys change only when
    // Calculate is pressed, not while typing.
    const QString surname = m_surname->text().trimmed();
    m_metaphone->setText(MetaphoneKey(surname));
    m_soundex->setText(SoundexKey(surname));
}

}  // namespace tw
