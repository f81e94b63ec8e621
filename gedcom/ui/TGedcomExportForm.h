#pragma once

#include "gedcom/GedcomExport.h"

#include <QDialog>
#include <QList>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace tw {

class UserPrompts;

// "Export GEDCOM file - <name>": what to write, in which character set, for
// which receiving system, with the file's and the submitter's details. OK
// keeps the window open, with the focus on the box concerned, until the
// range and the submitter name pass the export's checks.
class TGedcomExportForm : public QDialog {
    Q_OBJECT
public:
    // `initial` holds the remembered choices; `selectedFamilies` the families
    // selected on the chart, which the window offers to export. Messages go
    // through `prompts`, which must outlive the window.
    TGedcomExportForm(const QString& fileName, const GedcomExportOptions& initial, QList<qint32> selectedFamilies,
                      UserPrompts* prompts, QWidget* parent = nullptr);

    GedcomExportOptions options() const;
    void setHelp(std::function<void()> help) { m_help = std::move(help); }

    void accept() override;

private:
    ExportSelection selection() const;
    GedcomReceiver receiver() const;
    void updateControls();

    GedcomExportOptions m_initial;
    QList<qint32> m_selectedFamilies;
    UserPrompts* m_prompts;
    std::function<void()> m_help;

    QRadioButton* m_allFamilies = nullptr;
    QRadioButton* m_selected = nullptr;
    QRadioButton* m_onePerson = nullptr;
    QRadioButton* m_range = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QCheckBox* m_aliases = nullptr;
    QCheckBox* m_sources = nullptr;
    QCheckBox* m_notes = nullptr;
    QCheckBox* m_refNumbers = nullptr;
    QCheckBox* m_nonGedcomFields = nullptr;
    QSpinBox* m_privacy = nullptr;
    QCheckBox* m_privateBirths = nullptr;
    QRadioButton* m_ansi = nullptr;
    QRadioButton* m_ansel = nullptr;
    QRadioButton* m_utf8 = nullptr;
    QRadioButton* m_toFile = nullptr;
    QRadioButton* m_toTarwell = nullptr;
    QRadioButton* m_toAncestralFile = nullptr;
    QRadioButton* m_toTempleReady = nullptr;
    QLineEdit* m_copyright = nullptr;
    QPlainTextEdit* m_fileNotes = nullptr;
    QLineEdit* m_submitterName = nullptr;
    QPlainTextEdit* m_submitterAddress = nullptr;
    QLineEdit* m_submitterPhone = nullptr;
};

}  // namespace tw
