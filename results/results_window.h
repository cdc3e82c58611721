#pragma once
// The teacher's window over a results folder: every round of the class in a
// table (sortable, filtered by lesson, class and day), the chosen round's tasks,
// the share of the class right at the first try per task as a bar chart, the
// mistakes by name, the files that could not be read; new rounds as they come.

#include "folder_access.h"

#include <QMainWindow>

#include <memory>

class QBarSet;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QSplitter;
class QStandardItemModel;
class QTableView;
class QTableWidget;
class QTabWidget;

namespace fd::results {

class FolderWatch;
class RoundsFilter;
class RoundsModel;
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
    QBarSet* chartValues() const { return chartValues_; }
    QTableWidget* unreadableView() const { return unreadableView_; }

signals:
    // After each scan's changes are shown (for tests and benchmarks).
    void folderRead();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void takeChanges(FolderChanges& changes);
    void refillFilters();
    void showSummary();
    void showChosenRound();
    void showChart();
    void showMistakes();
    void showUnreadable();
    void showFolderNote();
    // Where the teacher's own files (the table, the PDF) are offered to go:
    // the last folder used, else Documents; never the pupils' folder unasked.
    QString saveFolder() const;
    void rememberSaveFolder(const QString& path);
    void chooseFolder();
    void exportDialog();
    void print();
    void printToPdf();
    QString printableHtml() const;

    RoundsModel* model_;
    RoundsFilter* filter_;
    std::unique_ptr<FolderWatch> watch_;
    QComboBox* lessonBox_;
    QComboBox* classBox_;
    QComboBox* dayBox_;
    QComboBox* sortBox_;
    QCheckBox* descending_;
    QLabel* summary_;
    QLabel* folderNote_;
    QTableView* roundsView_;
    QTabWidget* tabs_;
    QTableView* tasksView_;
    QStandardItemModel* tasks_;
    QTableView* mistakesView_;
    QStandardItemModel* mistakes_;
    QTableWidget* unreadableView_;
    QChartView* chartView_;
    QSplitter* split_;
    QBarSet* chartValues_;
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
// fraction-drill --results FOLDER --export FILE: no window; each unreadable
// file on standard error with its reason; 0 once FILE is written, 2 (nothing
// written) for a FILE that is neither .xlsx nor .csv.
int exportResults(const QString& folder, const QString& file);

} // namespace fd::results
