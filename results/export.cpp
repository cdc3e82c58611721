/*
 * Builds tables of rounds in memory as Sheets of typed Cells, then writes them as .csv or .xlsx.
 * exportRounds picks the format by the path's ending: a .csv gets the rounds sheet alone, an .xlsx
 * the tasks sheet as well. The lists in columns.h give the headers and their order, and the cells
 * must keep to it. Both formats end in saveBytes, which replaces the target whole. On failure the
 * reason goes to *error, which must not be null, and false is returned; the optional stop flag is
 * looked at between steps and handed to the final write.
 */
#include "export.h"

#include "c_numeric.h"
#include "columns.h"
#include "whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cmath>

namespace fd::results {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
// A string_view need not end in a null, so its size is passed along.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
QString yesNo(bool b) { return b ? QStringLiteral("да") : QStringLiteral("нет"); }
// Seconds to a tenth; a figure no round can take (a forged file's 1e308) is left out as 0.
double tenths(double seconds)
{
    // 12.36 becomes 123.6, then 124, then 12.4. NaN and infinity fail isfinite and give 0 too.
    return std::isfinite(seconds) && std::abs(seconds) < 1e9 ? std::round(seconds * 10) / 10 : 0;
}

// The member pointer chooses which number of each pick is listed, so one function fills both the
// buttons column and the options column. Picks of 2 and then 1 give «2, 1»; no picks give an empty
// text.
QString joined(const std::vector<fd::round::Pick>& picks, int fd::round::Pick::*field)
{
    QStringList list;
    for (const auto& pick : picks)
        list << QString::number(pick.*field);
    return list.join(QStringLiteral(", "));
}

// The spreadsheet's number as a Russian one reads it: «12,4».
QString csvNumber(double n)
{
    // Fifteen significant digits hide the binary tail of a tenth: 0.1 comes out as «0,1», where 17
    // digits would show 0.10000000000000001.
    QString text = QString::number(n, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

// Only text is neutralised and quoted; the other kinds return early. A number's decimal comma
// needs no quotes, because csvBytes parts the cells with semicolons.
QString csvCell(const Cell& cell)
{
    QString text;
    switch (cell.kind) {
    case Cell::Kind::Empty: return {};
    case Cell::Kind::Number: return csvNumber(cell.number);
    case Cell::Kind::DateTime: return cell.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Cell::Kind::Text: text = neutralised(cell.text); break;
    }
    // Neutralising comes first, so an added apostrophe ends up inside the quotes. A quote within
    // the text is doubled: 5 "Б" is written as "5 ""Б""".
    if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) ||
        text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char(',')))
        text = QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    return text;
}

// A null stop means that the work cannot be cancelled. *error is touched only when the answer is
// true.
bool stopped(const std::atomic<bool>* stop, QString* error)
{
    if (!stop || !stop->load())
        return false;
    *error = cancelledWrite();
    return true;
}

// A cell's text as libxlsxwriter takes it: UTF-8, within a cell's limit.
QByteArray xlsxText(const QString& text)
{
    // Excel's limit for one cell; libxlsxwriter refuses a longer string, which would leave the
    // cell empty.
    constexpr int MaxCellChars = 32767;
    return (text.size() > MaxCellChars ? text.left(MaxCellChars) : text).toUtf8();
}

