#pragma once

#include "settings/Preferences.h"

#include <QDialog>
#include <QListWidget>

#include <functional>

class QRadioButton;
class QFrame;

namespace tw {

// A list of the customisation window that takes entries dragged from
// either list and hands the move to the window.
class ButtonEntryList : public QListWidget {
    Q_OBJECT
public:
    using MoveHandler = std::function<void(ButtonEntryList* from, ButtonEntryList* to, int row)>;
    ButtonEntryList(MoveHandler onDrop, QWidget* parent);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    MoveHandler m_onDrop;
};

// "Customise button bar": which buttons the bar shows, in which order with
// which spaces, on which side of the window, and their hover colour.
class TCustomButtonForm : public QDialog {
    Q_OBJECT
public:
    // colourChooser: the colour dialog (empty: Qt's own).
    TCustomButtonForm(Preferences& prefs, std::function<std::optional<QColor>(const QColor&)> colourChooser,
                      QWidget* parent = nullptr);

    ButtonEntryList* availableList() const { return m_available; }
    ButtonEntryList* barList() const { return m_bar; }
    // Moves the selected entries of one list to a row of the same or the
    // other list, by the bar's rules: spaces stay available for ever and
    // vanish when taken off the bar.
    void moveSelected(ButtonEntryList* from, ButtonEntryList* to, int row);
    // The chosen layout, side and colour into the preferences.
    void store();
    void accept() override;

private:
    QListWidgetItem* entry(const QString& name) const;

    Preferences& m_prefs;
    std::function<std::optional<QColor>(const QColor&)> m_chooseColour;
    ButtonEntryList* m_available;
    ButtonEntryList* m_bar;
    QRadioButton* m_sides[4];
    QFrame* m_colourSample;
    QColor m_hover;
};

}  // namespace tw
