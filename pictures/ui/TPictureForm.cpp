/*
 * Modal dialog that lists the picture rows, or the embedded object rows, of one owner. It edits
 * one row at a time and reorders rows by drag or by Ctrl+Up/Down. pictures() selects the mode. In
 * picture mode a row gets its image by linking a file, pasting, scanning or dropping, and it has a
 * printed size. In object mode only the description, export and deletion are available. The grid
 * mirrors m_rows, which reload fills from loadPictureRows. showCurrent copies the current row into
 * m_edit and the editors; user changes set m_editing. acceptEdit saves with savePictureRow,
 * commits m_pendingFile and reloads. m_fillingSize marks editor changes made by code so they do
 * not start an edit.
 */
#include "pictures/ui/TPictureForm.h"

#include "core/db/Database.h"
#include "core/RecordRules.h"
#include "core/ui/TQueryWithSquashForm.h"
#include "core/UserPrompts.h"
#include "maintenance/PictureFiles.h"
#include "pictures/Scanner.h"
#include "pictures/ui/TBigForm.h"
#include "print/PageSetup.h"
#include "settings/Preferences.h"
#include "widgets/ui/NamedButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <QVBoxLayout>

namespace tw {

namespace {

// Help topic numbers handed to the records help callback, picked by mode.
constexpr int PicturesHelpTopic = 18;
constexpr int ObjectsHelpTopic = 19;

// The open dialog's filter: every supported type, then one per format.
QString imageFilter()
{
    // The first entry combines every extension from imageFileExtensions. The per-format entries
    // that follow are a fixed list, independent of it.
    QStringList all;
    for (const QString& e : imageFileExtensions())
        all << QStringLiteral("*.") + e;
    const QString list = all.join(u' ');
    QStringList filters = {QStringLiteral("All supported types (%1)").arg(list)};
    const std::pair<const char*, const char*> formats[] = {
        {"Bitmap", "*.bmp"},         {"GIF", "*.gif"},           {"JPEG", "*.jpg *.jif *.jpeg *.jpe"},
        {"Kodak Photo CD", "*.pcd"}, {"PCX", "*.pcx"},           {"PNG", "*.png"},
        {"Photoshop", "*.psd"},      {"Targa", "*.tga *.targa"}, {"TIFF", "*.tif *.tiff"},
    };
    for (const auto& [name, patterns] : formats)
        filters << QStringLiteral("%1 (%2)").arg(QLatin1String(name), QLatin1String(patterns));
    // Entries are separated by ";;", as QFileDialog filters expect.
    return filters.join(QStringLiteral(";;"));
}

MarginUnit unitOf(const Preferences* prefs)
{
    // Inches when there are no preferences or the PageInches flag is set; otherwise millimetres.
    return !prefs || prefs->flag(SettingKey::PageInches) ? MarginUnit::Inches : MarginUnit::Millimetres;
}

}  // namespace

// ------------------------------------------------------------------ PictureGrid

int PictureGrid::boundaryAt(int y) const
{
    // Returns an insertion boundary from 0 to rowCount. Points above a row's middle give that row;
    // points below it give the next. Example: with 20-pixel rows, y = 35 lies in row 1, whose
    // centre is 30, so the result is 2.
    const int row = rowAt(y);
    // Off the rows: above the top gives boundary 0, anything else gives the end boundary.
    if (row < 0)
        return y < 0 ? 0 : rowCount();
    const QRect r = visualRect(model()->index(row, 0));
    return y < r.center().y() ? row : row + 1;
}

void PictureGrid::mousePressEvent(QMouseEvent* event)
{
    // Dragging is armed only for the left button when there are at least two rows; otherwise
    // m_pressedRow is -1 and moves pass to the base class.
    m_pressedRow = event->button() == Qt::LeftButton && rowCount() >= 2 ? rowAt(event->position().toPoint().y()) : -1;
    m_pressedAt = event->position().toPoint();
    QTableWidget::mousePressEvent(event);
}

void PictureGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressedRow < 0 || !(event->buttons() & Qt::LeftButton)) {
        QTableWidget::mouseMoveEvent(event);
        return;
    }
    // Until a marker is showing, movement shorter than the start-drag distance is ignored, so a
    // plain click never shows a marker.
    if (m_boundary < 0 &&
        (event->position().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_boundary = boundaryAt(event->position().toPoint().y());
    viewport()->update();
}

void PictureGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const int row = m_pressedRow, before = m_boundary;
    // State is cleared and the marker erased before the base release runs and before the signal,
    // which can reload the grid.
    m_pressedRow = m_boundary = -1;
    viewport()->update();
    QTableWidget::mouseReleaseEvent(event);
    // Boundaries row and row + 1 leave the row where it is, so they emit nothing. Example: row 2
    // released at boundary 3 does nothing; released at 5 it emits rowMoved(2, 5).
    if (row >= 0 && before >= 0 && before != row && before != row + 1)
        emit rowMoved(row, before);
}

