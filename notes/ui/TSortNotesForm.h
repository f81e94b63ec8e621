#pragma once

#include <QDialog>

namespace tw {

// "Organise notes for ...": the record's notes in a grid whose rows are
// dragged into a new order, with their descriptions and privacy levels.
class TSortNotesForm : public QDialog {
    Q_OBJECT
};

}  // namespace tw
