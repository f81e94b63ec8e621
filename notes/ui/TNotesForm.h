#pragma once

#include "base/Result.h"
#include "core/ui/RecordWindowRules.h"
#include "notes/TextSearch.h"
#include "print/PrintJob.h"

#include <QDialog>

#include <optional>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace tw {

class TMemoEdit;

// The notes editor: a plain-text window with import and export of text
// files, find and replace, and a display font; also the viewer of the
// tools' reports.
class TNotesForm : public QDialog {
    Q_OBJECT
public:
    explicit TNotesForm(const RecordWindowContext& context, QWidget* parent = nullptr);
    ~TNotesForm() override;

    // Edits a memo's text under the caption (modal). The new text when the
    // user changed it, else nothing (the caller then writes nothing).
    static std::optional<QString> editText(const RecordWindowContext& context, const QString& caption,
                                           const QString& text, QWidget* parent);
    // Shows a report (modal); changes to it are not kept.
    static void showText(const RecordWindowContext& context, const QString& caption, const QString& text,
                         QWidget* parent);

    // The text to edit: caret at the start, nothing selected, unmodified.
    void setText(const QString& text);
    bool isModified() const;
    QPlainTextEdit* editor() const;
    QMenuBar* menuBar() const { return m_menuBar; }

    // Find next as both search dialogs run it: a find text other than the
    // last one starts at the beginning, the same one after the previous
    // match. Selects the match; "Search text was not found" when there is
    // none.
    bool findNext(const QString& what, const TextSearchOptions& options);
    // Replaces the selected text, if any.
    void replaceSelection(const QString& with);
    // Replaces every match and tells how many ("N replacements done").
    int replaceAll(const QString& what, const QString& with, const TextSearchOptions& options);
    // "&Find..." and "&Replace...": forget the last search text and show
    // the dialog (not modal).
    void openFindDialog();
    void openReplaceDialog();
    QDialog* searchDialog() const { return m_search; }

    // Reads a text file into the editor (UTF-8, else Windows-1252), and
    // writes the text as lines.
    Status importFile(const QString& path);
    Status exportFile(const QString& path) const;

    void done(int result) override;

private:
    void buildMenus();
    void buildSearchDialog();
    void showSearchDialog(bool replace);
    void updateEditActions();
    void importFromFile();
    // The text to the printer (or another target), a paragraph per line.
    void printText(PrintTarget target);
    void exportToFile();
    void chooseFont();
    void readPlacement();
    void writePlacement();

    RecordWindowContext m_context;
    TMemoEdit* m_editor = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_cut = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_paste = nullptr;
    QAction* m_selectAll = nullptr;

    QString m_lastSearch;
    qsizetype m_nextStart = 0;
    QDialog* m_search = nullptr;
    QLineEdit* m_findBox = nullptr;
    QLineEdit* m_replaceBox = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QList<QWidget*> m_replaceOnly;  // hidden in the find dialog
};

// Before the editor opens on a memo of a record being edited: "The changes
// you made must be saved to the database before opening the Notes Editor."
// + "OK to save changes?" under the preference "Warn when opening Notes
// Editor" (off: saved without asking). True when nothing is pending
// afterwards, so the editor may open.
bool saveBeforeEditor(QWidget* parent, Preferences* prefs, bool pending, const std::function<bool()>& save);

}  // namespace tw
