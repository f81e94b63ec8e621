#pragma once

#include "sources/ui/TSourceRecordForm.h"

#include <optional>

class QLineEdit;
class QPushButton;

namespace tw {

class TMemoEdit;

// "Source document repositories": the repositories in name order with the
// current one's details, "Visit site", and new, delete, accept and cancel.
class TRepositoriesForm : public TSourceRecordForm {
    Q_OBJECT
public:
    explicit TRepositoriesForm(const RecordWindowContext& context, QWidget* parent = nullptr);
    // Add mode: starts a new repository with the focus on the name and no
    // "&Close" until it is accepted or cancelled. Runs the window; the new
    // repository's code when one was accepted.
    static std::optional<qint64> addNew(const RecordWindowContext& context, QWidget* parent);
    // The same without running the window.
    void startAdding() { startAddMode(); }
    std::optional<qint64> newRepositoryCode() const { return addedCode(); }

    // "Visit site": the web site box's address in the system's browser,
    // when it is an http or https address; else the reason is shown.
    void visitSite();

protected:
    Result<QList<SourceListEntry>> listRecords() override;
    Status showRecord(qint64 code) override;
    Result<qint64> saveRecord(qint64 code) override;
    Status removeRecord(qint64 code) override;
    QLineEdit* firstBox() const override { return m_name; }
    void editStateChanged() override;

private:
    QLineEdit* m_name;
    TMemoEdit* m_address;
    QLineEdit* m_phone;
    QLineEdit* m_email;
    QLineEdit* m_webSite;
    QPushButton* m_visitSite;
    TMemoEdit* m_notes;
};

}  // namespace tw