void PictureGrid::paintEvent(QPaintEvent* event)
{
    QTableWidget::paintEvent(event);
    if (m_boundary < 0 || rowCount() == 0)
        return;
    // The end boundary is drawn at the bottom of the last row; any other boundary at the top of
    // its row, as a 4-pixel highlight band centred on that line.
    const bool end = m_boundary >= rowCount();
    const QRect r = visualRect(model()->index(end ? rowCount() - 1 : m_boundary, 0));
    const int y = end ? r.bottom() : r.top();
    QPainter painter(viewport());
    painter.fillRect(QRect(0, y - 2, viewport()->width(), 4), palette().color(QPalette::Highlight));
}

// ----------------------------------------------------------------- TPictureForm

TPictureForm::TPictureForm(PictureFormContext context, PictureTable table, PictureOwner owner, const QString& caption,
                           qint64 firstCode, QWidget* parent)
    : QDialog(parent)
    , m_context(std::move(context))
    , m_table(table)
    , m_owner(std::move(owner))
{
    // The object name differs by mode.
    setObjectName(pictures() ? QStringLiteral("PictureForm") : QStringLiteral("ObjectForm"));
    setWindowTitle(caption);
    setModal(true);

    m_grid = new PictureGrid(0, 2, this);
    m_grid->setObjectName(QStringLiteral("PictureGrid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
    m_grid->setColumnWidth(0, 76);
    m_grid->setColumnWidth(1, 350);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setToolTip(QStringLiteral("Drag a row to put it in another place (Ctrl+Up and Ctrl+Down move it too)"));
    connect(m_grid, &PictureGrid::rowMoved, this, [this](int row, int before) { moveRow(row, before); });
    // A change that stays on the same row is ignored.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (row == previous)
            return;
        // Another row while one is edited: the edit is stored first.
        if (m_editing && !acceptEdit()) {
            // Blocked so that moving back to the edited row does not run this handler again.
            const QSignalBlocker blocker(m_grid);
            m_grid->setCurrentCell(previous, 0);
            return;
        }
        showCurrent();
    });
    // The filter handles Ctrl+Up/Down and the Copy key on the grid.
    m_grid->installEventFilter(this);

    m_lower = new QGroupBox(this);
    m_lower->setObjectName(QStringLiteral("PictureGroup"));
    // Files can only be dropped on the lower group in picture mode.
    m_lower->setAcceptDrops(pictures());
    m_lower->installEventFilter(this);
    m_thumbnail = new QLabel(m_lower);
    m_thumbnail->setObjectName(QStringLiteral("Thumbnail"));
    m_thumbnail->setFixedSize(104, 104);
    m_thumbnail->setAlignment(Qt::AlignCenter);
    m_thumbnail->setFrameShape(QFrame::StyledPanel);
    m_thumbnail->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_thumbnail, &QLabel::customContextMenuRequested, this, &TPictureForm::showThumbnailMenu);

    m_description = new QLineEdit(m_lower);
    m_description->setObjectName(QStringLiteral("DescriptionEdit"));
    // The 150-character limit matches the description taken from a dropped file's name.
    m_description->setMaxLength(150);
    // textEdited fires only for typing, not for setText, so filling the field from a row does not
    // start an edit.
    connect(m_description, &QLineEdit::textEdited, this, [this] { startEditing(); });
    auto* descriptionLabel = new QLabel(QStringLiteral("&Description"), m_lower);
    descriptionLabel->setBuddy(m_description);

    auto* lowerLayout = new QGridLayout(m_lower);
    lowerLayout->addWidget(m_thumbnail, 0, 0, 3, 1, Qt::AlignTop);
    lowerLayout->addWidget(descriptionLabel, 0, 1);
    lowerLayout->addWidget(m_description, 0, 2);

    auto* smallButtons = new QHBoxLayout;
    m_paste = namedButton(pictures() ? QStringLiteral("Paste image") : QStringLiteral("Paste object"),
                          QStringLiteral("PasteButton"), this, ButtonRole::NeverDefault);
    if (pictures()) {
        m_fileName = new QLabel(m_lower);
        m_fileName->setObjectName(QStringLiteral("FileNameLabel"));
        m_fileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lowerLayout->addWidget(new QLabel(QStringLiteral("File name"), m_lower), 1, 1);
        lowerLayout->addWidget(m_fileName, 1, 2);

        auto* print = new QGroupBox(QStringLiteral("Printing"), m_lower);
        m_inPrints = new QCheckBox(QStringLiteral("&Include image in output"), print);
        m_inPrints->setObjectName(QStringLiteral("InPrintsCheck"));
        const QString unit =
            unitOf(m_context.records.prefs) == MarginUnit::Inches ? QStringLiteral("in") : QStringLiteral("mm");
        const auto sizeBox = [&](const QString& name) {
            auto* box = new QDoubleSpinBox(print);
            box->setObjectName(name);
            box->setDecimals(2);
            // The upper limit of the range depends on the margin unit from preferences.
            box->setRange(0, unitOf(m_context.records.prefs) == MarginUnit::Inches ? 129 : 3276.7);
            box->setSuffix(u' ' + unit);
            return box;
        };
        m_width = sizeBox(QStringLiteral("WidthEdit"));
        m_height = sizeBox(QStringLiteral("HeightEdit"));
        auto* widthLabel = new QLabel(QStringLiteral("&Width"), print);
        widthLabel->setBuddy(m_width);
        auto* heightLabel = new QLabel(QStringLiteral("&Height"), print);
        heightLabel->setBuddy(m_height);
        auto* printLayout = new QGridLayout(print);
        printLayout->addWidget(m_inPrints, 0, 0, 1, 4);
        printLayout->addWidget(widthLabel, 1, 0);
        printLayout->addWidget(m_width, 1, 1);
        printLayout->addWidget(heightLabel, 1, 2);
        printLayout->addWidget(m_height, 1, 3);
        lowerLayout->addWidget(print, 3, 0, 1, 3);
        // The size fields are enabled only while the image is included in output. A toggle made
        // while filling does not start an edit.
        connect(m_inPrints, &QCheckBox::toggled, this, [this](bool on) {
            m_width->setEnabled(on);
            m_height->setEnabled(on);
            if (!m_fillingSize)
                startEditing();
        });
        // valueChanged also fires for setValue, so keepRatio checks m_fillingSize itself.
        connect(m_width, &QDoubleSpinBox::valueChanged, this, [this] { keepRatio(true); });
        connect(m_height, &QDoubleSpinBox::valueChanged, this, [this] { keepRatio(false); });

        m_link =
            namedButton(QStringLiteral("Link to file"), QStringLiteral("LinkButton"), this, ButtonRole::NeverDefault);
        connect(m_link, &QPushButton::clicked, this, &TPictureForm::chooseFile);
        m_scan =
            namedButton(QStringLiteral("Scan image"), QStringLiteral("ScanButton"), this, ButtonRole::NeverDefault);
        connect(m_scan, &QPushButton::clicked, this, &TPictureForm::scan);
        smallButtons->addWidget(m_link);
        connect(m_paste, &QPushButton::clicked, this, [this] { takeImage(QGuiApplication::clipboard()->image()); });
        smallButtons->addWidget(m_paste);
        smallButtons->addWidget(m_scan);
    } else {
        // Embedded documents of another system cannot be opened or made here;
        // what is stored is kept, listed, exported and deleted.
        m_paste->setEnabled(false);
        // In object mode Paste stays disabled and only Export writes the stored data out.
        m_paste->setToolTip(QStringLiteral("Objects cannot be pasted or opened on this system; use Export"));
        auto* exportButton =
            namedButton(QStringLiteral("Export..."), QStringLiteral("ExportButton"), this, ButtonRole::NeverDefault);
        connect(exportButton, &QPushButton::clicked, this, [this] {
            const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export object"));
            if (!path.isEmpty())
                exportObject(path);
        });
        smallButtons->addWidget(m_paste);
        smallButtons->addWidget(exportButton);
    }
    smallButtons->addStretch(1);
    lowerLayout->addLayout(smallButtons, 2, 1, 1, 2);
    lowerLayout->setColumnStretch(2, 1);

    m_add = namedButton(pictures() ? QStringLiteral("Add new image") : QStringLiteral("Add new object"),
                        QStringLiteral("AddButton"), this);
    // New rows can only be added in picture mode.
    m_add->setEnabled(pictures());
    connect(m_add, &QPushButton::clicked, this, &TPictureForm::addRow);
    m_delete = namedButton(pictures() ? QStringLiteral("Delete this image") : QStringLiteral("Delete this object"),
                           QStringLiteral("DeleteButton"), this);
    connect(m_delete, &QPushButton::clicked, this, &TPictureForm::deleteRow);
    m_accept = namedButton(QStringLiteral("Accept edit"), QStringLiteral("AcceptButton"), this);
    connect(m_accept, &QPushButton::clicked, this, [this] { acceptEdit(); });
    m_cancel = namedButton(QStringLiteral("Cancel edit"), QStringLiteral("CancelButton"), this);
    connect(m_cancel, &QPushButton::clicked, this, &TPictureForm::cancelEdit);
    auto* close = namedButton(QStringLiteral("&Close"), QStringLiteral("CloseButton"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* help = namedButton(QStringLiteral("&Help"), QStringLiteral("HelpButton"), this, ButtonRole::NeverDefault);
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_context.records.help)
            m_context.records.help(pictures() ? PicturesHelpTopic : ObjectsHelpTopic);
    });

    auto* editRow = new QHBoxLayout;
    for (QPushButton* b : {m_add, m_delete, m_accept, m_cancel})
        editRow->addWidget(b);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(close);
    closeRow->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_lower);
    layout->addLayout(editRow);
    layout->addLayout(closeRow);
    // Fixed 480-pixel width; the minimum height is 95% of 560, which is 532.
    setFixedWidth(480);
    resize(480, 560);
    setMinimumHeight(int(560 * 0.95));

    if (pictures()) {
        // Paste is enabled only while the clipboard holds an image. The lambda runs once now for
        // the initial state, and again on each clipboard change.
        const auto clipboardChanged = [this] {
            m_paste->setEnabled(QGuiApplication::clipboard()->mimeData() &&
                                QGuiApplication::clipboard()->mimeData()->hasImage());
        };
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, clipboardChanged);
        clipboardChanged();
    }
    // A negative firstCode selects no particular row, so reload selects the first one.
    reload(firstCode >= 0 ? std::optional<qint64>(firstCode) : std::nullopt);
    m_grid->setFocus();
}

