/*
 * Shows a folder of pupils' rounds as a sorted and filtered table with a summary, a chart and
 * detail tabs, and sends what is shown to a table file, a PDF or a printer. A FolderWatch reports
 * changes, takeChanges hands them to the model, and the filter's signals then refresh the figures,
 * the chart and the mistakes. Files are written by a SaveJob, one at a time: save_ is non-null
 * while it runs. watch_ is null while no folder is open. The parts are built first, then
 * connected, and only then is the folder opened, so that no signal meets a part not yet made.
 */
#include "results_window.h"

#include "export.h"
#include "filter_bar.h"
#include "folder_summary.h"
#include "folder_watch.h"
#include "memory.h"
#include "mistakes_table.h"
#include "printout.h"
#include "results_settings.h"
#include "round_detail.h"
#include "rounds_model.h"
#include "save_dialogs.h"
#include "save_job.h"
#include "task_chart.h"
#include "unreadable_list.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace fd::results {

namespace {

// openFolder writes this one as soon as a folder is opened, and openResultsWindow reads it back;
// the other two are written by closeEvent and read by the constructor.
constexpr auto LastFolderKey = platform::settings::key::ResultsFolder;
constexpr auto GeometryKey = platform::settings::key::ResultsGeometry;
constexpr auto SplitKey = platform::settings::key::ResultsSplit;

// So many rounds come or go at once (a folder opened): the memory freed is handed back.
constexpr std::size_t ManyChanges = 200;

// The tabs under the table, in their order.
enum Tab { TasksTab, MistakesTab, UnreadableTab };

} // namespace

ResultsWindow::ResultsWindow(const QString& folder, QWidget* parent)
    : QMainWindow(parent), model_(new RoundsModel(this)), filter_(new RoundsFilter(this))
{
    setObjectName(QStringLiteral("ResultsWindow"));
    // The pupil's window sets a small face for its own form; a table a teacher reads for long wants a larger one.
    QFont face = font();
    face.setPixelSize(13);
    // Set before the parts are made: buildRoundsView measures its row height and column widths
    // with this window's font.
    setFont(face);
    filter_->setSourceModel(model_);

    // Made in the order they stand, top to bottom, which is the order Tab takes them in.
    filters_ = new FilterBar(*model_, *filter_, this);
    summary_ = new FolderSummary(this);
    roundsView_ = buildRoundsView();
    // Needs roundsView_, which it places in the upper half.
    split_ = buildSplit();
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 6, 8, 4);
    layout->addWidget(filters_);
    layout->addWidget(summary_);
    layout->addWidget(split_, 1);
    setCentralWidget(central);
    buildMenus();
    buildSaveState();
    connectParts();

    // The size kept where no screen is reported. Otherwise it is fitted below: a free area of 1366
    // by 728 gives 1280 by 668, one of 1024 by 728 gives 984 by 668.
    resize(1200, 720);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(std::min(1280, area.width() - 40), std::min(800, area.height() - 60));
    }
    // Where the teacher left it last time.
    restoreGeometry(resultsSettings().value(GeometryKey).toByteArray());
    // With nothing saved yet both restore calls get an empty array and change nothing, so the
    // sizes set before them stand.
    split_->restoreState(resultsSettings().value(SplitKey).toByteArray());
    openFolder(folder);
    filters_->refill();
    chart_->fill(filter_->shownRounds());
}

ResultsWindow::~ResultsWindow() = default;

QBarSet* ResultsWindow::chartValues() const { return chart_->values(); }
QTableWidget* ResultsWindow::unreadableView() const { return unreadable_; }

