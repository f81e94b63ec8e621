#pragma once

#include "core/ui/RecordWindowRules.h"

#include <QDialog>

#include <optional>

class QPlainTextEdit;

namespace tw {

// The notes editor: a plain-text window with import and export of text
// files, find and replace, and a display font; also the viewer of the
// tools' reports.
class TNotesForm : public QDialog {
    Q_OBJECT
public:
    explicit TNotesForm(const RecordWindowContext& context, QWidget* parent = nullptr);

    // Edits a memo's text under the caption (modal). The new text when the
    // user changed it, else nothing (the caller then writes nothing).
    static std::optional<QString> editText(const RecordWindowContext& context, const QString& caption,
                                           const QString& text, QWidget* parent);
    // Shows a report (modal); changes to it are not kept.
    static void showText(const RecordWindowContext& context, const QString& caption, const QString& text,
                         QWidget* parent);

    QPlainTextEdit* editor() const { return m_editor; }

private:
    RecordWindowContext m_context;
    QPlainTextEdit* m_editor = nullptr;
};

// Before the editor opens on a memo of a record being edited: "The changes
// you made must be saved to the database before opening the Notes Editor."
// + "OK to save changes?" under the preference "Warn when opening Notes
// Editor" (off: saved without asking). True when nothing is pending
// afterwards, so the editor may open.
bool saveBeforeEditor(QWidget* parent, Preferences* prefs, bool pending, const std::function<bool()>& save);

}  // namespace tw
