/*
 * Runs a modal dialog in which the user names a database under a root folder, either by typing the
 * name or by picking it from a list filled from that root. prepare resets the fields from a
 * Request, and choose runs the dialog and turns an accepted result into a path through
 * chosenDatabasePath. updateOk asks chooserAccepts whether the mode, root, name and current
 * database allow OK. The root is shown with native separators and is converted back and trimmed
 * each time it is read. Every way of closing with acceptance passes through accept, which checks
 * OK again first.
 */
#include "database/ui/TDatabaseForm.h"

#include "database/ui/TSelectFolderForm.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

TDatabaseForm::TDatabaseForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DatabaseForm"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("MessageLabel"));
    m_message->setWordWrap(true);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("DatabaseNameEdit"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("DatabaseList"));
    // Sorted so the offered names appear in alphabetical order, whatever order databaseFolderNames
    // returns them in.
    m_list->setSortingEnabled(true);
    m_root = new QLineEdit(this);
    m_root->setObjectName(QStringLiteral("RootFolderEdit"));
    auto* browse = new QPushButton(QStringLiteral("&Browse"), this);
    browse->setObjectName(QStringLiteral("BrowseButton"));
    // Not auto-default, so Enter pressed while one of these buttons has focus still goes to OK,
    // the one default button.
    browse->setAutoDefault(false);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setAutoDefault(false);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("HelpButton"));
    help->setAutoDefault(false);

    auto* nameLabel = new QLabel(QStringLiteral("&Database name"), this);
    nameLabel->setBuddy(m_name);
    auto* rootLabel = new QLabel(QStringLiteral("Database &root folder"), this);
    rootLabel->setBuddy(m_root);
    auto* rootRow = new QHBoxLayout;
    rootRow->addWidget(m_root, 1);
    rootRow->addWidget(browse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(nameLabel);
    layout->addWidget(m_name);
    layout->addWidget(m_list, 1);
    layout->addWidget(rootLabel);
    layout->addLayout(rootRow);
    layout->addLayout(buttons);
    resize(420, 420);

    connect(m_name, &QLineEdit::textChanged, this, &TDatabaseForm::updateOk);
    // The list is refilled before updateOk runs, so both follow the new root.
    connect(m_root, &QLineEdit::textChanged, this, [this] {
        fillList();
        updateOk();
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { m_name->setText(item->text()); });
    // accept still checks OK, so a double-click on a name that chooserAccepts refuses only fills
    // in the name.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_name->setText(item->text());
        accept();
    });
    connect(browse, &QPushButton::clicked, this, [this] {
        TSelectFolderForm picker(this);
        // The picker is given an empty root, so its tree starts at the top of the file system, and
        // it opens at the current root text.
        if (auto folder = picker.chooseFolder(QStringLiteral("Database root folder"), QString(), m_root->text()))
            m_root->setText(QDir::toNativeSeparators(*folder));
    });
    connect(m_ok, &QPushButton::clicked, this, &TDatabaseForm::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDatabaseForm::prepare(const Request& request)
{
    m_request = request;
    setWindowTitle(request.caption);
    m_message->setText(request.message);
    QString root = QFileInfo(request.currentDatabase).absolutePath();
    // An empty current database gives an empty root, whatever QFileInfo makes of an empty path.
    if (request.currentDatabase.isEmpty())
        root.clear();
    m_root->setText(QDir::toNativeSeparators(root));
    // setText emits textChanged only when the text differs, so a reused form with the same root
    // would not refill or recheck by itself; both are done explicitly below.
    m_name->clear();
    fillList();
    updateOk();
    m_name->setFocus();
}

std::optional<QString> TDatabaseForm::choose(const Request& request)
{
    prepare(request);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return chosenPath();
}

QString TDatabaseForm::chosenPath() const
{
    // Only the root is trimmed; the name is passed as typed.
    return chosenDatabasePath(QDir::fromNativeSeparators(m_root->text().trimmed()), m_name->text());
}

bool TDatabaseForm::isOkEnabled() const
{
    return m_ok->isEnabled();
}

void TDatabaseForm::updateOk()
{
    m_ok->setEnabled(chooserAccepts(m_request.mode, QDir::fromNativeSeparators(m_root->text().trimmed()),
                                    m_name->text(), m_request.currentDatabase));
}

void TDatabaseForm::fillList()
{
    m_list->clear();
    m_list->addItems(databaseFolderNames(QDir::fromNativeSeparators(m_root->text().trimmed())));
}

void TDatabaseForm::accept()
{
    updateOk();
    if (m_ok->isEnabled())
        QDialog::accept();
}

}  // namespace tw