bool writeXlsx(const QString& path, const std::vector<Sheet>& sheets, QString* error, const std::atomic<bool>* stop)
{
    // libxlsxwriter prints every number (cells, dates, column widths) with
    // printf, which takes a Russian desktop's decimal comma: a broken file.
    const fd::platform::CNumericLocale decimalPoint;
    // libxlsxwriter writes by a file name of its own; it gets a plain one in a
    // private folder, and the finished bytes are saved to the teacher's path.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        *error = QStringLiteral("не создать временную папку: ") + scratch.errorString();
        return false;
    }
    // libxlsxwriter takes its file names in UTF-8 (on Windows too, where it widens them itself).
    const QByteArray scratchFile = scratch.filePath(QStringLiteral("export.xlsx")).toUtf8();
    // A named buffer, since options.tmpdir holds only a pointer into it. The library's own
    // temporary files then land in the scratch folder and are removed with it.
    const QByteArray scratchDir = scratch.path().toUtf8();
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = const_cast<char*>(scratchDir.constData());
    lxw_workbook* book = workbook_new_opt(scratchFile.constData(), &options);
    if (!book) {
        *error = QStringLiteral("не создать книгу .xlsx");
        return false;
    }
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* when = workbook_add_format(book);
    format_set_num_format(when, "yyyy-mm-dd hh:mm:ss");
    for (const Sheet& sheet : sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(book, sheet.name.toUtf8().constData());
        for (int c = 0; c < sheet.header.size(); ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), xlsxText(sheet.header[c]).constData(), bold);
        worksheet_freeze_panes(ws, 1, 0);
        for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
            // Sheet row 0 is the header, so rows[0] goes to row 1.
            const auto row = lxw_row_t(r + 1);
            for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
                const Cell& cell = sheet.rows[r][c];
                const auto col = lxw_col_t(c);
                switch (cell.kind) {
                case Cell::Kind::Empty: break;
                case Cell::Kind::Text:
                    worksheet_write_string(ws, row, col, xlsxText(cell.text).constData(), nullptr);
                    break;
                case Cell::Kind::Number: worksheet_write_number(ws, row, col, cell.number, nullptr); break;
                case Cell::Kind::DateTime: {
                    // Date and time are taken as the value holds them, in its own UTC offset and
                    // unconverted, since a spreadsheet date has no time zone. An invalid QDateTime
                    // has year 0 and so takes the text branch.
                    const QDate d = cell.when.date();
                    const QTime t = cell.when.time();
                    if (d.year() < 1900 || d.year() > 9999) { // no date a spreadsheet can hold: its text
                        worksheet_write_string(
                            ws, row, col,
                            cell.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8().constData(), nullptr);
                        break;
                    }
                    lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
                    // The cell stores a plain serial number; the format in `when` is what makes it
                    // show as a date.
                    worksheet_write_datetime(ws, row, col, &dt, when);
                    break;
                }
                }
            }
        }
        // Widths are in characters and tied to fixed places: 0, 2 and 3 are the pupil, the lesson
        // and the start on both sheets, because SheetFields and TaskOwnerFields both begin Pupil,
        // Class, Lesson, Started. If that order changes, these numbers must change with it. 19 is
        // the length of yyyy-mm-dd hh:mm:ss.
        worksheet_set_column(ws, 0, 0, 24, nullptr);
        worksheet_set_column(ws, 2, 2, 30, nullptr);
        worksheet_set_column(ws, 3, 3, 19, nullptr);
    }
    // The file is put together and written here, and the book is freed whether or not that works:
    // the book, its sheets and its formats must not be used afterwards.
    const lxw_error status = workbook_close(book);
    if (status != LXW_NO_ERROR) {
        *error = QStringLiteral("книга .xlsx не записана: ") + QString::fromUtf8(lxw_strerror(status));
        return false;
    }
    // Declared after scratch, so it is destroyed first and the file is closed before its folder is
    // removed; Windows generally will not delete an open file.
    QFile written(scratch.filePath(QStringLiteral("export.xlsx")));
    if (!written.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("книга .xlsx не записана: ") + written.errorString();
        return false;
    }
    return saveBytes(path, written.readAll(), error, stop);
}

} // namespace

