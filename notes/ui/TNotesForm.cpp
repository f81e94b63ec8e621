/*
 * A resizable dialog for editing one note's text in a TMemoEdit, with File, Edit, Search and
 * Options menus. editText and showText run it modally. editText returns the text only when the
 * document was modified after setText cleared the flag, whether by typing, importing or Replace
 * all. Find and Replace share one modeless search dialog, built on first use and kept for the
 * form's life, with the search position held in m_lastSearch and m_nextStart. Size and position
 * are read from the preferences at construction and written back in done, which every way of
 * closing goes through.
 */
#include "notes/ui/TNotesForm.h"

#include "base/CodePages.h"
#include "core/ui/TQueryWithSquashForm.h"
#include "core/UserPrompts.h"
#include "notes/ui/TMemoEdit.h"
#include "print/PrintSettings.h"
#include "print/ui/PrintDestination.h"
#include "print/ui/TPrintProgressForm.h"
#include "settings/Preferences.h"
#include "widgets/ui/SettingsLook.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QStringDecoder>
#include <QVBoxLayout>

#include <algorithm>

namespace tw {

namespace {

// Topic number handed to the context's help callback by the Help button.
constexpr int kHelpTopic = 13;
// Also the floor for the stored width in readPlacement, as kMinimumHeight is for the height.
constexpr int kMinimumWidth = 484;
constexpr int kMinimumHeight = 310;

const QString kTextFilter = QStringLiteral("Text files (*.txt);;All files (*)");

// The font chosen with "Set display font..." serves every editor opened
// later in this run; it is not stored in the settings.
std::optional<QFont>& chosenFont()
{
    // A function-local static: it starts empty, chooseFont fills it, and it lasts until the
    // program ends.
    static std::optional<QFont> font;
    return font;
}

QFont startFont(const Preferences* prefs)
{
    // Order of choice: the font picked this run, then a fixed default when there are no
    // preferences, then the FontNotes setting.
    if (chosenFont())
        return *chosenFont();
    if (!prefs) {
        QFont font(QStringLiteral("Times New Roman"));
        font.setPixelSize(13);
        return font;
    }
    return toQFont(prefs->font(SettingKey::FontNotes));
}

QString decodeTextFile(const QByteArray& bytes)
{
    // Stateless, so hasError covers the whole file; any invalid UTF-8 byte switches the whole file
    // to decodeWindows1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = decodeWindows1252(bytes);
    // A leading byte order mark would otherwise become the first character of the note.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Files written on Windows end their lines with CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace

TNotesForm::TNotesForm(const RecordWindowContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("NotesForm"));
    setSizeGripEnabled(true);
    setMinimumSize(kMinimumWidth, kMinimumHeight);

    m_editor = new TMemoEdit(this);
    m_editor->setObjectName(QStringLiteral("NotesEditor"));
    m_editor->setOffersEditor(false);
    // Unlike memo boxes, Tab here types a tab character into the note.
    m_editor->setTabChangesFocus(false);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editor->setFont(startFont(m_context.prefs));

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    // Only Close is the default button; neither button becomes default just by taking focus.
    close->setDefault(true);
    close->setAutoDefault(false);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("HelpButton"));
    help->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The help callback may be empty, in which case the button does nothing.
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_context.help)
            m_context.help(kHelpTopic);
    });

    m_menuBar = new QMenuBar(this);
    // buildMenus wires the Edit actions to m_editor, so the editor must exist first.
    buildMenus();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_editor, 1);
    layout->addLayout(buttons);

    readPlacement();
}

TNotesForm::~TNotesForm() = default;

