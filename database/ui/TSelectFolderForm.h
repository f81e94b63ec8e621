#pragma once

#include <QDialog>

#include <optional>

class QFileSystemModel;
class QLineEdit;
class QTreeView;

namespace tw {

// The folder picker: folders as a tree, the chosen one in a line below,
// "New folder" to make one, OK and Cancel.
class TSelectFolderForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectFolderForm(QWidget* parent = nullptr);

    // The tree starts at `root` (made when missing) or at the top of the
    // file system; `initial` is selected when it exists. Nothing on Cancel.
    std::optional<QString> chooseFolder(const QString& caption, const QString& root, const QString& initial);
    void prepare(const QString& caption, const QString& root, const QString& initial);

    QString selectedFolder() const;
    void selectFolder(const QString& folder);
    // Makes "New folder" (or "New folder_1", ...) in the selected folder,
    // selects it and starts editing its name; returns its path, or nothing
    // when it cannot be made (the tree then stays as it was).
    std::optional<QString> createNewFolder();

private:
    QFileSystemModel* m_model;
    QTreeView* m_tree;
    QLineEdit* m_folderLine;
};

}  // namespace tw
