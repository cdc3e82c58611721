#pragma once
// Where the teacher's own files (the table, the PDF) go: asked for in a save
// dialog that opens in the folder last used, else Documents, never in the
// pupils' folder unasked; only as the kinds the program writes.

#include <QString>

class QWidget;

namespace fd::results {

// The table's file, .xlsx or .csv (a name with no ending takes the kind
// chosen); empty where the teacher cancels, or names another kind (told why).
QString askTableFile(QWidget* parent);
// The PDF's file, ending in .pdf; empty where the teacher cancels.
QString askPdfFile(QWidget* parent);
// Tells that the table is written, offering to open it in the teacher's own spreadsheet program.
void tellTableWritten(QWidget* parent, const QString& path);

} // namespace fd::results