TPictureForm::~TPictureForm() = default;

// The noun used in prompts for this mode.
QString TPictureForm::what() const
{
    return pictures() ? QStringLiteral("picture") : QStringLiteral("object");
}

int TPictureForm::currentRow() const
{
    // A grid row outside m_rows counts as no row, as does -1 while a new row is being entered.
    const int row = m_grid->currentRow();
    return row >= 0 && row < int(m_rows.size()) ? row : -1;
}

void TPictureForm::warn(const QString& message)
{
    if (m_context.records.prompts)
        m_context.records.prompts->tell(message, MessageKind::Warning);
}

void TPictureForm::reload(std::optional<qint64> select)
{
    // Without a database the list is empty, so the form shows no rows.
    Result<QList<PictureRow>> rows = m_context.records.db ? loadPictureRows(*m_context.records.db, m_table, m_owner)
                                                          : Result<QList<PictureRow>>(QList<PictureRow>());
    // On failure, m_rows and the grid keep their previous contents.
    if (!rows) {
        warn(rows.message());
        return;
    }
    m_rows = *rows;
    // Blocked so the current-cell handler does not run acceptEdit or showCurrent halfway through
    // filling; showCurrent is called once afterwards.
    const QSignalBlocker blocker(m_grid);
    m_grid->setRowCount(int(m_rows.size()));
    // The first row is selected by default; a matching select code overrides it. An empty list
    // gives -1.
    int current = m_rows.isEmpty() ? -1 : 0;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        m_grid->setItem(i, 0, new QTableWidgetItem(QString::number(m_rows[i].code)));
        m_grid->setItem(i, 1, new QTableWidgetItem(m_rows[i].description));
        if (select && m_rows[i].code == *select)
            current = i;
    }
    m_grid->setCurrentCell(current, 0);
    showCurrent();
}

