#pragma once

#include "sources/ui/TSourceRecordForm.h"

#include <optional>

class QLineEdit;
class QPushButton;

namespace tw {

class TMemoEdit;

// "Source documents": the documents in title order with the current one's
// details, its repository, and new, delete, accept and cancel.
class TDocumentsForm : public TSourceRecordForm {
    Q_OBJECT
public:
    explicit TDocumentsForm(const RecordWindowContext& context, QWidget* parent = nullptr);

    // The repository box's buttons: link a new repository (from the
    // repositories window in add mode), one chosen from the list, open the
    // linked one, unlink it. Linking or unlinking is an edit of the document.
    void newRepository();
    void selectRepository();
    void editRepository();
    void removeRepository();
    // The repository the document shown links to (possibly not yet accepted).
    std::optional<qint64> repository() const { return m_repository; }

protected:
    Result<QList<SourceListEntry>> listRecords() override;
    Status showRecord(qint64 code) override;
    Result<qint64> saveRecord(qint64 code) override;
    Status removeRecord(qint64 code) override;
    QLineEdit* firstBox() const override { return m_title; }
    void editStateChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void linkRepository(std::optional<qint64> code);
    void showRepository();

    std::optional<qint64> m_repository;
    QLineEdit* m_title;
    QLineEdit* m_author;
    TMemoEdit* m_publication;
    TMemoEdit* m_notes;
    QLineEdit* m_repositorysRef;
    QLineEdit* m_media;
    QLineEdit* m_repositoryCode;
    QLineEdit* m_repositoryName;
    QPushButton* m_newRepository;
    QPushButton* m_selectRepository;
    QPushButton* m_editRepository;
    QPushButton* m_removeRepository;
};

}  // namespace tw
