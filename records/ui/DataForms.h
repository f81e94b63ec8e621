#pragma once

#include "records/ui/DataFormContext.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace tw {

class TDataForm;

// The open person and family windows: at most one per record, all kept
// current when any of them saves or deletes.
class DataForms : public QObject {
    Q_OBJECT
public:
    // The context's openPerson and openFamily are this object's own.
    DataForms(DataFormContext context, QWidget* owner);

    // Brings the record's window forward, or opens one (a new code creates
    // the record with the presets).
    TDataForm* openPerson(qint64 code, const PersonPresets& presets = {});
    TDataForm* openFamily(qint64 code, const FamilyPresets& presets = {});
    // Shows every window's record as stored; closes those whose record is gone.
    void refreshAll();
    // Closes every window, asking about unsaved changes; false when one stays.
    bool closeAll();
    QList<TDataForm*> forms() const;

signals:
    void chartChanged(const ChartChanges& changes);
    void formsChanged();
    void helpRequested(int topic);

private:
    TDataForm* find(RecordKind kind, qint64 code) const;
    TDataForm* adopt(TDataForm* form);
    void place(TDataForm* form);

    DataFormContext m_context;
    QWidget* m_owner;
    QList<QPointer<TDataForm>> m_forms;
};

}  // namespace tw