void TPictureForm::showCurrent()
{
    const int row = currentRow();
    // With no current row, the editors show an empty PictureRow.
    m_edit = row >= 0 ? m_rows[row] : PictureRow();
    // Clearing the pixel size makes keepRatio fall back on the thumbnail's shape.
    m_pixels = {};
    // Set while the editors are filled so their toggled and valueChanged handlers do not start an
    // edit.
    m_fillingSize = true;
    m_description->setText(m_edit.description);
    showThumbnail(m_edit.thumbnail);
    if (pictures()) {
        m_fileName->setText(QDir::toNativeSeparators(m_edit.filename));
        m_inPrints->setChecked(m_edit.inPrints);
        const MarginUnit unit = unitOf(m_context.records.prefs);
        m_width->setValue(tenthsIn(m_edit.width, unit));
        m_height->setValue(tenthsIn(m_edit.height, unit));
        m_width->setEnabled(m_edit.inPrints);
        m_height->setEnabled(m_edit.inPrints);
    }
    m_fillingSize = false;
    setEditing(false);
}

void TPictureForm::showThumbnail(const QByteArray& bmp)
{
    if (!pictures()) {
        // Object mode shows only the stored data's byte count, as text.
        m_thumbnail->setText(bmp.isEmpty() ? QString() : QStringLiteral("%1 bytes").arg(bmp.size()));
        return;
    }
    QPixmap pixmap;
    // Data that is empty or cannot be decoded clears the thumbnail.
    if (!bmp.isEmpty() && pixmap.loadFromData(bmp))
        m_thumbnail->setPixmap(pixmap);
    else
        m_thumbnail->clear();
}

