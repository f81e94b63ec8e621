#pragma once

#include "gedcom/GedcomReader.h"

#include <QDialog>

class QLineEdit;

namespace tw {

// "Next GEDCOM file required": where the next part of a file set is, or
// (for a file that was cut short) to import what was read.
class TNextVolumeForm : public QDialog {
    Q_OBJECT
public:
    TNextVolumeForm(const QString& fileName, const QString& folder, QWidget* parent = nullptr);
    QString folder() const;
    NextVolume answer() const;

    static NextVolume ask(const QString& fileName, const QString& folder, QWidget* parent);

private:
    QLineEdit* m_folder = nullptr;
    bool m_importWhatWasRead = false;
};

}  // namespace tw
