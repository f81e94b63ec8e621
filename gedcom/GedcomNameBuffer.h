#pragma once

#include "gedcom/GedcomValues.h"

#include <QHash>
#include <QString>

#include <optional>

namespace tw {

// The names of the person being read that wait for the end of the record:
// under "last occurrence wins" the NAME read last becomes the person's
// name and every earlier one an alias, each with its own date of change
// (_ADATE); and the name parts (NPFX, GIVN, SPFX, SURN, NSFX) that go
// into user fields.
class GedcomNameBuffer {
public:
    struct Held {
        GedcomName name;
        std::optional<QString> date;  // its _ADATE
    };

    // Holds a name; gives back the one held before it, which is no longer
    // the last.
    std::optional<Held> hold(const GedcomName& name);
    // The date of change of the name held (nothing when none is held).
    void setDate(const QString& date);
    const std::optional<Held>& held() const { return m_held; }
    std::optional<Held> take();

    bool hasPart(const QString& tag) const { return m_parts.contains(tag); }
    void setPart(const QString& tag, const QString& value) { m_parts.insert(tag, value); }
    bool hasParts() const { return !m_parts.isEmpty(); }
    QHash<QString, QString> takeParts();

private:
    std::optional<Held> m_held;
    QHash<QString, QString> m_parts;
};

}  // namespace tw