void TPictureForm::setEditing(bool editing)
{
    m_editing = editing;
    showEditing(this, m_context.records.prefs, editing);
    updateCommands();
}

void TPictureForm::startEditing()
{
    // Ignored while editors are being filled or an edit is already running.
    if (m_fillingSize || m_editing)
        return;
    // Typing with no row selected starts a new row instead. In object mode addRow returns at once,
    // so no edit starts.
    if (currentRow() < 0 && !m_newRow) {
        addRow();
        return;
    }
    setEditing(true);
}

void TPictureForm::updateCommands()
{
    m_accept->setEnabled(m_editing);
    // Accept becomes the default button while editing, so Enter saves.
    m_accept->setDefault(m_editing);
    m_cancel->setEnabled(m_editing);
    m_add->setEnabled(pictures() && !m_editing);
    m_delete->setEnabled(!m_editing && currentRow() >= 0);
}

void TPictureForm::addRow()
{
    // Nothing happens in object mode, or when a running edit cannot be saved first.
    if (!pictures() || (m_editing && !acceptEdit()))
        return;
    m_edit = PictureRow();
    m_edit.order = orderForNewRow(m_rows);
    m_edit.inPrints = true;
    m_newRow = true;
    m_pixels = {};
    {
        // Blocked so that clearing the current cell does not run showCurrent, which would
        // overwrite the new m_edit.
        const QSignalBlocker blocker(m_grid);
        m_grid->clearSelection();
        m_grid->setCurrentCell(-1, 0);
    }
    m_fillingSize = true;
    m_description->clear();
    showThumbnail({});
    m_fileName->clear();
    m_inPrints->setChecked(true);
    m_width->setValue(0);
    m_height->setValue(0);
    m_fillingSize = false;
    setEditing(true);
    m_description->setFocus();
}

bool TPictureForm::acceptEdit()
{
    // Having no edit counts as success, so callers such as addRow and moveRow can go on.
    if (!m_editing)
        return true;
    db::Database* db = m_context.records.db;
    // Without a database the edit stays open and no message is shown.
    if (!db)
        return false;
    // Starts from m_edit so the code, file name and thumbnail set by linking or pasting are kept.
    PictureRow row = m_edit;
    row.description = m_description->text();
    if (pictures()) {
        const MarginUnit unit = unitOf(m_context.records.prefs);
        row.inPrints = m_inPrints->isChecked();
        row.width = tenthsFrom(m_width->value(), unit);
        row.height = tenthsFrom(m_height->value(), unit);
        // A row included in output needs a width and a height above zero; focus moves to the first
        // field that fails.
        if (row.inPrints && (row.width <= 0 || row.height <= 0)) {
            warn(QStringLiteral("This field must contain a number greater than 0"));
            (row.width <= 0 ? m_width : m_height)->setFocus();
            return false;
        }
    }
    const bool reuse = m_context.records.prefs && m_context.records.prefs->flag(SettingKey::ReuseCodes);
    // A new row is inserted and a shown row updated; the ReuseCodes flag is passed through.
    if (Status s =
            savePictureRow(*db, m_table, m_owner, row, m_newRow ? PictureSave::NewRow : PictureSave::StoredRow, reuse);
        !s) {
        warn(s.message());
        return false;
    }
    // The pending image file is committed only after the row is saved. A commit failure warns, but
    // the saved row stands.
    if (Status s = m_pendingFile.commit(); !s)
        warn(s.message());
    m_newRow = false;
    m_editing = false;
    // Reselects the saved row by its code.
    reload(row.code);
    emit changed();
    return true;
}

void TPictureForm::cancelEdit()
{
    // Drops any image file written by takeImage for this edit; showCurrent then restores the
    // editors from m_rows.
    m_pendingFile.discard();
    m_newRow = false;
    showCurrent();
}

void TPictureForm::reject()
{
    if (m_editing) {
        // Stay keeps the dialog open. Keep saves, and the dialog stays open if saving fails. Drop
        // cancels the edit before closing.
        const PendingEdit pending = askKeepChanges(m_context.records.prompts, what());
        if (pending == PendingEdit::Stay || (pending == PendingEdit::Keep && !acceptEdit()))
            return;
        if (pending == PendingEdit::Drop)
            cancelEdit();
    }
    QDialog::reject();
}

