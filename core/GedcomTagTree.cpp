/*
 * Builds, once per record kind, a fixed tree of GEDCOM tags offered for user-defined fields, and
 * converts between stored tag lists, paths of child positions into that tree, and a one-line text
 * form. findTagNode maps up to three stored tags to a path, tagsOfNode maps a path back to tags,
 * and tagPathLine prints tags after an INDI or FAM prefix. Position 0 at the top level is the
 * "(none)" entry, so the path {0} stands for having no tag.
 */
#include "core/GedcomTagTree.h"

#include <functional>

namespace tw {

namespace {

// The text is the whole "TAG = Label" line; TagNode::tag() cuts the tag back out of it.
TagNode node(const char16_t* text, QList<TagNode> children = {})
{
    return {QString::fromUtf16(text), std::move(children)};
}

// Where an event's date and place go: under its tag, or in the record's own
// fields (the vital events and marriage and divorce have them).
enum class DateAndPlace {
    Tags,
    OwnFields
};

// Result order: the age node, AGNC, CAUS, then DATE and PLAC only for Tags, then TYPE. familyTree
// relies on these positions when it inserts HUSB.
QList<TagNode> eventDetails(DateAndPlace dateAndPlace, const char16_t* age = u"AGE = Age")
{
    QList<TagNode> details{node(age), node(u"AGNC = Agency"), node(u"CAUS = Cause")};
    if (dateAndPlace == DateAndPlace::Tags)
        details << node(u"DATE = Date");
    if (dateAndPlace == DateAndPlace::Tags)
        details << node(u"PLAC = Place");
    details << node(u"TYPE = Type");
    return details;
}

QList<TagNode> personTree()
{
    auto event = [](const char16_t* text) {
        return node(text, eventDetails(DateAndPlace::Tags));
    };
    // Birth, christening, death and burial have their own date and place fields.
    auto vital = [](const char16_t* text) {
        return node(text, eventDetails(DateAndPlace::OwnFields));
    };
    auto plain = [](const char16_t* text) {
        return node(text);
    };
    return {plain(u"(none)"),
            plain(u"AFN = Ancestral File record num"),
            event(u"BAPM = Baptism"),
            event(u"BARM = Bar Mitzvah"),
            event(u"BASM = Bas Mitzvah"),
            vital(u"BIRT = Birth"),
            event(u"BLES = Blessing"),
            vital(u"BURI = Burial"),
            event(u"CAST = Caste"),
            event(u"CENS = Census"),
            vital(u"CHR = Christening"),
            event(u"CHRA = Adult christening"),
            event(u"CONF = Confirmation"),
            event(u"CREM = Cremation"),
            vital(u"DEAT = Death"),
            event(u"DSCR = Physical description"),
            event(u"EDUC = Education"),
            event(u"EMIG = Emigration"),
            event(u"EVEN = Misc. event"),
            event(u"FCOM = First communion"),
            event(u"GRAD = Graduation"),
            event(u"IDNO = Identification number"),
            event(u"IMMI = Immigration"),
            node(u"NAME = Name", {node(u"GIVN = Given name"), node(u"NPFX = Prefix"), node(u"NSFX = Suffix"),
                                  node(u"SPFX = Surname prefix"), node(u"SURN = Surname")}),
            event(u"NATI = Nationality"),
            event(u"NATU = Naturalisation"),
            event(u"NCHI = Nunber of children"),
            event(u"NMR = Number of marriages"),
            event(u"OCCU = Occupation"),
            event(u"ORDN = Ordination"),
            event(u"PROB = Probate"),
            event(u"PROP = Property"),
            plain(u"REFN = Reference number"),
            event(u"RELI = Religion"),
            event(u"RESI = Residence"),
            plain(u"RESN = Restriction"),
            node(u"RETI = Retirement", eventDetails(DateAndPlace::Tags, u"AGE = AGe")),
            plain(u"RFN = File record number"),
            plain(u"RIN = Record ident number"),
            event(u"SSN = Social Security number"),
            event(u"TITL = Title"),
            event(u"WILL = Will signed")};
}

QList<TagNode> familyTree()
{
    // dateAndPlace decides whether DATE and PLAC appear; DIV and MARR pass OwnFields.
    auto event = [](const char16_t* text, DateAndPlace dateAndPlace = DateAndPlace::Tags) {
        QList<TagNode> details = eventDetails(dateAndPlace);
        // The spouses' ages: after CAUS (and DATE), and after TYPE.
        details.insert(dateAndPlace == DateAndPlace::Tags ? 4 : 3, node(u"HUSB = Husband", {node(u"AGE = Age")}));
        details << node(u"WIFE = Wife", {node(u"AGE = Age")});
        return node(text, details);
    };
    auto plain = [](const char16_t* text) {
        return node(text);
    };
    return {plain(u"(none)"),
            event(u"ANUL = Annulment"),
            event(u"CENS = Census"),
            event(u"DIV = Divorce", DateAndPlace::OwnFields),
            event(u"DIVF = Divorced filed"),
            event(u"ENGA = Engagement"),
            event(u"EVEN = Misc. event"),
            event(u"MARB = Banns"),
            event(u"MARC = Contract"),
            event(u"MARL = Licence"),
            event(u"MARR = Marriage", DateAndPlace::OwnFields),
            event(u"MARS = Settlement"),
            plain(u"NCHI = Number of children"),
            plain(u"REFN = Reference number"),
            plain(u"RESN = Restriction"),
            plain(u"RIN = Record ident number")};
}

// Position of the first direct child with that tag, or -1; only one level is searched.
int childWithTag(const QList<TagNode>& nodes, const QString& tag)
{
    for (int i = 0; i < int(nodes.size()); ++i)
        if (nodes[i].tag() == tag)
            return i;
    return -1;
}

}  // namespace

const QList<TagNode>& gedcomTagTree(RecordKind kind)
{
    // Function-local statics build each tree on first use and share it with every later call; any
    // kind other than Family gets the person tree.
    static const QList<TagNode> person = personTree();
    static const QList<TagNode> family = familyTree();
    return kind == RecordKind::Family ? family : person;
}

TagPath findTagNode(RecordKind kind, const QStringList& tags)
{
    const QList<TagNode>& tree = gedcomTagTree(kind);
    // A missing or empty first tag (value() past the end of the list gives an empty string) means
    // "(none)".
    if (tags.value(0).isEmpty())
        return {0};
    // The first tag at any level, in tree order, after "(none)".
    TagPath path;
    // Depth-first: each node is compared before its children, and its children are searched before
    // its next sibling; position 0 is skipped only at the top level, where at is empty. With the
    // person tree and first tag AGE: AFN (1) has no children, BAPM (2) does not match, and its
    // child 0 is AGE, giving {2, 0}.
    std::function<bool(const QList<TagNode>&, TagPath)> search = [&](const QList<TagNode>& nodes, TagPath at) {
        for (int i = at.isEmpty() ? 1 : 0; i < int(nodes.size()); ++i) {
            TagPath here = at;
            here << i;
            if (nodes[i].tag() == tags[0]) {
                path = here;
                return true;
            }
            if (search(nodes[i].children, here))
                return true;
        }
        return false;
    };
    if (!search(tree, {}))
        return {};
    // search keeps only the path, so the node is found again by walking it from the root.
    const TagNode* current = &tree[path[0]];
    for (int p = 1; p < int(path.size()); ++p)
        current = &current->children[path[p]];
    // Only the second and third tags are matched, each among the current node's direct children. A
    // node with no children ends the walk and later tags are ignored (AFN plus AGE gives {1}),
    // while a missing child makes the whole result empty.
    for (int level = 1; level < 3 && !tags.value(level).isEmpty(); ++level) {
        if (current->children.isEmpty())
            break;
        const int child = childWithTag(current->children, tags[level]);
        if (child < 0)
            return {};
        path << child;
        current = &current->children[child];
    }
    return path;
}

QStringList tagsOfNode(RecordKind kind, const TagPath& path)
{
    QStringList tags;
    // An empty path and {0} both mean "(none)" and give no tags.
    if (path.isEmpty() || path == TagPath{0})
        return tags;
    const QList<TagNode>* nodes = &gedcomTagTree(kind);
    for (int i : path) {
        // Any out-of-range position makes the whole result empty rather than a partial list.
        if (i < 0 || i >= int(nodes->size()))
            return {};
        tags << (*nodes)[i].tag();
        nodes = &(*nodes)[i].children;
    }
    return tags;
}

QString tagPathLine(RecordKind kind, const QStringList& tags)
{
    if (tags.isEmpty() || tags[0].isEmpty())
        return {};
    // Each non-empty tag is followed by one space, the last included: Family with MARR, HUSB, AGE
    // gives "FAM MARR HUSB AGE ". Empty tags in between are skipped.
    QString line = kind == RecordKind::Family ? QStringLiteral("FAM ") : QStringLiteral("INDI ");
    for (const QString& tag : tags)
        if (!tag.isEmpty())
            line += tag + u' ';
    return line;
}

}  // namespace tw
