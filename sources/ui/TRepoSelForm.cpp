/*
 * Sets up the repository chooser: a grid of code and name filled by listRepositories, with the
 * repositories help topic behind Help.
 */
#include "sources/ui/TRepoSelForm.h"

#include "sources/ui/SourceWindowHelpers.h"

namespace tw {

// TSourceChooser's constructor adds 60 to the widths 60 and 300, so the window opens 420 wide.
TRepoSelForm::TRepoSelForm(const RecordWindowContext& context, QWidget* parent)
    : TSourceChooser(context,
                     {QStringLiteral("RepoSelForm"),
                      QStringLiteral("Select Source Repository"),
                      QStringLiteral("RepositoryGrid"),
                      {QStringLiteral("Code"), QStringLiteral("Name")},
                      {60, 300},
                      RepositoriesHelpTopic,
                      listRepositories},
                     parent)
{}

}  // namespace tw
