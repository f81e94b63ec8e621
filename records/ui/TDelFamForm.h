#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;

namespace tw {

// "Delete family": what is about to go, and whether the parents and the
// children go with it (both cleared each time it opens).
class TDelFamForm : public QDialog {
    Q_OBJECT
public:
    explicit TDelFamForm(QWidget* parent = nullptr);

    // The label: "You are about to delete this family" (from a family
    // window), "... N selected families", or "... family F12".
    void prepare(const QString& label);
    bool withParents() const;
    bool withChildren() const;

    static QString selectionLabel(int count);

signals:
    void helpRequested(int topic);

private:
    QLabel* m_label;
    QCheckBox* m_parents;
    QCheckBox* m_children;
};

}  // namespace tw
