#pragma once

#include "base/Result.h"
#include "search/SearchRunner.h"

#include <QString>

namespace tw {

class PrintJob;

// The shown columns of a result as a table on the job's pages: the
// headings in bold at the top of every page, then a line per row; each column as wide as its widest
// cell up to a limit ("Description" may take more), values cut to fit.
Status printSearchResult(PrintJob& job, const SearchResult& r);

// The shown columns as a text file: the headings, then a line per row,
// every value in double quotes (a quote inside doubled), comma-separated.
Status exportSearchResult(const QString& path, const SearchResult& r);

}  // namespace tw
