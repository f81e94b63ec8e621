#pragma once

#include "core/RecordKind.h"

#include <QDialog>

#include <optional>

class QLabel;
class QListWidget;

namespace tw {

// "Re-use a person or family code": the codes no family or person uses
// below the highest one, families first.
class TReUseForm : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        RecordKind kind = RecordKind::Person;
        qint64 code = 0;
    };

    explicit TReUseForm(QWidget* parent = nullptr);
    void prepare(const QList<qint64>& unusedFamilies, const QList<qint64>& unusedPeople);
    std::optional<Choice> choice() const;

private:
    static constexpr int KindRole = Qt::UserRole;
    static constexpr int CodeRole = Qt::UserRole + 1;

    QListWidget* m_list;
    QLabel* m_hint;
};

}  // namespace tw