void TNotesForm::buildMenus()
{
    QMenu* file = m_menuBar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Import from file..."), this, &TNotesForm::importFromFile)
        ->setObjectName(QStringLiteral("ImportAction"));
    file->addAction(QStringLiteral("&Export to file..."), this, &TNotesForm::exportToFile)
        ->setObjectName(QStringLiteral("ExportAction"));
    file->addSeparator();
    QAction* printSetup = file->addAction(QStringLiteral("Print &setup..."), this, [this] {
        if (m_context.prefs)
            runPrinterSetup(this, *m_context.prefs);
    });
    printSetup->setObjectName(QStringLiteral("PrintSetupAction"));
    QAction* print = file->addAction(QStringLiteral("&Print..."), this, [this] { printText(PrintTarget::Printer); });
    print->setObjectName(QStringLiteral("PrintAction"));
    // Printing takes its settings from the preferences, so both items are off without them.
    printSetup->setEnabled(m_context.prefs != nullptr);
    print->setEnabled(m_context.prefs != nullptr);

    QMenu* edit = m_menuBar->addMenu(QStringLiteral("&Edit"));
    m_undo = edit->addAction(QStringLiteral("&Undo"), m_editor, &QPlainTextEdit::undo);
    // Undo is bound to Alt+Backspace, not the platform's usual undo key.
    m_undo->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    edit->addSeparator();
    m_cut = edit->addAction(QStringLiteral("Cu&t"), m_editor, &QPlainTextEdit::cut);
    m_cut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    m_copy = edit->addAction(QStringLiteral("&Copy"), m_editor, &QPlainTextEdit::copy);
    m_copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    m_paste = edit->addAction(QStringLiteral("&Paste"), m_editor, &QPlainTextEdit::paste);
    m_paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    edit->addSeparator();
    m_selectAll = edit->addAction(QStringLiteral("&Select all"), m_editor, &QPlainTextEdit::selectAll);
    m_undo->setObjectName(QStringLiteral("UndoAction"));
    m_cut->setObjectName(QStringLiteral("CutAction"));
    m_copy->setObjectName(QStringLiteral("CopyAction"));
    m_paste->setObjectName(QStringLiteral("PasteAction"));
    m_selectAll->setObjectName(QStringLiteral("SelectAllAction"));
    // The Edit items are refreshed just before the menu opens, as well as on each change wired
    // below.
    connect(edit, &QMenu::aboutToShow, this, &TNotesForm::updateEditActions);
    // The shortcuts work only while their items are enabled, so the items
    // follow the text between openings of the menu as well.
    connect(m_editor, &QPlainTextEdit::undoAvailable, this, &TNotesForm::updateEditActions);
    connect(m_editor, &QPlainTextEdit::selectionChanged, this, &TNotesForm::updateEditActions);
    connect(m_editor, &QPlainTextEdit::textChanged, this, &TNotesForm::updateEditActions);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TNotesForm::updateEditActions);
    // Sets the first state while the editor is still empty, so most items start disabled.
    updateEditActions();

    QMenu* search = m_menuBar->addMenu(QStringLiteral("&Search"));
    QAction* find = search->addAction(QStringLiteral("&Find..."), this, &TNotesForm::openFindDialog);
    find->setObjectName(QStringLiteral("FindAction"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    QAction* replace = search->addAction(QStringLiteral("&Replace..."), this, &TNotesForm::openReplaceDialog);
    replace->setObjectName(QStringLiteral("ReplaceAction"));
    replace->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));

    QMenu* options = m_menuBar->addMenu(QStringLiteral("&Options"));
    options->addAction(QStringLiteral("Set display &font..."), this, &TNotesForm::chooseFont)
        ->setObjectName(QStringLiteral("FontAction"));
}

// Same rules as the memo box's context menu: Undo, Cut and Paste need a writable editor; Cut and
// Copy need a selection; Paste needs text on the clipboard; Select all needs a non-empty document.
void TNotesForm::updateEditActions()
{
    const bool writable = !m_editor->isReadOnly();
    const bool selected = m_editor->textCursor().hasSelection();
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    m_undo->setEnabled(writable && m_editor->document()->isUndoAvailable());
    m_cut->setEnabled(writable && selected);
    m_copy->setEnabled(selected);
    m_paste->setEnabled(writable && clip && clip->hasText());
    m_selectAll->setEnabled(!m_editor->document()->isEmpty());
}

QPlainTextEdit* TNotesForm::editor() const
{
    return m_editor;
}

void TNotesForm::setText(const QString& text)
{
    m_editor->setPlainText(text);
    // The cursor goes to the start so the note opens scrolled to the top.
    m_editor->moveCursor(QTextCursor::Start);
    // Clearing the modified flag after loading is what lets editText tell an untouched note from
    // an edited one.
    m_editor->document()->setModified(false);
    m_editor->setFocus();
    updateEditActions();
}

bool TNotesForm::isModified() const
{
    return m_editor->document()->isModified();
}