QTableView* ResultsWindow::buildRoundsView()
{
    auto* view = new QTableView(this);
    view->setObjectName(QStringLiteral("rounds"));
    view->setAccessibleName(QStringLiteral("раунды учеников"));
    view->setModel(filter_);
    view->setSortingEnabled(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setHighlightSections(false);
    // A column of the model is the field at the same place in WindowFields. A width of 0 leaves
    // the view's default; any other is a minimum, widened to the header's text plus 28 pixels: for
    // a width of 90, a header 80 wide gives 108, one 50 wide leaves 90.
    for (int c = 0; c < RoundsModel::ColumnCount; ++c)
        if (const int width = columnOf(WindowFields[std::size_t(c)]).width; width > 0)
            view->setColumnWidth(
                c, std::max(width,
                            fontMetrics().horizontalAdvance(model_->headerData(c, Qt::Horizontal).toString()) + 28));
    return view;
}

QSplitter* ResultsWindow::buildSplit()
{
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("details"));
    detail_ = new RoundDetail(this);
    mistakes_ = new MistakesTable(this);
    unreadable_ = new UnreadableList(this);
    // The order of these calls gives the tabs their indexes, 0 to 2, which must match the Tab
    // values: showChosenRound and showUnreadable set titles by index and would rename the wrong
    // tab.
    tabs_->addTab(detail_, detail_->title());
    tabs_->addTab(mistakes_, QStringLiteral("Ошибки по видам"));
    tabs_->addTab(unreadable_, unreadable_->title());
    chart_ = new TaskChart(this);

    auto* bottom = new QSplitter(Qt::Horizontal);
    bottom->addWidget(tabs_);
    bottom->addWidget(chart_);
    bottom->setStretchFactor(0, 5);
    bottom->setStretchFactor(1, 4);
    // This inner split is not among the settings: closeEvent saves only the outer one, so tabs and
    // chart start from this ratio in each new window.
    bottom->setSizes({640, 520});
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("split"));
    split->addWidget(roundsView_);
    split->addWidget(bottom);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);
    return split;
}

void ResultsWindow::buildMenus()
{
    auto* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    auto* open = file->addAction(QStringLiteral("&Открыть папку…"), this, &ResultsWindow::chooseFolder);
    open->setShortcut(QKeySequence::Open);
    auto* refresh = file->addAction(QStringLiteral("О&бновить"), this, [this] {
        // No watch exists until a folder is opened, and the action stays enabled then.
        if (watch_)
            watch_->rescan();
    });
    refresh->setShortcut(QKeySequence::Refresh);
    file->addSeparator();
    auto* exportAction = file->addAction(QStringLiteral("&Экспорт в таблицу…"), this, &ResultsWindow::exportDialog);
    exportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    auto* printAction = file->addAction(QStringLiteral("&Печать…"), this, &ResultsWindow::print);
    printAction->setShortcut(QKeySequence::Print);
    auto* pdf = file->addAction(QStringLiteral("Сохранить в P&DF…"), this, &ResultsWindow::printToPdf);
    pdf->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    file->addSeparator();
    auto* close = file->addAction(QStringLiteral("&Закрыть"), this, &QWidget::close);
    close->setShortcut(QKeySequence::Close);

    auto* bar = addToolBar(QStringLiteral("Действия"));
    bar->setObjectName(QStringLiteral("actions"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : {open, refresh, exportAction, printAction, pdf})
        bar->addAction(a);
    // The separator goes before the given action, which parts opening and refreshing from the
    // three that produce output.
    bar->insertSeparator(exportAction);
    // The actions showSaving turns off during a save. Printing is among them although it runs
    // without a SaveJob.
    saveActions_ = {exportAction, printAction, pdf};
}

void ResultsWindow::buildSaveState()
{
    savingNote_ = new QLabel(this);
    savingNote_->setObjectName(QStringLiteral("savingNote"));
    cancelSave_ = new QPushButton(QStringLiteral("Отмена"), this);
    cancelSave_->setObjectName(QStringLiteral("cancelSave"));
    cancelSave_->setAccessibleName(QStringLiteral("отменить запись"));
    connect(cancelSave_, &QPushButton::clicked, this, &ResultsWindow::cancelSave);
    // A file's «Записано» for a while, then the folder's line again.
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& message) {
        // An empty message means the last one timed out or was cleared. Showing the folder's line
        // sends this signal again, but with text, so it does not go round in circles.
        if (message.isEmpty() && !folderLine_.isEmpty())
            statusBar()->showMessage(folderLine_);
    });
    // Permanent widgets are not covered by the status bar's passing messages, so the note and the
    // cancel button stay in view whatever the bar says.
    statusBar()->addPermanentWidget(savingNote_);
    statusBar()->addPermanentWidget(cancelSave_);
    showSaving({});
}

