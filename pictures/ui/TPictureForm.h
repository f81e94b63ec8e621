#pragma once

#include "core/ui/RecordWindowRules.h"
#include "pictures/ImageFile.h"
#include "pictures/PictureLinking.h"
#include "pictures/PictureStore.h"

#include <QDialog>
#include <QTableWidget>

#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tw {

class Scanner;

// What the picture window needs besides the database.
struct PictureFormContext {
    RecordWindowContext records;
    PicturePlaces places;
    // The printer's resolution, for the printed size of a new image.
    double dotsPerInchX = 300;
    double dotsPerInchY = 300;
    Scanner* scanner = nullptr;  // none: scanning is not offered
};

// The rows of the grid, which the user reorders by dragging a row to
// another place (a line shows where it will go).
class PictureGrid : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;

signals:
    // The row was dropped before the row `before` (the row count: at the end).
    void rowMoved(int row, int before);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int boundaryAt(int y) const;

    int m_pressedRow = -1;
    QPoint m_pressedAt;
    int m_boundary = -1;  // the row the dragged one would go before, while dragging
};

// The pictures (or objects) of one record: the list in its order, the
// current one's thumbnail, description, file and printed size; new rows by
// linking a file, pasting, scanning or dropping files; reordering by drag.
class TPictureForm : public QDialog {
    Q_OBJECT
public:
    TPictureForm(PictureFormContext context, PictureTable table, PictureOwner owner, const QString& caption,
                 qint64 firstCode = -1, QWidget* parent = nullptr);
    ~TPictureForm() override;

    // The commands, as the buttons and menus run them. A failure is shown
    // to the user and leaves the row as it was.
    void addRow();
    bool acceptEdit();
    void cancelEdit();
    void deleteRow();
    bool linkFile(const QString& path);
    bool takeImage(const QImage& image);  // paste and scan
    bool dropFiles(const QStringList& paths);
    bool moveRow(int row, int before);
    void viewFullSize();
    bool exportObject(const QString& path);

    bool isEditing() const { return m_editing; }
    PictureGrid* grid() const { return m_grid; }
    QLabel* thumbnail() const { return m_thumbnail; }
    QLineEdit* descriptionBox() const { return m_description; }
    QLabel* fileNameLabel() const { return m_fileName; }
    QCheckBox* inPrintsBox() const { return m_inPrints; }
    QDoubleSpinBox* widthBox() const { return m_width; }
    QDoubleSpinBox* heightBox() const { return m_height; }
    const QList<PictureRow>& rows() const { return m_rows; }

signals:
    void changed();  // a row was stored or deleted

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pictures() const { return m_table == PictureTable::Pictures; }
    QString what() const;
    void reload(std::optional<qint64> select);
    void showCurrent();
    void setEditing(bool editing);
    void startEditing();
    void showThumbnail(const QByteArray& bmp);
    void sizeFromPixels(QSize pixels);
    void keepRatio(bool fromWidth);
    void updateCommands();
    void showThumbnailMenu(const QPoint& pos);
    void chooseFile();
    void scan();
    // The scanner to use: the one chosen before in this run, or the user's
    // choice when there are several (always with `again`).
    std::optional<QString> selectScanner(bool again);
    void copyImage();
    void warn(const QString& message);
    int currentRow() const;

    PictureFormContext m_context;
    PictureTable m_table;
    PictureOwner m_owner;
    QList<PictureRow> m_rows;
    // The row being edited (a new one has no place in m_rows yet).
    PictureRow m_edit;
    bool m_editing = false;
    bool m_newRow = false;
    QSize m_pixels;                    // of the image behind the row being edited, when known
    PendingPictureFile m_pendingFile;  // a pasted or scanned image until its row is stored
    bool m_fillingSize = false;

    PictureGrid* m_grid;
    QGroupBox* m_lower;
    QLabel* m_thumbnail;
    QLineEdit* m_description;
    QLabel* m_fileName = nullptr;
    QCheckBox* m_inPrints = nullptr;
    QDoubleSpinBox* m_width = nullptr;
    QDoubleSpinBox* m_height = nullptr;
    QPushButton* m_link = nullptr;
    QPushButton* m_paste;
    QPushButton* m_scan = nullptr;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_accept;
    QPushButton* m_cancel;
};

}  // namespace tw