void TPictureForm::deleteRow()
{
    const int row = currentRow();
    db::Database* db = m_context.records.db;
    // Deleting is refused while an edit is open.
    if (row < 0 || !db || m_editing)
        return;
    const PictureRow r = m_rows[row];
    Preferences* prefs = m_context.records.prefs;
    const BoxSound sound = prefs && prefs->flag(SettingKey::ErrorSound) ? BoxSound::Beep : BoxSound::Silent;
    if (pictures()) {
        bool ask = !prefs || prefs->flag(SettingKey::ConfirmPictureDeletions);
        bool deleteFile = true;
        if (!r.filename.isEmpty()) {
            // Only a row with a file name asks about its file. ask is passed in and written back
            // as the ConfirmPictureDeletions preference.
            deleteFile = QueryWithSquash(this,
                                         QStringLiteral("Do you also want to delete the image file \"%1\"? This will "
                                                        "affect any other picture records linked to this file.")
                                             .arg(r.filename),
                                         TQueryWithSquashForm::Kind::Question, ask, sound) == MessageResult::Yes;
            if (prefs)
                prefs->setFlag(SettingKey::ConfirmPictureDeletions, ask);
        }
        if (deleteFile && !r.filename.isEmpty()) {
            // Only a file inside the Pictures folder is ever removed.
            const PictureSource source = resolvePictureSource(m_context.places.picturesFolder(), r.filename);
            // A file is removed only when its source resolves to kind File. A failed removal
            // warns, but the row is still deleted.
            if (source.kind == PictureSource::Kind::File && !QFile::remove(source.path))
                warn(QStringLiteral("Unable to delete the file %1.").arg(QDir::toNativeSeparators(source.path)));
        }
    } else {
        // Object mode asks through ConfirmDelete; the confirm setting is stored back afterwards.
        bool confirm = !prefs || prefs->flag(SettingKey::ConfirmDeletions);
        if (!ConfirmDelete(this, what(), confirm, sound))
            return;
        if (prefs)
            prefs->setFlag(SettingKey::ConfirmDeletions, confirm);
    }
    if (Status s = deletePictureRow(*db, m_table, r.code); !s) {
        warn(s.message());
        return;
    }
    // The next selection is the following row, else the preceding one, else none. Example:
    // deleting row 2 of three selects the code of row 1.
    const std::optional<qint64> next = row + 1 < int(m_rows.size())
                                           ? m_rows[row + 1].code
                                           : (row > 0 ? std::optional(m_rows[row - 1].code) : std::nullopt);
    reload(next);
    emit changed();
}

bool TPictureForm::linkFile(const QString& path)
{
    if (!pictures())
        return false;
    Result<LinkedImage> linked = linkImageFile(m_context.places, path);
    if (!linked) {
        warn(linked.message());
        return false;
    }
    // Linking starts an edit, or a new row, when none is open.
    if (!m_editing)
        startEditing();
    // Any image file pasted earlier in this edit is dropped, since the row now points to the
    // linked file.
    m_pendingFile.discard();
    m_edit.filename = linked->filename;
    m_edit.thumbnail = linked->thumbnail;
    m_fileName->setText(QDir::toNativeSeparators(linked->filename));
    showThumbnail(linked->thumbnail);
    // The printed size is derived from the linked image's pixels.
    sizeFromPixels(linked->pixels);
    return true;
}

bool TPictureForm::takeImage(const QImage& picture)
{
    if (!pictures())
        return false;
    Result<Image> image = Image::fromQImage(picture);
    if (!image) {
        warn(image.message());
        return false;
    }
    if (!m_editing)
        startEditing();
    // A row without a code gets one now, because the image file is named after the code; code 57,
    // for example, gives base name "57".
    if (m_edit.code <= 0 && m_context.records.db) {
        const bool reuse = m_context.records.prefs && m_context.records.prefs->flag(SettingKey::ReuseCodes);
        Result<qint64> code = NextCode(*m_context.records.db, CodeKind::Pictures, reuse);
        if (!code) {
            warn(code.message());
            return false;
        }
        m_edit.code = *code;
    }
    PictureFormat format;
    // Without preferences the PictureFormat defaults are used.
    if (const Preferences* prefs = m_context.records.prefs) {
        format.extension = PictureFormat::extensionFor(prefs->text(SettingKey::PictureFileType));
        format.jpegQuality = int(prefs->integer(SettingKey::JpegQuality));
        format.pngInterlaced = prefs->flag(SettingKey::PngInterlaced);
    }
    Result<PendingPictureFile> file = writePictureFile(m_context.places, *image, QString::number(m_edit.code), format);
    if (!file) {
        warn(file.message());
        return false;
    }
    // The file stays pending until acceptEdit commits it or cancelEdit discards it.
    m_pendingFile = std::move(*file);
    m_edit.filename = m_pendingFile.filename();
    m_edit.thumbnail = makeThumbnail(*image);
    m_fileName->setText(QDir::toNativeSeparators(m_edit.filename));
    showThumbnail(m_edit.thumbnail);
    sizeFromPixels(image->size());
    return true;
}

