/*
 * Shows folders as a QFileSystemModel tree and keeps the chosen path in a read-only line below it,
 * which selectedFolder reads back. prepare roots the tree, creating the root folder when one is
 * given, and selects a starting folder. chooseFolder runs the dialog and returns the line's path
 * on OK. The line follows the tree's current item, and createNewFolder makes a folder under the
 * selected one and opens its name for editing, which the writable model allows.
 */
#include "database/ui/TSelectFolderForm.h"

#include "database/DatabaseChooser.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace tw {

TSelectFolderForm::TSelectFolderForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectFolderForm"));
    m_model = new QFileSystemModel(this);
    // Folders only, with drive roots included where the platform has them.
    m_model->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setReadOnly(false);  // new folders are named in place

    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("FolderTree"));
    m_tree->setModel(m_model);
    // Size, type and date columns are hidden, leaving only the name.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->header()->hide();
    // Only the edit key starts renaming, so clicks never do; createNewFolder starts editing
    // itself.
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed);

    m_folderLine = new QLineEdit(this);
    m_folderLine->setObjectName(QStringLiteral("FolderEdit"));
    // Read-only: the line changes only through the tree.
    m_folderLine->setReadOnly(true);

    auto* newFolder = new QPushButton(QStringLiteral("New folder"), this);
    newFolder->setObjectName(QStringLiteral("NewFolderButton"));
    newFolder->setToolTip(QStringLiteral("New folder"));
    newFolder->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(newFolder);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_folderLine);
    layout->addLayout(bottom);
    // 340 x 170 at 96 dots per inch, scaled to the screen.
    const double scale = logicalDpiX() / 96.0;
    // For example, at 144 dots per inch the scale is 1.5, giving a minimum of 510 x 255 and a
    // starting size of 630 x 540.
    setMinimumSize(int(340 * scale), int(170 * scale));
    resize(int(420 * scale), int(360 * scale));

    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        m_folderLine->setText(QDir::toNativeSeparators(m_model->filePath(current)));
    });
    connect(newFolder, &QPushButton::clicked, this, [this] { createNewFolder(); });
    connect(m_tree, &QTreeView::doubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // OK first ends a name being edited.
        const QLineEdit* editor = m_tree->viewport()->findChild<QLineEdit*>();
        // Moving focus to the tree ends the editor, and the dialog stays open, so a second OK is
        // needed to accept.
        if (editor && editor->isVisible()) {
            m_tree->setFocus();
            return;
        }
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TSelectFolderForm::prepare(const QString& caption, const QString& root, const QString& initial)
{
    setWindowTitle(caption);
    QString top = root;
    // mkpath also makes any missing parent folders.
    if (!top.isEmpty())
        QDir().mkpath(top);
    m_model->setRootPath(top.isEmpty() ? QDir::rootPath() : top);
    // The view shows only what lies beneath the root, or the whole file system when no root is
    // given.
    m_tree->setRootIndex(m_model->index(top.isEmpty() ? QDir::rootPath() : top));
    // With neither an existing initial folder nor a root, nothing is selected and the line stays
    // empty, so OK returns nothing.
    if (!initial.isEmpty() && QFileInfo(initial).isDir())
        selectFolder(initial);
    else if (!top.isEmpty())
        selectFolder(top);
}

std::optional<QString> TSelectFolderForm::chooseFolder(const QString& caption, const QString& root,
                                                       const QString& initial)
{
    prepare(caption, root, initial);
    // OK with no folder chosen is treated like Cancel.
    if (exec() != QDialog::Accepted || selectedFolder().isEmpty())
        return std::nullopt;
    return selectedFolder();
}

QString TSelectFolderForm::selectedFolder() const
{
    return QDir::fromNativeSeparators(m_folderLine->text());
}

void TSelectFolderForm::selectFolder(const QString& folder)
{
    const QModelIndex index = m_model->index(folder);
    // A path the model cannot resolve leaves the selection and the line as they were.
    if (!index.isValid())
        return;
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
    // Set here as well, because setCurrentIndex emits currentChanged only when the index actually
    // changes.
    m_folderLine->setText(QDir::toNativeSeparators(m_model->filePath(index)));
}

std::optional<QString> TSelectFolderForm::createNewFolder()
{
    const QString parent = selectedFolder();
    if (parent.isEmpty())
        return std::nullopt;
    // newFolderName picks the name from the contents of parent.
    const QString name = newFolderName(parent);
    // Made through the model so the tree shows the folder at once; an invalid index means it could
    // not be made.
    const QModelIndex index = m_model->mkdir(m_model->index(parent), name);
    if (!index.isValid())
        return std::nullopt;
    const QString path = m_model->filePath(index);
    selectFolder(path);
    // Renaming in place works because the model was made writable.
    m_tree->edit(index);
    return path;
}

}  // namespace tw