std::optional<QString> TNotesForm::editText(const RecordWindowContext& context, const QString& caption,
                                            const QString& text, QWidget* parent)
{
    TNotesForm form(context, parent);
    form.setWindowTitle(caption);
    form.setText(text);
    form.exec();
    // The exec result is ignored: Close and Escape both return the text when it changed, and
    // nothing when it did not.
    if (!form.isModified())
        return std::nullopt;
    return form.m_editor->toPlainText();
}

void TNotesForm::showText(const RecordWindowContext& context, const QString& caption, const QString& text,
                          QWidget* parent)
{
    TNotesForm form(context, parent);
    form.setWindowTitle(caption);
    form.setText(text);
    form.exec();
}

// --- find and replace -----------------------------------------------------

void TNotesForm::buildSearchDialog()
{
    // Parented to the form, so it is deleted with it; one dialog serves both Find and Replace.
    m_search = new QDialog(this);
    m_search->setObjectName(QStringLiteral("SearchDialog"));
    m_findBox = new QLineEdit(m_search);
    m_findBox->setObjectName(QStringLiteral("FindTextEdit"));
    m_replaceBox = new QLineEdit(m_search);
    m_replaceBox->setObjectName(QStringLiteral("ReplaceTextEdit"));
    m_matchCase = new QCheckBox(QStringLiteral("Match &case"), m_search);
    m_matchCase->setObjectName(QStringLiteral("MatchCaseBox"));
    m_wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), m_search);
    m_wholeWord->setObjectName(QStringLiteral("WholeWordBox"));
    auto button = [this](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, m_search);
        b->setObjectName(name);
        return b;
    };
    QPushButton* findNextButton = button(QStringLiteral("&Find next"), QStringLiteral("FindNextButton"));
    QPushButton* replaceButton = button(QStringLiteral("&Replace"), QStringLiteral("ReplaceButton"));
    QPushButton* replaceAllButton = button(QStringLiteral("Replace &all"), QStringLiteral("ReplaceAllButton"));
    QPushButton* cancel = button(QStringLiteral("Cancel"), QStringLiteral("CancelButton"));
    findNextButton->setDefault(true);
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), m_search);
    findLabel->setBuddy(m_findBox);
    auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), m_search);
    replaceLabel->setBuddy(m_replaceBox);
    // These widgets are shown only for Replace; showSearchDialog toggles them.
    m_replaceOnly = {replaceLabel, m_replaceBox, replaceButton, replaceAllButton};

    auto* boxes = new QGridLayout;
    boxes->addWidget(findLabel, 0, 0);
    boxes->addWidget(m_findBox, 0, 1);
    boxes->addWidget(replaceLabel, 1, 0);
    boxes->addWidget(m_replaceBox, 1, 1);
    boxes->addWidget(m_matchCase, 2, 0, 1, 2);
    boxes->addWidget(m_wholeWord, 3, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {findNextButton, replaceButton, replaceAllButton, cancel})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(m_search);
    layout->addLayout(boxes, 1);
    layout->addLayout(buttons);

    // The check boxes are read at each click, so changing them between clicks takes effect at
    // once.
    auto options = [this] {
        return TextSearchOptions{m_matchCase->isChecked(), m_wholeWord->isChecked()};
    };
    connect(findNextButton, &QPushButton::clicked, this, [this, options] { findNext(m_findBox->text(), options()); });
    // Replace changes whatever is selected, whether or not Find next selected it.
    connect(replaceButton, &QPushButton::clicked, this, [this] { replaceSelection(m_replaceBox->text()); });
    connect(replaceAllButton, &QPushButton::clicked, this,
            [this, options] { replaceAll(m_findBox->text(), m_replaceBox->text(), options()); });
    // Cancel only hides the dialog, which is reused at the next opening.
    connect(cancel, &QPushButton::clicked, m_search, &QDialog::close);
}

void TNotesForm::showSearchDialog(bool replace)
{
    if (!m_search)
        buildSearchDialog();
    // Clearing the last search makes the first Find next after each opening start at the beginning
    // of the text.
    m_lastSearch.clear();
    m_search->setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    for (QWidget* w : m_replaceOnly)
        w->setVisible(replace);
    // Resized to fit, because showing or hiding the Replace widgets changes the size needed.
    m_search->adjustSize();
    m_search->show();
    m_search->raise();
    m_search->activateWindow();
    m_findBox->setFocus();
    m_findBox->selectAll();
}

void TNotesForm::openFindDialog()
{
    showSearchDialog(false);
}

void TNotesForm::openReplaceDialog()
{
    showSearchDialog(true);
}

