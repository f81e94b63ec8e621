/*
 * Sets up the document chooser: a grid of code, title and author filled by listDocuments, with the
 * documents help topic behind Help.
 */
#include "sources/ui/TSourceSelForm.h"

#include "sources/ui/SourceWindowHelpers.h"

namespace tw {

// TSourceChooser's constructor adds 60 to the widths 60, 300 and 180, so the window opens 600
// wide.
TSourceSelForm::TSourceSelForm(const RecordWindowContext& context, QWidget* parent)
    : TSourceChooser(context,
                     {QStringLiteral("SourceSelForm"),
                      QStringLiteral("Select Source Document"),
                      QStringLiteral("DocumentGrid"),
                      {QStringLiteral("Code"), QStringLiteral("Title"), QStringLiteral("Author")},
                      {60, 300, 180},
                      DocumentsHelpTopic,
                      listDocuments},
                     parent)
{}

}  // namespace tw