// Puts the window in its saving state, or, with an empty `doing`, back in the idle one. startSave,
// saveEnded and cancelSave each call it, so the note, the button, the actions and the cursor
// change together.
void ResultsWindow::showSaving(const QString& doing)
{
    const bool busy = !doing.isEmpty();
    savingNote_->setText(doing);
    savingNote_->setAccessibleName(doing);
    savingNote_->setVisible(busy);
    cancelSave_->setVisible(busy);
    for (QAction* a : saveActions_)
        a->setEnabled(!busy);
    // Busy, not waiting: the window still takes every click but a second file.
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void ResultsWindow::connectParts()
{
    connect(filters_, &FilterBar::sortChosen, roundsView_, &QTableView::sortByColumn);
    // A click on a column's header shows in the boxes too.
    connect(roundsView_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, filters_, &FilterBar::showSort);
    // Done after the connection above, so that the first sort order reaches the boxes by the same
    // way as a click on a header.
    roundsView_->sortByColumn(RoundsModel::Started, Qt::AscendingOrder);
    // Rows entering or leaving the filter change the totals, so all the figures are made anew. A
    // sort keeps the same rows, and layoutChanged below refreshes only the chosen round.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(filter_, signal, this, &ResultsWindow::showShownRounds);
    connect(filter_, &QAbstractItemModel::modelReset, this, &ResultsWindow::showShownRounds);
    connect(filter_, &QAbstractItemModel::layoutChanged, this, &ResultsWindow::showChosenRound);
    // setModel gives a view a new selection model, so this connection holds only because
    // buildRoundsView has set the model already; setting another later would need it made again.
    connect(roundsView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ResultsWindow::showChosenRound);
    connect(model_, &RoundsModel::unreadableChanged, this, &ResultsWindow::showUnreadable);
}

void ResultsWindow::closeEvent(QCloseEvent* event)
{
    // A file still held by a share is not waited for, nor put in place later.
    cancelSave();
    QSettings s = resultsSettings();
    s.setValue(GeometryKey, saveGeometry());
    s.setValue(SplitKey, split_->saveState());
    QMainWindow::closeEvent(event);
}

// Drops the folder on show and starts watching another. The rows do not come from here: they
// arrive later through takeChanges. An empty name leaves a window with no watch and no rows, and
// the remembered folder as it was.
void ResultsWindow::openFolder(const QString& folder)
{
    // The old watch goes first, and its connections with it, before the rows it brought are
    // cleared.
    watch_.reset();
    model_->clear();
    folderProblem_.clear();
    access_ = fd::platform::FolderAccess::Writable;
    summary_->showFolderNote(folder, access_);
    const QString shown = QDir::toNativeSeparators(folder);
    setWindowTitle(QStringLiteral("Результаты учеников — %1").arg(shown));
    if (folder.isEmpty())
        return;
    // Remembered before anything is read, so a folder that cannot be reached now is still the one
    // offered next time.
    resultsSettings().setValue(LastFolderKey, folder);
    watch_ = std::make_unique<FolderWatch>(folder);
    connect(watch_.get(), &FolderWatch::changed, this,
            [this](std::shared_ptr<FolderChanges> changes) { takeChanges(*changes); });
    connect(watch_.get(), &FolderWatch::silenceChanged, this, [this] { showStatus(false); });
    showFolderLine(QStringLiteral("Читаю папку %1…").arg(shown));
}

QString ResultsWindow::folder() const { return watch_ ? watch_->folder() : QString(); }

void ResultsWindow::takeChanges(FolderChanges& changes)
{
    // Compared before the two members are overwritten; afterwards the old state is lost and every
    // scan would look unchanged.
    const bool problemChanged = folderProblem_ != changes.folderProblem || access_ != changes.access;
    folderProblem_ = changes.folderProblem;
    access_ = changes.access;
    if (problemChanged || changes.first) {
        summary_->showFolderNote(folder(), access_);
        showSummary(); // an empty folder too, and one that has just come
    }
    const bool changed = !changes.added.empty() || !changes.removed.empty();
    // Additions and removals are summed, and a file read again counts in both: 100 rounds saved
    // anew come to 200 and already reach ManyChanges.
    const bool many = changes.added.size() + changes.removed.size() >= ManyChanges;
    if (changed) {
        model_->apply(changes, QDateTime::currentDateTime());
        filters_->refill();
        // Called outright, because currentRowChanged speaks only when the current row moves, while
        // the round under it may have been read again.
        showChosenRound();
    }
    if (many) {
        // A folder's thousands of files parsed, their rows moved in and the
        // table's order made: the room all that freed lies scattered between
        // the rows kept. Some milliseconds, once, rather than tens of megabytes.
        changes = FolderChanges();
        fd::platform::returnFreedMemory();
    }
    // Said again only when something changed: a screen reader hears no news every few seconds.
    if (changed || problemChanged || changes.first)
        showStatus(changes.first);
    if (changes.first) {
        if (roundsView_->currentIndex().row() < 0 && filter_->rowCount() > 0)
            roundsView_->setCurrentIndex(filter_->index(0, 0));
    }
    emit folderRead();
}

void ResultsWindow::showStatus(bool first)
{
    const QString shown = QDir::toNativeSeparators(folder());
    // Silence comes before a folder problem: while the folder does not answer, the last known
    // problem may be out of date, so the line gives only the time since when it has been silent.
    if (watch_ && watch_->silent()) {
        showFolderLine(QStringLiteral("Папка %1 не отвечает с %2: показано то, что прочитано раньше; "
                                      "окно ждёт её само")
                           .arg(shown, watch_->silentSince().toString(QStringLiteral("HH:mm:ss"))));
        return;
    }
    // Without a problem `first` picks between the time of reading and the time of the last change.
    // With one, the line gives the reason and the polling interval in whole seconds, where the
    // division drops any remainder: 2500 ms would read as 2.
    showFolderLine(folderProblem_.isEmpty()
                                 ? (first ? QStringLiteral("Папка %1 · прочитана в %2")
                                          : QStringLiteral("Папка %1 · последнее изменение в %2"))
                                       .arg(shown, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")))
                                 : QStringLiteral("Папка %1: %2; пробую снова каждые %3 с")
                                       .arg(shown, folderProblem_)
                                       .arg(FolderWatch::PollMilliseconds / 1000));
}

void ResultsWindow::showFolderLine(const QString& line)
{
    // Kept so that the handler in buildSaveState can bring the line back after a passing message.
    // Shown at once as well, which replaces a message still on display.
    folderLine_ = line;
    statusBar()->showMessage(line);
}

void ResultsWindow::showShownRounds()
{
    // Pointers to rows, not copies, so they are asked for anew at each change and used up here.
    // Code that outlives the call must copy the rows, as exportTo does.
    const auto rows = filter_->shownRounds();
    showSummary();
    chart_->fill(rows);
    mistakes_->fill(rows);
}

void ResultsWindow::showSummary()
{
    // Sets the shown rounds against the model's full count and the number of unreadable files, so
    // it must run when any of these changes, even if no row passes in or out of the filter.
    summary_->showFigures(filter_->shownRounds(), model_->rowCount(), int(model_->unreadable().size()), access_);
}

void ResultsWindow::showChosenRound()
{
    const QModelIndex current = roundsView_->currentIndex();
    if (!current.isValid()) {
        detail_->clear();
    } else {
        // The view's index belongs to the filter, whose order is not the model's: row 0 on screen
        // may be row 7 of the model. Without the mapping another pupil's round would be shown.
        detail_->showRound(model_->round(filter_->mapToSource(current).row()));
    }
    tabs_->setTabText(TasksTab, detail_->title());
}

void ResultsWindow::showUnreadable()
{
    unreadable_->fill(model_->unreadable());
    tabs_->setTabText(UnreadableTab, unreadable_->title());
    // The number of unreadable files is part of the summary too.
    showSummary();
}

void ResultsWindow::chooseFolder()
{
    const QString chosen =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Папка с результатами учеников"), folder());
    // A closed dialog gives an empty name, and the present folder stays open.
    if (!chosen.isEmpty()) {
        openFolder(chosen);
        filters_->refill();
    }
}

bool ResultsWindow::saving() const { return save_ != nullptr; }

// Starts the one save that may run. A call made while another is running is dropped without a
// message and without saveFinished, so callers who need to know should ask saving() first.
void ResultsWindow::startSave(const QString& path, const QString& doing, SaveJob::Work work)
{
    if (save_)
        return;
    save_ = new SaveJob(path, std::move(work), this);
    connect(save_, &SaveJob::finished, this, [this, path](const QString& error) { saveEnded(path, error); });
    showSaving(doing);
}

void ResultsWindow::saveEnded(const QString& path, const QString& error)
{
    // This runs inside the job's own signal, so the job is deleted later, from the event loop; a
    // plain delete would destroy the sender while it is still emitting.
    save_->deleteLater();
    save_ = nullptr;
    showSaving({});
    // Taken into a local and cleared before the signal and the message boxes: a listener may start
    // the next save, which must not inherit this answer.
    const bool asked = askedInDialog_;
    askedInDialog_ = false;
    const QString shown = QDir::toNativeSeparators(path);
    // The path tells which save ended: one with no table kind is taken for a PDF, and the
    // warning's title follows from that.
    const bool table = tableKindOf(path).has_value();
    if (error.isEmpty())
        statusBar()->showMessage(QStringLiteral("Записано: %1").arg(shown), 10000);
    else
        statusBar()->showMessage(QStringLiteral("Не записано: %1").arg(error), 10000);
    // Sent before any message box, which would hold it back until the teacher closed it. By now
    // save_ is null, so saving() already answers false.
    emit saveFinished(path, error);
    if (!asked)
        return;
    if (!error.isEmpty())
        QMessageBox::warning(this, table ? QStringLiteral("Экспорт не удался") : QStringLiteral("PDF не сохранён"),
                             error);
    else if (table)
        tellTableWritten(this, path);
}

// Drops the running save, if there is one. saveFinished is not emitted here, so code waiting for
// that signal hears nothing of a cancelled save.
void ResultsWindow::cancelSave()
{
    if (!save_)
        return;
    // Copied before the delete, since the path belongs to the job.
    const QString shown = QDir::toNativeSeparators(save_->path());
    delete save_; // asks its thread to stop, and waits for nothing
    save_ = nullptr;
    askedInDialog_ = false;
    showSaving({});
    statusBar()->showMessage(QStringLiteral("Запись отменена: %1 не записан").arg(shown), 10000);
}

void ResultsWindow::exportTo(const QString& path)
{
    // The rows as they are now, the thread's own: the table may change while it writes.
    auto rows = std::make_shared<std::vector<RoundRow>>();
    for (const RoundRow* row : filter_->shownRounds())
        rows->push_back(*row);
    startSave(path, QStringLiteral("Записываю таблицу…"),
              [path, rows](const std::atomic<bool>& stop, QString* error) {
                  // The export takes pointers, so they are made here, to the copied rows. The
                  // captured shared pointer keeps those rows alive for as long as the job holds
                  // this work.
                  std::vector<const RoundRow*> shown;
                  shown.reserve(rows->size());
                  for (const RoundRow& row : *rows)
                      shown.push_back(&row);
                  return exportRounds(path, shown, error, &stop);
              });
}

// The common course of the two saves that ask for a file name: `ask` returns the path, empty if
// the teacher gave up, and `save` starts the job. The flag is set only here, so exportTo and
// savePdf called directly end without a message box.
void ResultsWindow::askAndSave(QString (*ask)(QWidget*), void (ResultsWindow::*save)(const QString&))
{
    if (save_)
        return;
    const QString path = ask(this);
    if (path.isEmpty())
        return;
    askedInDialog_ = true;
    (this->*save)(path);
}

void ResultsWindow::exportDialog() { askAndSave(askTableFile, &ResultsWindow::exportTo); }

// Prints on the window's own thread, so the window waits until the pages are drawn. The filter
// serves as the table, which gives the rows shown, in the order shown.
void ResultsWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать результатов"));
    if (dialog.exec() == QDialog::Accepted)
        printInto(printer, printableHtml(summary_->figures(), *filter_, chart_->lesson()), chart_->picture());
}

void ResultsWindow::savePdf(const QString& path)
{
    // The pages' text and the chart's picture made here; set and written on the job's thread.
    const QString html = printableHtml(summary_->figures(), *filter_, chart_->lesson());
    // An image rather than the chart itself, because widgets may be used only on the window's
    // thread, while a QImage can be drawn from another.
    const QImage chart = chart_->picture();
    startSave(path, QStringLiteral("Сохраняю PDF…"), [path, html, chart](const std::atomic<bool>& stop, QString* error) {
        // pdfBytes takes no stop flag, so a cancel has its effect no earlier than in saveBytes,
        // after the pages are drawn.
        return saveBytes(path, pdfBytes(html, chart), error, &stop);
    });
}

void ResultsWindow::printToPdf() { askAndSave(askPdfFile, &ResultsWindow::savePdf); }

// Returns a window that deletes itself when closed, so the pointer is good only until then, or
// null when no folder was chosen. `parent` serves the folder dialog alone.
ResultsWindow* openResultsWindow(const QString& given, QWidget* parent)
{
    // A folder named is opened even where this computer does not see it: the
    // window says so, and shows the rounds once it is there. The one last
    // opened, gone since, is asked for again.
    QString folder = given;
    if (folder.isEmpty())
        folder = resultsSettings().value(LastFolderKey).toString();
    // Asks when no folder is known, or when the remembered one is gone; the dialog then starts
    // from that remembered path. A missing folder that was named in `given` does not lead here.
    if (folder.isEmpty() || (given.isEmpty() && !QDir(folder).exists()))
        folder = QFileDialog::getExistingDirectory(parent, QStringLiteral("Папка с результатами учеников"), folder);
    if (folder.isEmpty())
        return nullptr; // the teacher closed the dialog
    // A window of its own beside the editor, not above it: no parent.
    auto* window = new ResultsWindow(QDir(folder).absolutePath());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

int runResults(const QString& given)
{
    // The pupil's window's small face is set for its form; the teacher's window and its dialogs read better larger.
    QFont face = QApplication::font();
    // Set on the application before the folder dialog can open, so the dialog gets the larger face
    // as well.
    face.setPixelSize(13);
    QApplication::setFont(face);
    // With the dialog closed there is no window to wait for: entering the event loop would leave
    // the program running with nothing on screen.
    if (!openResultsWindow(given))
        return 0;
    return QApplication::exec();
}

} // namespace fd::results