bool TNotesForm::findNext(const QString& what, const TextSearchOptions& options)
{
    // A different search text restarts at 0; changing only the options keeps the position.
    if (what != m_lastSearch) {
        m_lastSearch = what;
        m_nextStart = 0;
    }
    // Example: searching "cat" in "cat cat" selects 0 to 3, then 4 to 7. The third call finds
    // nothing, reports it, and leaves m_nextStart at 7, so the search never wraps.
    const qsizetype at = findText(m_editor->toPlainText(), what, m_nextStart, options);
    if (at < 0) {
        if (m_context.prompts)
            m_context.prompts->tell(QStringLiteral("Search text was not found"), MessageKind::Information);
        return false;
    }
    QTextCursor cursor = m_editor->textCursor();
    // The two setPosition calls select from the match start to its end, the range replaceSelection
    // then replaces.
    cursor.setPosition(int(at));
    cursor.setPosition(int(at + what.size()), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
    m_nextStart = at + what.size();
    return true;
}

void TNotesForm::replaceSelection(const QString& with)
{
    QTextCursor cursor = m_editor->textCursor();
    if (!cursor.hasSelection())
        return;
    // insertText on a selection replaces it and leaves the cursor after the inserted text.
    cursor.insertText(with);
    m_editor->setTextCursor(cursor);
    // The next search goes on after the replacement, not inside it.
    m_nextStart = cursor.position();
}

int TNotesForm::replaceAll(const QString& what, const QString& with, const TextSearchOptions& options)
{
    // Replacing works on a copy of the text; the document is touched only when at least one match
    // was replaced.
    QString text = m_editor->toPlainText();
    const int count = replaceAllText(text, what, with, options);
    if (count > 0) {
        // The scroll position is saved because replacing the whole document and moving to the
        // start would otherwise scroll to the top.
        const int scrolled = m_editor->verticalScrollBar()->value();
        // One step for "Undo".
        QTextCursor cursor(m_editor->document());
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.insertText(text);
        cursor.endEditBlock();
        m_editor->moveCursor(QTextCursor::Start);
        m_editor->verticalScrollBar()->setValue(scrolled);
    }
    // Reported even when nothing was replaced, as "0 replacements done".
    if (m_context.prompts)
        m_context.prompts->tell(QString::number(count) + QStringLiteral(" replacements done"),
                                MessageKind::Information);
    return count;
}

// --- files, font, placement -------------------------------------------------

Status TNotesForm::importFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(ErrorCode::Io, QStringLiteral("Cannot read %1:\n%2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll can stop early with an error set, so the error is checked after reading; both
    // failures give the same message with Qt's error text.
    if (file.error() != QFileDevice::NoError)
        return makeError(ErrorCode::Io, QStringLiteral("Cannot read %1:\n%2").arg(path, file.errorString()));
    // Undoable like any edit, and it counts as a change of the note.
    QTextCursor cursor(m_editor->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(decodeTextFile(bytes));
    cursor.endEditBlock();
    m_editor->moveCursor(QTextCursor::Start);
    return {};
}

Status TNotesForm::exportFile(const QString& path) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        QByteArray bytes = m_editor->toPlainText().toUtf8();
        // A non-empty text always ends with a newline in the file; an empty note gives an empty
        // file.
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes += '\n';
        file.write(bytes);
        if (file.commit())
            return {};
    }
    return makeError(ErrorCode::Io, QStringLiteral("Cannot write %1:\n%2").arg(path, file.errorString()));
}

void TNotesForm::importFromFile()
{
    // Without a prompts object the import goes ahead without asking, and a failure below is not
    // shown.
    if (m_context.prompts &&
        m_context.prompts->ask(Message{QStringLiteral("Importing text from a file will overwrite all the existing "
                                                      "notes in this window. This operation cannot be undone.\n"
                                                      "Continue?"),
                                       {},
                                       {},
                                       0,
                                       YesNoButtons,
                                       MessageKind::Warning}) != MessageResult::Yes)
        return;
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Import from file"), QString(), kTextFilter);
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    if (Status s = importFile(path); !s && m_context.prompts)
        m_context.prompts->tell(s.message(), MessageKind::Error);
}

void TNotesForm::exportToFile()
{
    QFileDialog dialog(this, QStringLiteral("Export to file"), QString(), kTextFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // Cancelling or choosing nothing returns without writing; a name without a suffix gets ".txt".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    if (Status s = exportFile(dialog.selectedFiles().constFirst()); !s && m_context.prompts)
        m_context.prompts->tell(s.message(), MessageKind::Error);
}

void TNotesForm::chooseFont()
{
    bool ok = false;
    // Starts from the editor's current font; a cancelled dialog changes nothing.
    const QFont font = QFontDialog::getFont(&ok, m_editor->font(), this, QStringLiteral("Font"));
    if (!ok)
        return;
    m_editor->setFont(font);
    // Kept only for this run, so the next editor opened starts with it.
    chosenFont() = font;
}

void TNotesForm::readPlacement()
{
    if (!m_context.prefs) {
        resize(520, 400);
        return;
    }
    const Preferences& prefs = *m_context.prefs;
    // Width and height are raised to the minimum size. When a primary screen exists, the rectangle
    // then goes through keptOnWorkArea with that screen's available area.
    QRect rect(prefs.integer(SettingKey::NotesWndLeft), prefs.integer(SettingKey::NotesWndTop),
               std::max(prefs.integer(SettingKey::NotesWndWidth), kMinimumWidth),
               std::max(prefs.integer(SettingKey::NotesWndHeight), kMinimumHeight));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        rect = keptOnWorkArea(rect, screen->availableGeometry());
    setGeometry(rect);
}

void TNotesForm::writePlacement()
{
    if (!m_context.prefs)
        return;
    // geometry() leaves out the window frame, matching the setGeometry call in readPlacement.
    const QRect rect = geometry();
    m_context.prefs->setInteger(SettingKey::NotesWndLeft, rect.left());
    m_context.prefs->setInteger(SettingKey::NotesWndTop, rect.top());
    m_context.prefs->setInteger(SettingKey::NotesWndWidth, rect.width());
    m_context.prefs->setInteger(SettingKey::NotesWndHeight, rect.height());
}

void TNotesForm::done(int result)
{
    // The search dialog is a separate window, so it is closed here or it would stay open after the
    // form.
    if (m_search)
        m_search->close();
    writePlacement();
    QDialog::done(result);
}

// --- before the editor --------------------------------------------------------

bool saveBeforeEditor(QWidget* parent, Preferences* prefs, bool pending, const std::function<bool()>& save)
{
    // With nothing pending the editor may open at once, without a question.
    if (!pending)
        return true;
    // Without preferences the question is always asked, silently. Otherwise warn, as it stands
    // after the query, is written back as the WarnNotes setting.
    bool warn = !prefs || prefs->flag(SettingKey::WarnNotes);
    const BoxSound sound = prefs && prefs->flag(SettingKey::ErrorSound) ? BoxSound::Beep : BoxSound::Silent;
    const MessageResult answer =
        QueryWithSquash(parent,
                        QStringLiteral("The changes you made must be saved to the database before opening the "
                                       "Notes Editor.\nOK to save changes?"),
                        TQueryWithSquashForm::Kind::Question, warn, sound);
    if (prefs)
        prefs->setFlag(SettingKey::WarnNotes, warn);
    // save runs only after a Yes, and its result decides whether the editor may open.
    return answer == MessageResult::Yes && save();
}

void TNotesForm::printText(PrintTarget target)
{
    if (!m_context.prefs)
        return;
    // Print settings come from the preferences; the title is prefixed, the editor's font is the
    // base font, and the page selection is reset to a default PageSelection.
    PrintJobSetup setup = printJobSetupFromSettings(*m_context.prefs, target);
    setup.title = QStringLiteral("F&N ") + windowTitle();
    setup.baseFont = m_editor->font();
    setup.pages = PageSelection{};
    TPrintProgressForm progress(this);
    const std::unique_ptr<PrintDestination> destination =
        PrintDestination::choose(this, *m_context.prefs, setup, &progress, {});
    // With no destination, nothing is printed and nothing is said.
    if (!destination)
        return;
    Status result = destination->begin();
    // finish runs only after a successful begin; a failure of either reaches the check below.
    if (result) {
        destination->job().setFont(m_editor->font());
        printTextLines(destination->job(), m_editor->toPlainText());
        result = destination->finish();
    }
    // An aborted job is not reported; other failures are shown when a prompts object exists.
    if (!result && result.error().code != ErrorCode::Aborted && m_context.prompts)
        m_context.prompts->tell(result.message(), MessageKind::Error);
}

}  // namespace tw
