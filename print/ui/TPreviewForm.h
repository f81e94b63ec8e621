#pragma once

#include "print/PreviewSurface.h"

#include <QDialog>
#include <QPicture>

#include <memory>

class QLineEdit;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace tw {

class PreviewPageView;

// "Print preview": one page of a preview at a time, scaled, with page
// stepping, zoom by dragging and right-clicking, copying and printing of
// the pages. Pages that arrive while it is open are counted as they come.
// Closing it deletes the page files.
class TPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TPreviewForm(std::shared_ptr<PreviewPages> pages, QWidget* parent = nullptr);
    ~TPreviewForm() override;

    // The printer that "Print" uses; the system's default one when none.
    void setPrinter(QPrinter* printer) { m_printer = printer; }

    int page() const { return m_page; }
    int pageCount() const { return m_pages->count(); }
    double scale() const { return m_scale; }
    bool pageLoaded() const { return m_loaded; }
    const QPicture& picture() const { return m_picture; }
    int beeps() const { return m_beeps; }

    void showPage(int page);
    void wholePage();
    // A left-button press and release on the page, in its own pixels.
    void zoomIn(QPoint pressed, QPoint released);
    void zoomOut(QPoint at);
    // The part of the page in sight, in the page's own pixels.
    QRect visiblePage() const;
    // The page as an image, on the clipboard.
    void copyPage();

    QLineEdit* pageBox() const { return m_pageBox; }
    QPushButton* firstButton() const { return m_first; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* lastButton() const { return m_last; }
    QPushButton* wholeButton() const { return m_whole; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* printButton() const { return m_print; }
    QWidget* pageView() const;
    QScrollArea* pageArea() const { return m_area; }

signals:
    void helpRequested();

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class PreviewPageView;
    void beep();
    void jump();
    void print();
    void pagesAdded();
    void updateControls();
    void setScale(double scale, QPoint anchor, QPoint anchorInView);

    std::shared_ptr<PreviewPages> m_pages;
    QPrinter* m_printer = nullptr;
    QPicture m_picture;
    bool m_loaded = false;
    int m_page = 0;
    double m_scale = 1.0;
    int m_beeps = 0;
    bool m_placed = false;

    QLineEdit* m_pageBox;
    QPushButton* m_first;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_last;
    QPushButton* m_whole;
    QPushButton* m_copy;
    QPushButton* m_print;
    QPushButton* m_help;
    QPushButton* m_close;
    QScrollArea* m_area;
    PreviewPageView* m_view;
};

// The printer's lines in the print range window.
QString describePrinter(const QPrinter& printer);

}  // namespace tw
