#pragma once

#include <QPlainTextEdit>

namespace tw {

// A memo box of a record window: plain text whose context menu has
// "&Undo", "Cu&t", "&Copy", "&Paste", "&Delete", "Select &All" and "Open
// &editor"; a double click or that entry asks for the larger editor.
class TMemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemoEdit(QWidget* parent = nullptr);

    // Off in the editor itself: no "Open &editor" entry, and a double
    // click only selects a word.
    void setOffersEditor(bool offers) { m_offersEditor = offers; }

signals:
    void editorRequested();
    // The user typed or pasted (not setPlainText).
    void edited();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool m_offersEditor = true;
};

}  // namespace tw