bool TPictureForm::dropFiles(const QStringList& paths)
{
    // Each path becomes its own saved row. The first failure stops the loop; rows already dropped
    // stay saved.
    for (const QString& path : paths) {
        if (m_editing && !acceptEdit()) {
            warn(QStringLiteral("Unable to update current picture record."));
            return false;
        }
        addRow();
        // The description is the file's base name, cut to the 150-character field limit.
        m_description->setText(QFileInfo(path).completeBaseName().left(150));
        if (!linkFile(path)) {
            // A failed link or save cancels the new row before warning.
            cancelEdit();
            warn(QStringLiteral("Unable to drop image file ") + QDir::toNativeSeparators(path));
            return false;
        }
        if (!acceptEdit()) {
            cancelEdit();
            warn(QStringLiteral("Unable to drop image file ") + QDir::toNativeSeparators(path));
            return false;
        }
    }
    return true;
}

bool TPictureForm::moveRow(int row, int before)
{
    db::Database* db = m_context.records.db;
    if (!db || (m_editing && !acceptEdit()))
        return false;
    // When orderForMove gives no order, nothing is changed.
    const std::optional<double> order = orderForMove(m_rows, row, before);
    if (!order)
        return false;
    // The code is taken before reload so the moved row stays selected.
    const qint64 code = m_rows[row].code;
    if (Status s = setPictureOrder(*db, m_table, code, *order); !s) {
        warn(s.message());
        return false;
    }
    reload(code);
    emit changed();
    return true;
}

void TPictureForm::sizeFromPixels(QSize pixels)
{
    m_pixels = pixels;
    // The printed size comes from the pixel size and the context's horizontal and vertical dots
    // per inch; a clamped size is reported.
    const PrintedSize size = printedSize(pixels, m_context.dotsPerInchX, m_context.dotsPerInchY);
    const MarginUnit unit = unitOf(m_context.records.prefs);
    m_fillingSize = true;
    // Filling is flagged so setValue does not run keepRatio or start an edit.
    m_width->setValue(tenthsIn(size.width, unit));
    m_height->setValue(tenthsIn(size.height, unit));
    m_fillingSize = false;
    if (size.clamped)
        warn(QStringLiteral("The picture is too large to print at its full size; its printed size was reduced to "
                            "the largest that can be kept."));
}

void TPictureForm::keepRatio(bool fromWidth)
{
    if (m_fillingSize)
        return;
    // A size change by the user starts an edit before the other side is adjusted.
    startEditing();
    // The shape comes from the image just linked or pasted, or else from the stored thumbnail.
    QSize shape = m_pixels;
    if (shape.isEmpty()) {
        QImage thumbnail;
        if (thumbnail.loadFromData(m_edit.thumbnail))
            shape = thumbnail.size();
    }
    if (shape.isEmpty())
        return;
    // Example: a 400x300 image has ratio 1.333..., so a width of 4.00 gives a height of 3.00,
    // rounded to two decimals.
    const double ratio = double(shape.width()) / double(shape.height());
    // Raised so the paired field's valueChanged does not call keepRatio back.
    m_fillingSize = true;
    if (fromWidth)
        m_height->setValue(std::round(m_width->value() / ratio * 100) / 100);
    else
        m_width->setValue(std::round(m_height->value() * ratio * 100) / 100);
    m_fillingSize = false;
}

void TPictureForm::showThumbnailMenu(const QPoint& pos)
{
    QMenu menu(this);
    if (pictures()) {
        QAction* view = menu.addAction(QStringLiteral("&View..."), QKeySequence(Qt::CTRL | Qt::Key_W), this,
                                       &TPictureForm::viewFullSize);
        // View needs both a thumbnail and a file name.
        view->setEnabled(!m_edit.thumbnail.isEmpty() && !m_edit.filename.isEmpty());
        QAction* copy = menu.addAction(QStringLiteral("&Copy"), QKeySequence::Copy, this, &TPictureForm::copyImage);
        // Copy is offered only outside an edit and only when the row names a file.
        copy->setEnabled(!m_editing && !m_edit.filename.isEmpty());
        QAction* paste = menu.addAction(QStringLiteral("&Paste"), QKeySequence::Paste, this,
                                        [this] { takeImage(QGuiApplication::clipboard()->image()); });
        paste->setEnabled(m_paste->isEnabled());
        menu.addAction(QStringLiteral("&Scan..."), QKeySequence(Qt::Key_F5), this, &TPictureForm::scan);
        QAction* select =
            menu.addAction(QStringLiteral("Se&lect scanner..."), this, [this] { (void)selectScanner(true); });
        select->setEnabled(m_context.scanner != nullptr);
        menu.addAction(QStringLiteral("Link to &file..."), this, &TPictureForm::chooseFile);
    } else {
        // Object mode lists these entries, all disabled.
        for (const QString& verb : {QStringLiteral("&Copy"), QStringLiteral("&Paste"),
                                    QStringLiteral("Paste &special..."), QStringLiteral("&Insert")}) {
            QAction* a = menu.addAction(verb);
            a->setEnabled(false);
        }
    }
    menu.exec(m_thumbnail->mapToGlobal(pos));
}