namespace {

// A round's cell in the rounds sheet and, for the columns that lead it, the tasks sheet.
Cell roundCell(const RoundRow& row, RoundField field)
{
    const auto& r = row.round;
    // Attempt and Marks have an empty sheet header in RoundColumns, so neither sheet asks for
    // them; their cases keep the switch complete.
    switch (field) {
    case RoundField::Pupil: return Cell::of(q(r.pupil));
    case RoundField::Class: return Cell::of(row.schoolClass);
    case RoundField::Lesson: return Cell::of(lessonName(row));
    case RoundField::Started: return Cell::at(row.started);
    case RoundField::Finished: return Cell::of(yesNo(r.finished));
    case RoundField::Tasks: return Cell::of(double(r.lessonTasks));
    case RoundField::FirstTry: return Cell::of(double(row.firstTry));
    case RoundField::Errors: return Cell::of(double(r.wrong));
    case RoundField::Time: return Cell::of(tenths(r.seconds));
    case RoundField::Attempt: return Cell::of(double(row.attempt));
    case RoundField::Marks: return Cell::of(row.marks.join(QStringLiteral("; ")));
    }
    return {};
}

} // namespace

// Each row has as many cells as the header: nine for SheetFields and n for the tasks, so 12 where
// the longest round has 3 tasks.
Sheet roundsSheet(const std::vector<const RoundRow*>& rows)
{
    Sheet sheet;
    sheet.name = QStringLiteral("Ученики");
    for (RoundField field : SheetFields)
        sheet.header << q(columnOf(field).sheet);
    const int n = taskColumns(rows);
    for (int i = 1; i <= n; ++i)
        sheet.header << q(PerTaskHeader) + QString::number(i);
    for (const RoundRow* row : rows) {
        std::vector<Cell> cells;
        cells.reserve(SheetFields.size() + std::size_t(n));
        for (RoundField field : SheetFields)
            cells.push_back(roundCell(*row, field));
        for (int i = 1; i <= n; ++i) {
            // Blank and 0 differ: -1, a task the round never reached, leaves the cell empty, while
            // 0 is written as a figure.
            const int wrong = wrongBefore(*row, i);
            cells.push_back(wrong < 0 ? Cell{} : Cell::of(double(wrong)));
        }
        sheet.rows.push_back(std::move(cells));
    }
    return sheet;
}

// One row a task shown: four owner cells, worked out once a round and copied to the front, then
// the ten of TaskColumns, 14 in all. A round without tasks adds no row.
Sheet tasksSheet(const std::vector<const RoundRow*>& rows)
{
    Sheet sheet;
    sheet.name = QStringLiteral("Задания");
    for (RoundField field : TaskOwnerFields)
        sheet.header << q(columnOf(field).sheet);
    for (const TaskColumn& column : TaskColumns)
        sheet.header << q(column.sheet);
    for (const RoundRow* row : rows) {
        std::vector<Cell> who;
        for (RoundField field : TaskOwnerFields)
            who.push_back(roundCell(*row, field));
        // The task's cells in the order of TaskColumns.
        auto add = [&sheet, &who](std::vector<Cell> cells) {
            // Q_ASSERT checks this in debug builds only, and checks the number, not the order: a
            // new entry in TaskColumns needs its cell at the same place in the call of add below.
            Q_ASSERT(cells.size() == TaskColumns.size());
            cells.insert(cells.begin(), who.begin(), who.end());
            sheet.rows.push_back(std::move(cells));
        };
        const std::vector<std::vector<fd::round::Pick>> picks = picksByTask(*row);
        int place = 0;
        // picks[i] belongs to row->tasks[i], so one index walks both.
        for (std::size_t i = 0; i < row->tasks.size(); ++i) {
            const TaskBrief& task = row->tasks[i];
            QStringList mistakes;
            // Only picks with a mistake's key are listed, so there can be fewer names than wrong
            // picks; a mistake made twice is named twice.
            for (const auto& pick : picks[i])
                if (!pick.mistake.empty())
                    mistakes << mistakeName(pick.mistake);
            // task.picks includes the right pick: 2 picks on a solved task are 1 wrong.
            const int wrong = drill::wrongPicks(task.picks, task.solved);
            add({Cell::of(double(++place)), Cell::of(double(task.number)),
                 Cell::of(plainQuestion(task.question.toStdString())),
                 Cell::of(joined(picks[i], &fd::round::Pick::shown)),
                 Cell::of(joined(picks[i], &fd::round::Pick::option)), Cell::of(yesNo(task.firstTry)),
                 Cell::of(yesNo(task.solved)), Cell::of(double(wrong)), Cell::of(tenths(task.seconds)),
                 Cell::of(mistakes.join(QStringLiteral(", ")))});
        }
    }
    return sheet;
}

