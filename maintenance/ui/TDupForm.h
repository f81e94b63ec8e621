#pragma once

#include "core/ui/RecordWindowRules.h"
#include "maintenance/Duplicates.h"
#include "records/ui/DataFormContext.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tw {

class DataForms;
class DuplicateSearch;

// "Identify and remove duplicate ...": the record to keep, the records that
// may be the same (found by a search that runs in slices, so the window
// stays responsive and Stop works, or added by hand), and the merge of the
// selected ones into the kept record.
class TDupForm : public QDialog {
    Q_OBJECT
public:
    // The context's database, preferences, prompts, record rules, chart
    // observer and database settings are used; "Details" opens the data
    // forms as windows of this one, so they stay usable beside it.
    TDupForm(DuplicateKind kind, const DataFormContext& context, QWidget* parent = nullptr);
    ~TDupForm() override;

    // Chooses the kept record and those added by hand: the record chooser
    // of the kind unless set (tests set their own).
    void setChooser(std::function<std::optional<qint64>()> chooser) { m_chooser = std::move(chooser); }
    // Shows a record as the one to keep; false (with the message shown)
    // when it cannot be read.
    bool setKept(qint64 code);
    qint64 kept() const { return m_kept; }
    bool isSearching() const { return m_search != nullptr; }

    QListWidget* candidateList() const { return m_list; }

    void reject() override;

signals:
    void helpRequested(int topic);
    // After a merge (the chart's observer has been told), or a save in a
    // data form opened from here.
    void chartChanged(const ChartChanges& changes);

private:
    std::optional<qint64> choose();
    RecordWindowContext recordWindows();
    void select();
    void showDetails();
    void toggleSearch();
    void searchSlice();
    void stopSearch();
    void addByHand();
    void mergeSelected();
    void clearCandidates();
    void updateControls();

    DuplicateKind m_kind;
    DataFormContext m_context;
    DataForms* m_details = nullptr;
    std::function<std::optional<qint64>()> m_chooser;
    qint64 m_kept = 0;
    std::unique_ptr<DuplicateSearch> m_search;
    int m_foundBySearch = 0;
    QTimer m_slices;

    QLineEdit* m_keptEdit;
    QPushButton* m_select;
    QPushButton* m_detailsButton;
    QPushButton* m_searchButton;
    QLabel* m_listLabel;
    QListWidget* m_list;
    QPushButton* m_delete;
    QPushButton* m_add;
    QLabel* m_info;
};

}  // namespace tw
