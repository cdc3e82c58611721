#pragma once
// The teacher's window over a results folder, laid out from its parts: the
// filters and the order (filter_bar.*), the class's figures (folder_summary.*),
// every round of the class in a table, the chosen round's tasks
// (round_detail.*), the mistakes by name (mistakes_table.*), the files that
// could not be read (unreadable_list.*) and the share right at the first try
// per task (task_chart.*); new rounds as they come. Its menus write the table,
// print and save a PDF (save_dialogs.*, printout.*).

#include "folder_access.h"

#include <QMainWindow>

#include <memory>

class QBarSet;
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
    // Writes the rows shown, in the order shown; false with the reason in `error`.
    bool exportTo(const QString& path, QString* error);
    // The printed pages (the table shown and the chart) as a PDF file.
    void savePdf(const QString& path);

    QTableView* roundsView() const { return roundsView_; }
    const RoundsFilter& filter() const { return *filter_; }
    const RoundsModel& model() const { return *model_; }
    QBarSet* chartValues() const;
    const TaskChart& chart() const { return *chart_; }
    QTableWidget* unreadableView() const;

signals:
    // After each scan's changes are shown (for tests and benchmarks).
    void folderRead();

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
    void chooseFolder();
    void exportDialog();
    void print();
    void printToPdf();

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
    QString folderProblem_;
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