// A spreadsheet opening a .csv may take a cell that begins like this for a formula, so «=1+2»
// becomes «'=1+2». The .xlsx does without it, as worksheet_write_string stores its text as a
// string.
QString neutralised(const QString& text)
{
    if (!text.isEmpty()) {
        const QChar first = text.front();
        if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
            first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r'))
            return QLatin1Char('\'') + text;
    }
    return text;
}

QByteArray csvBytes(const Sheet& sheet)
{
    QString text;
    auto line = [&text](const QStringList& cells) {
        text += cells.join(QLatin1Char(';'));
        text += QLatin1String("\r\n");
    };
    QStringList header;
    // Headers go through csvCell as well: «Время, с» has a comma and comes out in quotes.
    for (const QString& h : sheet.header)
        header << csvCell(Cell::of(h));
    line(header);
    for (const auto& row : sheet.rows) {
        QStringList cells;
        for (const Cell& cell : row)
            cells << csvCell(cell);
        line(cells);
    }
    // The UTF-8 byte order mark goes first: Excel tells the encoding by it, and could misread the
    // Cyrillic without it.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// Goes by the ending alone, in capitals or not: «Class.XLSX» is Xlsx. The file need not exist.
std::optional<TableKind> tableKindOf(const QString& path)
{
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return TableKind::Xlsx;
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return TableKind::Csv;
    return std::nullopt;
}

QString tableNameProblem(const QString& path)
{
    const QFileInfo file(path);
    // The suggested name drops only the last ending: «a.b.txt» gives «a.b.xlsx». A path ending in
    // a slash has no file name, so the message falls back to «результаты».
    const QString base = file.suffix().isEmpty() ? file.fileName() : file.completeBaseName();
    return QStringLiteral("«%1»: таблица записывается только в файл .xlsx (Excel) или .csv (текст с "
                          "разделителями); назовите её, например, «%2.xlsx» или «%2.csv»")
        .arg(QDir::toNativeSeparators(path), base.isEmpty() ? QStringLiteral("результаты") : base);
}

QString cancelledWrite() { return QStringLiteral("запись отменена"); }

bool saveBytes(const QString& path, const QByteArray& bytes, QString* error, const std::atomic<bool>* stop)
{
    // Asked before the disk is touched, so an export cancelled by now leaves the old table as it
    // was.
    if (stopped(stop, error))
        return false;
    // Whole or not at all: a full disk leaves the teacher's old table, never a
    // short one; a write stopped while the share held it leaves nothing behind.
    const fd::platform::WriteResult written =
        fd::platform::writeWholeFile(path, bytes, fd::platform::WholeFile::Replace, stop);
    if (written.problem == fd::platform::WriteProblem::Stopped)
        return !stopped(stop, error);
    if (!written.ok()) {
        *error = QStringLiteral("не записать %1: %2").arg(QDir::toNativeSeparators(path), written.why);
        return false;
    }
    return true;
}

bool exportRounds(const QString& path, const std::vector<const RoundRow*>& rows, QString* error,
                  const std::atomic<bool>* stop)
{
    const std::optional<TableKind> kind = tableKindOf(path);
    if (!kind) {
        *error = tableNameProblem(path);
        return false;
    }
    // A .csv holds a single table, so the tasks sheet is not even built for it.
    if (*kind == TableKind::Csv)
        return saveBytes(path, csvBytes(roundsSheet(rows)), error, stop);
    std::vector<Sheet> sheets{roundsSheet(rows)};
    // Asked again after each sheet, so that a cancelled export of many rounds does not go on to
    // the next step.
    if (stopped(stop, error))
        return false;
    sheets.push_back(tasksSheet(rows));
    return !stopped(stop, error) && writeXlsx(path, sheets, error, stop);
}

} // namespace fd::results
