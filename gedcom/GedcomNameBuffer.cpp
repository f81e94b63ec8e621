/*
 * Holds the person's last NAME with its _ADATE, plus the collected name parts. hold swaps in a new
 * name and returns the previous one to become an alias; take and takeParts hand over and empty
 * their slots.
 */
#include "gedcom/GedcomNameBuffer.h"

namespace tw {

std::optional<GedcomNameBuffer::Held> GedcomNameBuffer::hold(const GedcomName& name)
{
    std::optional<Held> before = std::move(m_held);
    m_held = Held{name, std::nullopt};
    return before;
}

void GedcomNameBuffer::setDate(const QString& date)
{
    // A date arriving while no name is held is dropped.
    if (m_held)
        m_held->date = date;
}

std::optional<GedcomNameBuffer::Held> GedcomNameBuffer::take()
{
    std::optional<Held> held = std::move(m_held);
    m_held.reset();
    return held;
}

QHash<QString, QString> GedcomNameBuffer::takeParts()
{
    QHash<QString, QString> parts;
    parts.swap(m_parts);
    return parts;
}

}  // namespace tw
