#pragma once
// The teacher's window over a results folder, laid out from its parts: the
// filters and the order (filter_bar.*), the class's figures (folder_summary.*),
// every round of the class in a table, the chosen round's tasks
// (round_detail.*), the mistakes by name (mistakes_table.*), the files that
// could not be read (unreadable_list.*) and the share right at the first try
// per task (task_chart.*); new rounds as they come. Its menus write the table,
// print and save a PDF (save_dialogs.*, printout.*).
//
// Over a network folder it never waits on the folder: the folder is read on a
// thread of its own (folder_watch.*), each round once, and a row keeps all the
// window shows of it, so choosing a round or writing the table reads no file;
// the table and the PDF are written on a thread of their own (save_job.*),
// with a busy cursor, what it does in the status bar and «Отмена». Closing
// leaves what still waits on a share to end by itself.

#include "folder_access.h"

#include <QMainWindow>

#include <atomic>
#include <functional>
#include <memory>

class QBarSet;
class QLabel;
class QPushButton;
class QSplitter;
class QTableView;
class QTableWidget;
class QTabWidget;

namespace fd::results {

class FilterBar;
class FolderSummary;
class FolderWatch;
class MistakesTable;
class RoundDetail;
class RoundsFilter;
class RoundsModel;
class SaveJob;
class TaskChart;
class UnreadableList;
struct FolderChanges;

class ResultsWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ResultsWindow(const QString& folder, QWidget* parent = nullptr);
    ~ResultsWindow() override;

    void openFolder(const QString& folder);
    QString folder() const;
    // Starts writing the rows shown, in the order shown, from what the window
    // holds; saveFinished tells the end. One file at a time: nothing while another is written.
    void exportTo(const QString& path);
    // Starts writing the printed pages (the table shown and the chart) as a PDF file.
    void savePdf(const QString& path);
    // Whether a file is being written, and «Отмена» is offered.
    bool saving() const;
    // «Отмена»: the window waits no more; the file is not put in place.
    void cancelSave();

    QTableView* roundsView() const { return roundsView_; }
    const RoundsFilter& filter() const { return *filter_; }
    const RoundsModel& model() const { return *model_; }
    QBarSet* chartValues() const;
    const TaskChart& chart() const { return *chart_; }
    QTableWidget* unreadableView() const;

signals:
    // After each scan's changes are shown (for tests and benchmarks).
    void folderRead();
    // A table or PDF started from the window has been written (`error` empty),
    // or could not be; not told for one cancelled.
    void saveFinished(const QString& path, const QString& error);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QTableView* buildRoundsView();
    QSplitter* buildSplit();
    void buildMenus();
    void connectParts();
    void takeChanges(FolderChanges& changes);
    // What follows the rounds shown: the figures, the chart, the mistakes.
    void showShownRounds();
    void showSummary();
    void showChosenRound();
    void showUnreadable();
    void showStatus(bool first);
    // The folder's line in the status bar, shown again after a file's message.
    void showFolderLine(const QString& line);
    void chooseFolder();
    void exportDialog();
    void print();
    void printToPdf();
    // The status bar's part for a file being written: what, and «Отмена».
    void buildSaveState();
    void startSave(const QString& path, const QString& doing,
                   std::function<bool(const std::atomic<bool>&, QString*)> work);
    void saveEnded(const QString& path, const QString& error);
    // The file asked for in a dialog, then written; nothing while one is being written.
    void askAndSave(QString (*ask)(QWidget*), void (ResultsWindow::*save)(const QString&));
    void showSaving(const QString& doing);

    RoundsModel* model_;
    RoundsFilter* filter_;
    std::unique_ptr<FolderWatch> watch_;
    FilterBar* filters_;
    FolderSummary* summary_;
    QTableView* roundsView_;
    QTabWidget* tabs_;
    RoundDetail* detail_;
    MistakesTable* mistakes_;
    UnreadableList* unreadable_;
    TaskChart* chart_;
    QSplitter* split_;
    QLabel* savingNote_;
    QPushButton* cancelSave_;
    QList<QAction*> saveActions_;
    SaveJob* save_ = nullptr;
    bool askedInDialog_ = false; // the file running was asked for in a dialog: its end is told in one
    QString folderProblem_;
    QString folderLine_;
    fd::platform::FolderAccess access_ = fd::platform::FolderAccess::Writable;
};

// A results window of its own (deleted when closed) on `folder`, even where
// this computer does not see it (the window says so); without one, on the last
// one, asked for where there is none or it is gone; nothing where the teacher
// cancels.
ResultsWindow* openResultsWindow(const QString& folder, QWidget* parent = nullptr);
// fraction-drill --results [FOLDER]: openResultsWindow as the program's
// window; the program's exit status.
int runResults(const QString& folder);

} // namespace fd::results
