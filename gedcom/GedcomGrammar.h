#pragma once

#include "base/Result.h"
#include "gedcom/GedcomReader.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace tw {

// One definition of the grammar: the tags it accepts in its place, the
// record type a pointer on it must point to, whether it carries a record
// identifier, and the number of what the importer does with it.
struct TGmrNode {
    int level = -1;
    QStringList tags;
    QString xrefType;
    bool hasXRef = false;
    quint16 action = 0;
    std::vector<std::unique_ptr<TGmrNode>> children;

    bool accepts(const QString& tag) const { return tags.contains(tag); }
};

struct GedcomGrammar {
    std::unique_ptr<TGmrNode> root;  // "GRAMMAR", level -1
    QString signature;
};

// The grammar file's text as a tree; an error naming the file when a line
// cannot be read ("Error in GEDCOM grammar file " and the path).
Result<GedcomGrammar> ParseGrammar(QStringView text, const QString& path);
Result<GedcomGrammar> LoadGrammar(const QString& path);

// Matches every line of the file against the grammar and hands each
// accepted line, with the definition that accepted it, to `dispatch`.
// Lines the grammar does not place where they stand are logged once
// ("TAG tag invalid") and dropped with their sub-lines; a line more than
// one level below the one before it is logged and dropped likewise, and
// reading goes on.
class GedcomWalk {
public:
    using Dispatch = std::function<void(const GedcomLine& line, const TGmrNode& node)>;
    using Log = std::function<void(const QString& message, const QString& line)>;
    using Unplaced = std::function<void(const GedcomLine& line)>;

    GedcomWalk(const GedcomGrammar& grammar, GedcomReader& reader, Dispatch dispatch, Log log);
    void run();
    // Where lines the grammar does not place go instead of the log's
    // "tag invalid": a tag out of place is not an error of the file.
    void setUnplacedHook(Unplaced unplaced) { m_unplaced = std::move(unplaced); }
    // Lines deeper than this are not reported when invalid (an importer
    // action lowers it for a record); back to 1000 after each report.
    void setReportThreshold(int level) { m_threshold = level; }

private:
    bool next();
    void skipDeeperThan(int level);

    const GedcomGrammar& m_grammar;
    GedcomReader& m_reader;
    Dispatch m_dispatch;
    Log m_log;
    Unplaced m_unplaced;
    GedcomLine m_line;
    bool m_have = false;
    int m_threshold = 1000;
};

}  // namespace tw
