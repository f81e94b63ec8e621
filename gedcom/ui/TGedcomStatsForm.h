#pragma once

#include "gedcom/GedcomImport.h"

#include <QDialog>

namespace tw {

// "GEDCOM import complete": the submitter, the counts, and a way into the log.
class TGedcomStatsForm : public QDialog {
    Q_OBJECT
public:
    TGedcomStatsForm(const GedcomImportStatistics& statistics, const QString& logFile, QWidget* parent = nullptr);

private:
    QString m_logFile;
};

}  // namespace tw
