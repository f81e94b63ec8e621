/*
 * Asks for a temple, chosen from the given list, and a family file name, with OK, Cancel and Help.
 * templeEntry returns the list entry exactly as shown, and familyFile returns the typed name with
 * the surrounding whitespace removed. Help runs the callback given to setHelp only once one is
 * set.
 */
#include "gedcom/ui/TLdsInfoForm.h"

#include "widgets/ui/NamedButton.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

TLdsInfoForm::TLdsInfoForm(const QStringList& temples, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Additional LDS information"));
    setObjectName(QStringLiteral("LdsInfoForm"));
    auto* text = new QLabel(QStringLiteral("GEDCOM submissions to the LDS TempleReady system for temple work may "
                                           "need the following information."),
                            this);
    text->setObjectName(QStringLiteral("InfoLabel"));
    text->setWordWrap(true);
    m_temple = new QComboBox(this);
    m_temple->setObjectName(QStringLiteral("TempleCombo"));
    m_temple->addItems(temples);
    // The list's first entry starts selected. With an empty list nothing is selected, and
    // templeEntry then returns an empty string.
    m_temple->setCurrentIndex(0);
    m_familyFile = new QLineEdit(this);
    m_familyFile->setObjectName(QStringLiteral("FamilyFileEdit"));
    auto* templeLabel = new QLabel(QStringLiteral("&Temple code"), this);
    // The buddies make the &T and &F mnemonics move the focus to the list and to the field.
    templeLabel->setBuddy(m_temple);
    auto* familyFileLabel = new QLabel(QStringLiteral("&Family file name"), this);
    familyFileLabel->setBuddy(m_familyFile);

    auto* fields = new QFormLayout;
    fields->addRow(templeLabel, m_temple);
    fields->addRow(familyFileLabel, m_familyFile);
    auto* buttons = acceptCancelHelpRow(this, [this] {
        if (m_help)
            m_help();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(420, 170);
}

QString TLdsInfoForm::templeEntry() const
{
    return m_temple->currentText();
}

QString TLdsInfoForm::familyFile() const
{
    // Spaces typed around the name are dropped, so "  FAM1 " gives "FAM1", and a name of only
    // spaces gives an empty string.
    return m_familyFile->text().trimmed();
}

}  // namespace tw
