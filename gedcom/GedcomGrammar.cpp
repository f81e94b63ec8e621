/*
 * Turns a grammar file into a tree of definitions and walks a GEDCOM file's lines against that
 * tree. ParseGrammar hangs each definition under the nearest open definition of a lower level,
 * below a root "GRAMMAR" node at level -1. GedcomWalk keeps a matching stack of open definitions
 * while reading lines from the GedcomReader. It hands each line a child of the top definition
 * accepts to the dispatch callback, and skips lines it cannot place together with their sub-lines.
 * The dispatch can lower the report threshold through setReportThreshold while the walk runs, so
 * what is reported depends on what the importer did just before.
 */
#include "gedcom/GedcomGrammar.h"

#include <QFile>

namespace tw {

namespace {

Error grammarError(const QString& path)
{
    return makeError(ErrorCode::WrongState, QStringLiteral("Error in GEDCOM grammar file ") + path);
}

// One definition line (upper case) into a node; false when it cannot be read.
bool parseDefinition(const QString& line, TGmrNode& node, QString* signature)
{
    const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return false;
    bool ok = false;
    node.level = parts[0].toInt(&ok);
    if (!ok || node.level < 0)
        return false;
    if (parts[1] == u"SIGNATURE") {
        *signature = line.mid(line.indexOf(QStringLiteral("SIGNATURE")) + 10);
        return true;
    }
    if (parts[1].startsWith(u'[')) {
        const qsizetype open = line.indexOf(u'['), close = line.indexOf(u']', open);
        if (close < 0)
            return false;
        // A bracketed list such as "[BIRT DEAT]" gives every word up to the first closing bracket
        // as an accepted tag; an empty bracket is a read error.
        node.tags = line.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts);
        if (node.tags.isEmpty())
            return false;
    } else if (parts[1].startsWith(u'@')) {
        if (parts.size() < 3)
            return false;
        // For "1 @XREF:INDI@ FAM {5}" the second word starts with '@', so the tag is the third
        // word, FAM. The XREF: part then gives xrefType INDI, and the braces give action 5.
        node.hasXRef = true;
        node.tags = {parts[2]};
    } else {
        node.tags = {parts[1]};
    }
    if (const qsizetype at = line.indexOf(QStringLiteral("XREF:")); at >= 0) {
        const qsizetype end = line.indexOf(u'@', at + 5);
        if (end < 0)
            return false;
        node.xrefType = line.mid(at + 5, end - at - 5);
    }
    if (const qsizetype open = line.indexOf(u'{'); open >= 0) {
        const qsizetype close = line.indexOf(u'}', open);
        if (close < 0)
            return false;
        const uint action = line.mid(open + 1, close - open - 1).trimmed().toUInt(&ok);
        // The action must fit in 16 bits; {70000} or a non-number fails the whole file.
        if (!ok || action > 65535)
            return false;
        node.action = quint16(action);
    }
    return true;
}

}  // namespace

Result<GedcomGrammar> ParseGrammar(QStringView text, const QString& path)
{
    GedcomGrammar grammar;
    grammar.root = std::make_unique<TGmrNode>();
    grammar.root->tags = {QStringLiteral("GRAMMAR")};
    // The nodes a new definition may hang under, by level.
    std::vector<TGmrNode*> open{grammar.root.get()};
    bool started = false;
    for (QStringView raw : text.split(u'\n')) {
        // Lines are upper-cased, so tags, XREF types and SIGNATURE match whatever case the file
        // used.
        const QString line = raw.toString().remove(u'\r').toUpper();
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';'))
            continue;
        // Anything before the first line that starts with '0' is skipped as preamble, even if it
        // is not a comment.
        if (!started && !line.startsWith(u'0'))
            continue;
        started = true;
        auto node = std::make_unique<TGmrNode>();
        QString signature;
        if (!parseDefinition(line, *node, &signature))
            return grammarError(path);
        if (!signature.isEmpty() || node->tags.isEmpty()) {
            grammar.signature = signature;
            continue;
        }
        // Definitions at the same or deeper level are closed first, so the levels 0,1,2,1 hang the
        // second 1 under the 0. The root is never popped.
        while (open.size() > 1 && open.back()->level >= node->level)
            open.pop_back();
        TGmrNode* made = node.get();
        open.back()->children.push_back(std::move(node));
        open.push_back(made);
    }
    // A file with no definitions at all is an error, like an unreadable line.
    if (grammar.root->children.empty())
        return grammarError(path);
    return grammar;
}

Result<GedcomGrammar> LoadGrammar(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return grammarError(path);
    // The file is read as Latin-1, one byte per character.
    return ParseGrammar(QString::fromLatin1(file.readAll()), path);
}

GedcomWalk::GedcomWalk(const GedcomGrammar& grammar, GedcomReader& reader, Dispatch dispatch, Log log)
    : m_grammar(grammar)
    , m_reader(reader)
    , m_dispatch(std::move(dispatch))
    , m_log(std::move(log))
{}

bool GedcomWalk::next()
{
    // m_have stays false once the reader has no more lines; run stops on that.
    m_have = m_reader.readLine(m_line);
    return m_have;
}

void GedcomWalk::skipDeeperThan(int level)
{
    // Leaves the first line at or above `level` as the current line, so run examines it without
    // reading again.
    while (next() && m_line.level > level) {
    }
}

void GedcomWalk::run()
{
    // The definitions that the coming lines may stand under, innermost last.
    std::vector<const TGmrNode*> open{m_grammar.root.get()};
    next();
    while (m_have && !m_reader.stopped()) {
        const TGmrNode* parent = open.back();
        // The top definition cannot hold this line. It is closed and the same line is tried
        // against the one below; the root's level -1 keeps any level 0 line from popping it.
        if (m_line.level <= parent->level) {
            open.pop_back();  // the line belongs further up
            continue;
        }
        // For example, a level 2 line directly under a level 0 record is logged, and it and any
        // deeper lines are passed over.
        if (m_line.level > parent->level + 1) {
            m_log(QStringLiteral("Line is more than one level below the line before it - ignoring it and its sub "
                                 "tags"),
                  m_line.text);
            skipDeeperThan(parent->level + 1);
            continue;
        }
        const TGmrNode* accepted = nullptr;
        for (const auto& child : parent->children)
            if (child->accepts(m_line.tag)) {
                accepted = child.get();
                break;
            }
        if (!accepted) {
            // Only lines at or above the threshold are reported. The threshold then goes back to
            // 1000, so one lowering covers one report.
            if (m_line.level <= m_threshold) {
                if (m_unplaced)
                    m_unplaced(m_line);
                else
                    m_log(m_line.tag + QStringLiteral(" tag invalid"), m_line.text);
                m_threshold = 1000;
            }
            // The unaccepted line is at parent level + 1, so this drops it with everything nested
            // under it.
            skipDeeperThan(parent->level + 1);
            continue;
        }
        // Dispatch comes before the push, so the importer may change the threshold before the
        // line's sub-lines are matched against this definition's children.
        m_dispatch(m_line, *accepted);
        open.push_back(accepted);
        next();
    }
}

}  // namespace tw
