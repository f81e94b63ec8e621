#pragma once

#include "gedcom/GedcomImport.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QRadioButton;

namespace tw {

// "Import GEDCOM file": what the header says and how the file is to be
// read. Shown once, when the first record after the header arrives. Every
// character of a file is kept, so it has no warning about lost characters.
class TGedcomImportForm : public QDialog {
    Q_OBJECT
public:
    TGedcomImportForm(const GedcomHeader& header, const GedcomImportOptions& options, QWidget* parent = nullptr);

    GedcomImportOptions options() const;
    // "&Add a general source to every imported record...": the caller
    // asks for the source when this is on.
    bool addGeneralSource() const;
    void setAddGeneralSource(bool on);
    void setHelp(std::function<void()> help) { m_help = std::move(help); }

private:
    GedcomImportOptions m_options;
    std::function<void()> m_help;
    QPlainTextEdit* m_details = nullptr;
    QCheckBox* m_statistics = nullptr;
    QCheckBox* m_generalSource = nullptr;
    QCheckBox* m_arrange = nullptr;
    QCheckBox* m_dataInNotes = nullptr;
    QCheckBox* m_dataInLog = nullptr;
    QCheckBox* m_datesToText = nullptr;
    QCheckBox* m_spaceOutConc = nullptr;
    QCheckBox* m_uppercase = nullptr;
    QRadioButton* m_first = nullptr;
    QRadioButton* m_last = nullptr;
    QComboBox* m_codePage = nullptr;
};

}  // namespace tw
