/*
 * A plain-text memo box where Tab moves focus. User changes raise edited, and both a double click
 * and a context-menu entry raise editorRequested. The context menu is built anew on each right
 * click. Each entry is enabled from the current read-only state, selection, undo stack and
 * clipboard.
 */
#include "notes/ui/TMemoEdit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace tw {

TMemoEdit::TMemoEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    // Typing and pasting change the document with the user's cursor; a
    // setPlainText from the window does not come through here.
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        // The focus test keeps changes made from code out; a change reporting nothing removed and
        // nothing added is ignored as well.
        if ((removed || added) && hasFocus())
            emit edited();
    });
}

void TMemoEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const bool selected = textCursor().hasSelection();
    const bool writable = !isReadOnly();
    menu.addAction(QStringLiteral("&Undo"), this, &QPlainTextEdit::undo)
        ->setEnabled(writable && document()->isUndoAvailable());
    menu.addSeparator();
    menu.addAction(QStringLiteral("Cu&t"), this, &QPlainTextEdit::cut)->setEnabled(writable && selected);
    menu.addAction(QStringLiteral("&Copy"), this, &QPlainTextEdit::copy)->setEnabled(selected);
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    menu.addAction(QStringLiteral("&Paste"), this, &QPlainTextEdit::paste)
        ->setEnabled(writable && clip && clip->hasText());
    menu.addAction(QStringLiteral("&Delete"), this, [this] { textCursor().removeSelectedText(); })
        ->setEnabled(writable && selected);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Select &All"), this, &QPlainTextEdit::selectAll)->setEnabled(!document()->isEmpty());
    menu.addSeparator();
    menu.addAction(QStringLiteral("Open &editor"), this, &TMemoEdit::editorRequested);
    menu.exec(event->globalPos());
}

void TMemoEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The default handling runs first, so the word under the pointer is selected before the editor
    // is asked for.
    QPlainTextEdit::mouseDoubleClickEvent(event);
    emit editorRequested();
}

}  // namespace tw
