#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;

namespace tw {

// "Next GEDCOM file required": where the next part of a file set is.
class TNextVolumeForm : public QDialog {
    Q_OBJECT
public:
    TNextVolumeForm(const QString& fileName, const QString& folder, QWidget* parent = nullptr);
    QString folder() const;

    // Asks until a folder is given; nothing when the user cancels.
    static std::optional<QString> ask(const QString& fileName, const QString& folder, QWidget* parent);

private:
    QLineEdit* m_folder = nullptr;
};

}  // namespace tw
