/*
 * Declares the data window for one family record. Alongside its line edits, child list and
 * buttons, it holds the loaded record, both parents' codes and definite flags, the child link
 * entries and a pending removal. The person menu commands act on one member picked by the Member
 * enum. Save and reload override the base form's record hooks.
 */
#pragma once

#include "records/FamilyEditing.h"
#include "records/ui/TDataForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace tw {

// The family data window: father and mother, marriage and divorce,
// user-defined fields and the children in order.
class TFamilyForm : public TDataForm {
    Q_OBJECT
public:
    // A code with no family creates one with the presets and saves it.
    TFamilyForm(const DataFormContext& context, qint64 code, const FamilyPresets& presets = {},
                QWidget* parent = nullptr);

    bool save() override;
    bool reload() override;

    // Selects the link a person menu command acts on: the father slot, the mother slot or the
    // child list.
    enum class Member {
        Father,
        Mother,
        Child
    };
    // The person menu's commands.
    void identifyPerson(Member member, qint64 person);
    void removePerson(Member member);
    void toggleDefinite(Member member);
    void addPerson(Member member);

    // These accessors hand out the live controls, so callers outside the form can read or drive
    // them directly.
    QLineEdit* fatherLine() const { return m_father; }
    QLineEdit* motherLine() const { return m_mother; }
    QLineEdit* marriageDateBox() const { return m_marriageDate; }
    QLineEdit* marriagePlaceBox() const { return m_marriagePlace; }
    QListWidget* childList() const { return m_children; }
    QToolButton* autoSortButton() const { return m_autoSort; }

protected:
    void deleteRecord() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void refreshLayers() override;

private:
    void buildControls();
    void display(const FamilyEdit& family);
    void openLayerMenu(const QPoint& at);
    void showMembers();
    FamilyEdit current() const;
    void openPersonMenu(Member member, const QPoint& at);
    qint64 memberCode(Member member) const;

    FamilyEdit m_stored;
    // Each parent has its own code and definite flag, kept apart from the text shown in the father
    // and mother lines.
    qint64 m_fatherCode = 0, m_motherCode = 0;
    bool m_fatherDefinite = true, m_motherDefinite = true;
    QList<LinkEntry> m_childEntries;
    PendingRemoval m_removal;

    QLineEdit* m_father;
    QLineEdit* m_mother;
    QLineEdit* m_marriageDate;
    QLineEdit* m_marriagePlace;
    QLineEdit* m_divorceDate;
    QLineEdit* m_divorcePlace;
    QListWidget* m_children;
    QLabel* m_childCount;
    QToolButton* m_autoSort;
    QCheckBox* m_changed;
    QLabel* m_lastUpdated;
    QLineEdit* m_layer;
};

}  // namespace tw