void TPictureForm::chooseFile()
{
    // The file dialog reopens after a failed link, until the user cancels or a link succeeds.
    for (;;) {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Link to file"),
                                                          m_context.places.picturesFolder(), imageFilter());
        if (path.isEmpty() || linkFile(path))
            return;
    }
}

std::optional<QString> TPictureForm::selectScanner(bool again)
{
    // The scanner is chosen once a run, and again on request.
    static QString chosen;
    if (!m_context.scanner) {
        warn(QStringLiteral("No scanner is available."));
        return std::nullopt;
    }
    Result<QStringList> devices = m_context.scanner->devices();
    if (!devices) {
        warn(devices.message());
        return std::nullopt;
    }
    if (devices->isEmpty()) {
        warn(QStringLiteral("No scanner was found."));
        return std::nullopt;
    }
    // A previous choice is reused only while it is still among the listed devices.
    if (!again && devices->contains(chosen))
        return chosen;
    // A single device is chosen without asking.
    if (devices->size() == 1) {
        chosen = devices->first();
        return chosen;
    }
    bool ok = false;
    const QString device =
        QInputDialog::getItem(this, QStringLiteral("Select scanner"), QStringLiteral("Scanner"), *devices,
                              int(std::max<qsizetype>(0, devices->indexOf(chosen))), false, &ok);
    if (!ok)
        return std::nullopt;
    chosen = device;
    return chosen;
}

void TPictureForm::scan()
{
    const std::optional<QString> device = selectScanner(false);
    if (!device)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // acquire runs at its default resolution under a wait cursor, which is restored before the
    // result is checked.
    Result<QImage> image = m_context.scanner->acquire(*device);
    QApplication::restoreOverrideCursor();
    if (!image) {
        warn(image.message());
        return;
    }
    takeImage(*image);
}

void TPictureForm::copyImage()
{
    // Copying reads the full image file, not the thumbnail.
    const PictureSource source = resolvePictureSource(m_context.places.picturesFolder(), m_edit.filename);
    Result<Image> image =
        source.kind == PictureSource::Kind::File
            ? loadImageFile(source.path)
            : Result<Image>(makeError(ErrorCode::Io, QStringLiteral("Unable to open image file ") + m_edit.filename));
    if (!image) {
        warn(image.message());
        return;
    }
    QGuiApplication::clipboard()->setImage(image->toQImage());
}

void TPictureForm::viewFullSize()
{
    if (m_edit.filename.isEmpty())
        return;
    // The view is parented to this form and deleted on close; if appear fails it was never shown,
    // so it is deleted later.
    auto* view = new TBigForm(m_context.records.prefs, m_context.records.prompts, this);
    view->setAttribute(Qt::WA_DeleteOnClose);
    if (!view->appear(m_context.places.picturesFolder(), m_edit.filename, m_edit.description))
        view->deleteLater();
}

bool TPictureForm::exportObject(const QString& path)
{
    const int row = currentRow();
    if (row < 0)
        return false;
    QSaveFile file(path);
    // Export writes the current row's stored data. QSaveFile replaces the target only on commit,
    // after every byte has been written.
    if (!file.open(QIODevice::WriteOnly) || file.write(m_rows[row].thumbnail) != m_rows[row].thumbnail.size() ||
        !file.commit()) {
        warn(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}

bool TPictureForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lower && pictures()) {
        if (event->type() == QEvent::DragEnter) {
            // The drag is accepted only when it carries URLs, but the event is consumed either
            // way.
            auto* drag = static_cast<QDragEnterEvent*>(event);
            if (drag->mimeData()->hasUrls())
                drag->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            QStringList paths;
            // Only local file URLs are kept.
            for (const QUrl& url : drop->mimeData()->urls())
                if (url.isLocalFile())
                    paths << url.toLocalFile();
            drop->acceptProposedAction();
            dropFiles(paths);
            return true;
        }
    }
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int row = currentRow();
        if (key->modifiers() == Qt::ControlModifier && row >= 0) {
            if (key->key() == Qt::Key_Up && row > 0) {
                // Boundary row - 1 puts the row above its predecessor.
                moveRow(row, row - 1);
                return true;
            }
            if (key->key() == Qt::Key_Down && row + 1 < int(m_rows.size())) {
                // Boundaries count gaps, so row + 2 places the row after its successor. Example:
                // row 1 of four moves to boundary 3, after row 2.
                moveRow(row, row + 2);
                return true;
            }
        }
        // The Copy key on the grid copies the current row's image file.
        if (key->matches(QKeySequence::Copy) && pictures()) {
            copyImage();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tw
