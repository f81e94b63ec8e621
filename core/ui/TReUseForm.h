#pragma once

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
        QChar kind;  // 'P' or 'F'
        qint64 code = 0;
    };

    explicit TReUseForm(QWidget* parent = nullptr);
    void prepare(const QList<qint64>& unusedFamilies, const QList<qint64>& unusedPeople);
    std::optional<Choice> choice() const;

private:
    QListWidget* m_list;
    QLabel* m_hint;
};

}  // namespace tw
