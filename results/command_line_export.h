#pragma once
// fraction-drill --results FOLDER --export FILE: the folder's rounds written
// as a table with no window, in the order they were started. Qt Core only.

#include <QString>

namespace fd::results {

// Each unreadable file on standard error with its reason; 0 once FILE is
// written, 1 where the folder is not seen or FILE cannot be written, 2
// (nothing written) for a FILE that is neither .xlsx nor .csv.
int exportResults(const QString& folder, const QString& file);

} // namespace fd::results
