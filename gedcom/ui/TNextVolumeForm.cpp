/*
 * Asks where the next file of a set is to be found. The window shows the missing name read-only
 * and an editable folder with a Browse button, and offers three ways to close. answer() turns the
 * way it closed into a NextVolume: any close other than accept is Cancel; an accept through
 * "Import what was read" is ImportWhatWasRead; a plain OK is LookIn with the trimmed folder. ask()
 * creates the window, runs it modally and returns answer() in one call.
 */
#include "gedcom/ui/TNextVolumeForm.h"

#include "widgets/ui/NamedButton.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

TNextVolumeForm::TNextVolumeForm(const QString& fileName, const QString& folder, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Next GEDCOM file required"));
    setObjectName(QStringLiteral("NextVolumeForm"));
    auto* file = new QLineEdit(fileName, this);
    file->setObjectName(QStringLiteral("FileNameEdit"));
    file->setReadOnly(true);
    auto* text = new QLabel(QStringLiteral("Unable to find this file in current drive/folder.\n"
                                           "Please insert the next disk in the drive or enter the drive/folder "
                                           "where this file can be found."),
                            this);
    text->setWordWrap(true);
    m_folder = new QLineEdit(folder, this);
    m_folder->setObjectName(QStringLiteral("FolderEdit"));
    auto* browse =
        namedButton(QStringLiteral("&Browse"), QStringLiteral("BrowseButton"), this, ButtonRole::NeverDefault);
    connect(browse, &QPushButton::clicked, this, [this] {
        // The folder picker starts at whatever folder is typed now. An empty result means the
        // picker was cancelled, so the typed folder is kept.
        const QString chosen = QFileDialog::getExistingDirectory(this, windowTitle(), m_folder->text());
        if (!chosen.isEmpty())
            m_folder->setText(chosen);
    });
    auto* ok = namedButton(QStringLiteral("OK"), QStringLiteral("OkButton"), this, ButtonRole::Default);
    auto* cancel = namedButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    auto* importRead = namedButton(QStringLiteral("Import what was read"), QStringLiteral("ImportReadButton"), this,
                                   ButtonRole::NeverDefault);
    importRead->setToolTip(QStringLiteral("The file ends here: import the records read so far"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(importRead, &QPushButton::clicked, this, [this] {
        // The flag is set before accept() so that answer() can tell this accept from the one OK
        // gives. Both ways close the window with the same result code.
        m_importWhatWasRead = true;
        accept();
    });

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(importRead);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(file);
    layout->addWidget(text);
    layout->addLayout(folderRow);
    layout->addLayout(buttons);
    resize(440, 180);
}

QString TNextVolumeForm::folder() const
{
    return m_folder->text().trimmed();
}

NextVolume TNextVolumeForm::answer() const
{
    // Checked first, so Cancel, Escape or closing the window all give Cancel, whatever the flag
    // holds.
    if (result() != QDialog::Accepted)
        return {NextVolume::Choice::Cancel, {}};
    if (m_importWhatWasRead)
        return {NextVolume::Choice::ImportWhatWasRead, {}};
    // The folder goes back trimmed and unchecked, so "  D:/next  " gives "D:/next", and an empty
    // field gives an empty folder.
    return {NextVolume::Choice::LookIn, folder()};
}

NextVolume TNextVolumeForm::ask(const QString& fileName, const QString& folder, QWidget* parent)
{
    // exec() blocks until the window closes, and answer() is read before the form is destroyed at
    // the end of the function.
    TNextVolumeForm form(fileName, folder, parent);
    form.exec();
    return form.answer();
}

}  // namespace tw
