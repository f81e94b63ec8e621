#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QScrollArea;

namespace tw {

class Preferences;
class UserPrompts;

// The largest size a window for an image of `image` pixels may take on a
// work area of `screen`: the image's own size, each side at most the
// screen's; when a side is cut and shrinking is on, the other side is
// reduced by the same (smaller) ratio so that the whole image shows.
struct FullViewSize {
    QSize window;
    bool scaled = false;  // the image is drawn smaller, without scroll bars
};
FullViewSize fullViewSize(QSize image, QSize screen, bool shrink);

// A picture's file at full size, with printing and copying.
class TBigForm : public QDialog {
    Q_OBJECT
public:
    TBigForm(Preferences* prefs, UserPrompts* prompts, QWidget* parent = nullptr);

    // Reads the file (a Filename below the Pictures folder) and shows it;
    // false, after a message, when it cannot be read.
    bool appear(const QString& picturesFolder, const QString& filename, const QString& description);
    const QImage& image() const { return m_image; }
    bool isShrunk() const { return m_shrink; }
    void setShrink(bool shrink);
    // Prints on the printer the dialog chose: 0.7 inch margins, the image as
    // wide as the page allows (or as high), with the caption above it when asked.
    void printImage(bool withTitle);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void checkSize();
    void showMenu(const QPoint& pos);

    Preferences* m_prefs;
    UserPrompts* m_prompts;
    QImage m_image;
    bool m_shrink = true;
    bool m_inMenu = false;
    QScrollArea* m_scroll;
    QLabel* m_picture;
};

}  // namespace tw
