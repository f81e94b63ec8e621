#pragma once

#include "records/PersonEditing.h"
#include "records/ui/TDataForm.h"
#include "settings/PickLists.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tw {

// The person data window: names, sex, the four events, the deceased flag,
// user-defined fields, the family the person is a child of and the
// marriages in order, with the person's layers and aliases.
class TPersonForm : public TDataForm {
    Q_OBJECT
public:
    // A code with no person creates one with the presets and saves it.
    TPersonForm(const DataFormContext& context, qint64 code, const PersonPresets& presets = {},
                QWidget* parent = nullptr);

    bool save() override;
    bool reload() override;

    QLineEdit* surnameBox() const { return m_surname; }
    QLineEdit* firstnamesBox() const { return m_firstnames; }
    QLineEdit* dateBox(PersonEvent event) const { return m_dates[event]; }
    QLineEdit* placeBox(PersonEvent event) const { return m_places[event]; }
    QRadioButton* maleButton() const { return m_male; }
    QRadioButton* femaleButton() const { return m_female; }
    QCheckBox* deceasedBox() const { return m_dead; }
    QLineEdit* childOfLine() const { return m_childOfLine; }
    QListWidget* marriageList() const { return m_marriages; }
    QToolButton* autoSortButton() const { return m_autoSort; }

    // The family menu's commands, for the child-of line (false) or the
    // marriage list (true).
    void identifyFamily(bool marriage, qint64 family);
    void removeFamily(bool marriage);
    void toggleDefinite(bool marriage);
    void addFamily(bool marriage);
    void refreshLayers() override;

protected:
    void deleteRecord() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void display(const PersonEdit& person);
    void showFamilies();
    void showLayers();
    void openLayersMenu(const QPoint& at);
    PersonEdit current() const;
    void deathOrBurialChanged();
    void openFamilyMenu(bool marriage, const QPoint& at);
    void openPickList(QLineEdit* box, PickListKind kind);
    void showAliasIndicator();

    PersonEdit m_stored;  // as loaded or last saved
    qint64 m_childOf = 0;
    bool m_childDefinite = true;
    QList<LinkEntry> m_marriageEntries;

    QLineEdit* m_surname;
    QToolButton* m_upper;
    QLineEdit* m_firstnames;
    QRadioButton* m_male;
    QRadioButton* m_female;
    QLabel* m_sexIcon;
    PerEvent<QLineEdit*> m_dates{};
    PerEvent<QLineEdit*> m_places{};
    QCheckBox* m_dead;
    QCheckBox* m_changed;
    QLabel* m_lastUpdated;
    QLineEdit* m_childOfLine;
    QListWidget* m_marriages;
    QLabel* m_marriageCount;
    QToolButton* m_autoSort;
    QListWidget* m_layers;
    QLabel* m_layerCount;
    QPushButton* m_aliases = nullptr;
};

}  // namespace tw
