#include "results_window.h"

#include "console.h"
#include "export.h"
#include "folder_watch.h"
#include "rounds_model.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace fd::results {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A task fewer than this share of the class got right at once is drawn in another colour.
constexpr double WeakPercent = 60;

QSettings settings() { return QSettings(QStringLiteral("fraction-drill"), QStringLiteral("fraction-drill")); }
const QString LastFolderKey = QStringLiteral("results/folder");
const QString GeometryKey = QStringLiteral("results/geometry");
const QString SplitKey = QStringLiteral("results/split");
const QString LastSaveFolderKey = QStringLiteral("results/lastSaveFolder");

QLabel* labelFor(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

// Every distinct value of a column among the rounds, sorted as a person reads them.
QStringList distinct(const RoundsModel& model, int column)
{
    QSet<QString> seen;
    for (int r = 0; r < model.rowCount(); ++r)
        seen.insert(model.index(r, column).data().toString());
    QStringList list(seen.begin(), seen.end());
    QCollator collator(QLocale(QLocale::Russian));
    collator.setNumericMode(true);
    std::sort(list.begin(), list.end(), collator);
    return list;
}

// Puts `items` under the first «все» item, keeping the chosen one where it is still there.
void refill(QComboBox* box, const QString& all, const QList<QPair<QString, QVariant>>& items)
{
    const QVariant chosen = box->currentData();
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(all, QVariant());
    for (const auto& [text, value] : items)
        box->addItem(text, value);
    const int at = chosen.isValid() ? box->findData(chosen) : 0;
    box->setCurrentIndex(std::max(at, 0));
}

// A pupil's name on a tab: an «&» in it is a letter, not the tab's Alt key.
QString tabText(const std::string& name) { return shownText(q(name)).replace(QLatin1Char('&'), QLatin1String("&&")); }

QString picksText(const fd::round::TaskRecord& task)
{
    QStringList picks;
    for (const auto& pick : task.picks)
        picks << QString::number(pick.shown);
    return picks.isEmpty() ? QStringLiteral("—") : picks.join(QStringLiteral(" → "));
}

} // namespace

ResultsWindow::ResultsWindow(const QString& folder, QWidget* parent)
    : QMainWindow(parent), model_(new RoundsModel(this)), filter_(new RoundsFilter(this))
{
    setObjectName(QStringLiteral("ResultsWindow"));
    // The pupil's window sets a small face for its own form; a table a teacher reads for long wants a larger one.
    QFont face = font();
    face.setPixelSize(13);
    setFont(face);
    filter_->setSourceModel(model_);

    // The filters and the order, all reachable from the keyboard (Alt and the underlined letter).
    lessonBox_ = new QComboBox;
    lessonBox_->setObjectName(QStringLiteral("lessonFilter"));
    lessonBox_->setAccessibleName(QStringLiteral("урок"));
    lessonBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lessonBox_->setMinimumContentsLength(14);
    classBox_ = new QComboBox;
    classBox_->setObjectName(QStringLiteral("classFilter"));
    classBox_->setAccessibleName(QStringLiteral("класс"));
    classBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    dayBox_ = new QComboBox;
    dayBox_->setObjectName(QStringLiteral("dayFilter"));
    dayBox_->setAccessibleName(QStringLiteral("день"));
    dayBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    sortBox_ = new QComboBox;
    sortBox_->setObjectName(QStringLiteral("sortColumn"));
    sortBox_->setAccessibleName(QStringLiteral("сортировать по"));
    for (int c = 0; c < RoundsModel::ColumnCount; ++c)
        sortBox_->addItem(model_->headerData(c, Qt::Horizontal).toString(), c);
    descending_ = new QCheckBox(QStringLiteral("по &убыванию"));
    descending_->setObjectName(QStringLiteral("sortDescending"));
    descending_->setAccessibleName(QStringLiteral("по убыванию"));
    summary_ = new QLabel;
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    folderNote_ = new QLabel;
    folderNote_->setObjectName(QStringLiteral("folderNote"));
    folderNote_->setWordWrap(true);
    folderNote_->setTextFormat(Qt::PlainText);
    folderNote_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette noteColours = folderNote_->palette();
    noteColours.setColor(QPalette::WindowText, QColor(0xa0, 0x20, 0x10));
    folderNote_->setPalette(noteColours);
    folderNote_->hide();

    auto* filters = new QHBoxLayout;
    filters->addWidget(labelFor(QStringLiteral("&Урок:"), lessonBox_));
    filters->addWidget(lessonBox_, 3);
    filters->addSpacing(8);
    filters->addWidget(labelFor(QStringLiteral("&Класс:"), classBox_));
    filters->addWidget(classBox_, 1);
    filters->addSpacing(8);
    filters->addWidget(labelFor(QStringLiteral("&День:"), dayBox_));
    filters->addWidget(dayBox_, 1);
    filters->addSpacing(16);
    filters->addWidget(labelFor(QStringLiteral("&Сортировать по:"), sortBox_));
    filters->addWidget(sortBox_, 1);
    filters->addWidget(descending_);

    roundsView_ = new QTableView;
    roundsView_->setObjectName(QStringLiteral("rounds"));
    roundsView_->setAccessibleName(QStringLiteral("раунды учеников"));
    roundsView_->setModel(filter_);
    roundsView_->setSortingEnabled(true);
    roundsView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    roundsView_->setSelectionMode(QAbstractItemView::SingleSelection);
    roundsView_->setAlternatingRowColors(true);
    roundsView_->setWordWrap(false);
    roundsView_->verticalHeader()->hide();
    roundsView_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    roundsView_->horizontalHeader()->setStretchLastSection(true);
    roundsView_->horizontalHeader()->setHighlightSections(false);
    roundsView_->sortByColumn(RoundsModel::Started, Qt::AscendingOrder);
    const QFontMetrics fm = fontMetrics();
    const int widths[] = {200, 60, 230, 130, 90, 150, 70, 64, 76};
    for (int c = 0; c < int(std::size(widths)); ++c)
        roundsView_->setColumnWidth(
            c, std::max(widths[c], fm.horizontalAdvance(model_->headerData(c, Qt::Horizontal).toString()) + 28));

    // The chosen round, task by task.
    tasks_ = new QStandardItemModel(this);
    tasks_->setHorizontalHeaderLabels({QStringLiteral("№ в уроке"), QStringLiteral("Задание"),
                                       QStringLiteral("Нажаты кнопки"), QStringLiteral("С первого раза"),
                                       QStringLiteral("Время")});
    tasksView_ = new QTableView;
    tasksView_->setObjectName(QStringLiteral("roundTasks"));
    tasksView_->setAccessibleName(QStringLiteral("задания выбранного раунда"));
    tasksView_->setModel(tasks_);
    tasksView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tasksView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tasksView_->verticalHeader()->hide();
    tasksView_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    tasksView_->setWordWrap(false);
    tasksView_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int c : {0, 2, 3, 4})
        tasksView_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);

    mistakes_ = new QStandardItemModel(this);
    mistakes_->setHorizontalHeaderLabels(
        {QStringLiteral("Вид задания"), QStringLiteral("Ошибка"), QStringLiteral("Сколько раз")});
    mistakesView_ = new QTableView;
    mistakesView_->setObjectName(QStringLiteral("mistakes"));
    mistakesView_->setAccessibleName(QStringLiteral("ошибки по видам"));
    mistakesView_->setModel(mistakes_);
    mistakesView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mistakesView_->verticalHeader()->hide();
    mistakesView_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    mistakesView_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    unreadableView_ = new QTableWidget(0, 2);
    unreadableView_->setObjectName(QStringLiteral("unreadable"));
    unreadableView_->setAccessibleName(QStringLiteral("файлы, которые не прочитаны"));
    unreadableView_->setHorizontalHeaderLabels({QStringLiteral("Файл"), QStringLiteral("Почему не прочитан")});
    unreadableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    unreadableView_->verticalHeader()->hide();
    unreadableView_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    unreadableView_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    unreadableView_->horizontalHeader()->setStretchLastSection(true);
    unreadableView_->setColumnWidth(0, 340);

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("details"));
    tabs_->addTab(tasksView_, QStringLiteral("Задания раунда"));
    tabs_->addTab(mistakesView_, QStringLiteral("Ошибки по видам"));
    tabs_->addTab(unreadableView_, QStringLiteral("Не прочитаны"));

    // The chart: one bar a task, the share of the rounds shown that got it right at once.
    chartValues_ = new QBarSet(QStringLiteral("Верно с первого раза, %"));
    chartValues_->setColor(QColor(0x3a, 0x7c, 0xc4));
    chartValues_->setLabelColor(QColor(0x20, 0x20, 0x20));
    chartValues_->setSelectedColor(QColor(0xd9, 0x6a, 0x1e)); // the tasks to explain again
    auto* series = new QBarSeries;
    series->append(chartValues_);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPrecision(3);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(QStringLiteral("Верно с первого раза, % учеников, по заданиям"));
    QFont title = face;
    title.setBold(true);
    chart->setTitleFont(title);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* axisX = new QBarCategoryAxis;
    axisX->setTitleText(QStringLiteral("Задание"));
    auto* axisY = new QValueAxis;
    // Room above 100 for the bar's figure; the ticks stay at 0, 20, … 100.
    axisY->setRange(0, 118);
    axisY->setTickType(QValueAxis::TicksDynamic);
    axisY->setTickAnchor(0);
    axisY->setTickInterval(20);
    axisY->setLabelFormat(QStringLiteral("%d"));
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(axisX), static_cast<QAbstractAxis*>(axisY)}) {
        axis->setLabelsFont(face);
        axis->setTitleFont(face);
    }
    series->setLabelsPrecision(3);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
    chartView_ = new QChartView(chart);
    chartView_->setObjectName(QStringLiteral("chart"));
    chartView_->setAccessibleName(QStringLiteral("верно с первого раза по заданиям"));
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setMinimumSize(300, 200);

    auto* bottom = new QSplitter(Qt::Horizontal);
    bottom->addWidget(tabs_);
    bottom->addWidget(chartView_);
    bottom->setStretchFactor(0, 5);
    bottom->setStretchFactor(1, 4);
    bottom->setSizes({640, 520});
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("split"));
    split->addWidget(roundsView_);
    split->addWidget(bottom);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 6, 8, 4);
    layout->addLayout(filters);
    layout->addWidget(summary_);
    layout->addWidget(folderNote_);
    layout->addWidget(split, 1);
    setCentralWidget(central);
    buildMenus();

    connect(lessonBox_, &QComboBox::currentIndexChanged, this,
            [this] { filter_->setLesson(lessonBox_->currentData().toString()); });
    connect(classBox_, &QComboBox::currentIndexChanged, this,
            [this] { filter_->setSchoolClass(classBox_->currentData().toString()); });
    connect(dayBox_, &QComboBox::currentIndexChanged, this,
            [this] { filter_->setDay(dayBox_->currentData().toDate()); });
    auto sortFromBoxes = [this] {
        roundsView_->sortByColumn(sortBox_->currentIndex(),
                                  descending_->isChecked() ? Qt::DescendingOrder : Qt::AscendingOrder);
    };
    connect(sortBox_, &QComboBox::currentIndexChanged, this, sortFromBoxes);
    connect(descending_, &QCheckBox::toggled, this, sortFromBoxes);
    // A click on a column's header shows in the boxes too.
    connect(roundsView_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                const QSignalBlocker a(sortBox_), b(descending_);
                sortBox_->setCurrentIndex(column);
                descending_->setChecked(order == Qt::DescendingOrder);
            });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(filter_, signal, this, [this] {
            showSummary();
            showChart();
            showMistakes();
        });
    connect(filter_, &QAbstractItemModel::modelReset, this, [this] {
        showSummary();
        showChart();
        showMistakes();
    });
    connect(filter_, &QAbstractItemModel::layoutChanged, this, &ResultsWindow::showChosenRound);
    connect(roundsView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ResultsWindow::showChosenRound);
    connect(model_, &RoundsModel::unreadableChanged, this, &ResultsWindow::showUnreadable);

    resize(1200, 720);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(std::min(1280, area.width() - 40), std::min(800, area.height() - 60));
    }
    // Where the teacher left it last time.
    restoreGeometry(settings().value(GeometryKey).toByteArray());
    split->restoreState(settings().value(SplitKey).toByteArray());
    split_ = split;
    sortBox_->setCurrentIndex(RoundsModel::Started);
    openFolder(folder);
    refillFilters();
    showChart();
}

ResultsWindow::~ResultsWindow() = default;

void ResultsWindow::closeEvent(QCloseEvent* event)
{
    QSettings s = settings();
    s.setValue(GeometryKey, saveGeometry());
    s.setValue(SplitKey, split_->saveState());
    QMainWindow::closeEvent(event);
}

void ResultsWindow::buildMenus()
{
    auto* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    auto* open = file->addAction(QStringLiteral("&Открыть папку…"), this, &ResultsWindow::chooseFolder);
    open->setShortcut(QKeySequence::Open);
    auto* refresh = file->addAction(QStringLiteral("О&бновить"), this, [this] {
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
    bar->insertSeparator(exportAction);
}

void ResultsWindow::openFolder(const QString& folder)
{
    watch_.reset();
    model_->clear();
    folderProblem_.clear();
    access_ = fd::platform::FolderAccess::Writable;
    showFolderNote();
    const QString shown = QDir::toNativeSeparators(folder);
    setWindowTitle(QStringLiteral("Результаты учеников — %1").arg(shown));
    if (folder.isEmpty())
        return;
    settings().setValue(LastFolderKey, folder);
    watch_ = std::make_unique<FolderWatch>(folder);
    connect(watch_.get(), &FolderWatch::changed, this,
            [this](std::shared_ptr<FolderChanges> changes) { takeChanges(*changes); });
    statusBar()->showMessage(QStringLiteral("Читаю папку %1…").arg(shown));
}

QString ResultsWindow::folder() const { return watch_ ? watch_->folder() : QString(); }

void ResultsWindow::takeChanges(FolderChanges& changes)
{
    const bool problemChanged = folderProblem_ != changes.folderProblem || access_ != changes.access;
    folderProblem_ = changes.folderProblem;
    access_ = changes.access;
    if (problemChanged || changes.first) {
        showFolderNote();
        showSummary(); // an empty folder too, and one that has just come
    }
    const bool changed = !changes.added.empty() || !changes.removed.empty();
    if (changed) {
        model_->apply(changes, QDateTime::currentDateTime());
        refillFilters();
        showChosenRound();
    }
    // Said again only when something changed: a screen reader hears no news every few seconds.
    if (changed || problemChanged || changes.first) {
        const QString shown = QDir::toNativeSeparators(folder());
        statusBar()->showMessage(folderProblem_.isEmpty()
                                     ? (changes.first ? QStringLiteral("Папка %1 · прочитана в %2")
                                                      : QStringLiteral("Папка %1 · последнее изменение в %2"))
                                           .arg(shown, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")))
                                     : QStringLiteral("Папка %1: %2; пробую снова каждые %3 с")
                                           .arg(shown, folderProblem_)
                                           .arg(FolderWatch::PollMilliseconds / 1000));
    }
    if (changes.first) {
        if (roundsView_->currentIndex().row() < 0 && filter_->rowCount() > 0)
            roundsView_->setCurrentIndex(filter_->index(0, 0));
    }
    emit folderRead();
}

void ResultsWindow::refillFilters()
{
    QList<QPair<QString, QVariant>> lessons, classes, days;
    for (const QString& s : distinct(*model_, RoundsModel::Lesson))
        lessons.append({s, s});
    for (const QString& s : distinct(*model_, RoundsModel::Class))
        if (!s.isEmpty())
            classes.append({s, s});
    QSet<QDate> seen;
    for (int r = 0; r < model_->rowCount(); ++r)
        if (const QDate d = model_->round(r).started.date(); d.isValid())
            seen.insert(d);
    QList<QDate> sorted(seen.begin(), seen.end());
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    const QLocale russian(QLocale::Russian);
    for (const QDate& d : sorted)
        days.append({russian.toString(d, QStringLiteral("d MMMM yyyy, ddd")), d});
    refill(lessonBox_, QStringLiteral("все уроки"), lessons);
    refill(classBox_, QStringLiteral("все классы"), classes);
    refill(dayBox_, QStringLiteral("все дни"), days);
}

void ResultsWindow::showSummary()
{
    // Everything counted over the rounds the filters show: the pupils, their
    // rounds (out of the folder's where the filters hide some), and the pupils
    // who finished at least one of them, so «закончили» is never more than «учеников».
    const auto rows = filter_->shownRounds();
    QSet<QString> pupils, finished;
    int marked = 0;
    for (const RoundRow* row : rows) {
        pupils.insert(row->pupilKey);
        if (row->round.finished)
            finished.insert(row->pupilKey);
        marked += row->marks.isEmpty() ? 0 : 1;
    }
    const int all = model_->rowCount();
    const QString rounds =
        int(rows.size()) == all ? QString::number(all) : QStringLiteral("%1 из %2").arg(rows.size()).arg(all);
    QString text =
        QStringLiteral("Учеников: %1, раундов: %2, закончили: %3").arg(pupils.size()).arg(rounds).arg(finished.size());
    const bool seen =
        access_ == fd::platform::FolderAccess::Writable || access_ == fd::platform::FolderAccess::ReadOnly;
    if (model_->rowCount() == 0 && model_->unreadable().empty())
        text = seen ? QStringLiteral("В папке пока нет результатов: раунд появится здесь, как только ученик его "
                                     "закончит.")
                    : QString(); // the note below says why
    if (marked)
        text += QStringLiteral(" · <span style='color:#a02010'>не сходится: %1</span>").arg(marked);
    if (!model_->unreadable().empty())
        text += QStringLiteral(" · <span style='color:#a02010'>не прочитано файлов: %1</span>")
                    .arg(model_->unreadable().size());
    summary_->setText(text);
    summary_->setAccessibleName(QTextDocumentFragment::fromHtml(text).toPlainText());
    summary_->setVisible(!text.isEmpty());
}

void ResultsWindow::showFolderNote()
{
    const QString shown = QDir::toNativeSeparators(folder());
    QString note;
    switch (access_) {
    case fd::platform::FolderAccess::Writable: break;
    case fd::platform::FolderAccess::Missing:
        // Words a screen reader reads as written: no arrows, no «с» for seconds.
        note = QStringLiteral("Папки «%1» с этого компьютера не видно: пока её нет, раунды учеников остаются на их "
                              "компьютерах. Создайте её, и окно покажет её раунды, или откройте другую: «Открыть "
                              "папку…» в меню «Файл».")
                   .arg(shown);
        break;
    case fd::platform::FolderAccess::NotAFolder:
        note = QStringLiteral("«%1» — файл, а не папка: откройте папку с результатами учеников, «Открыть папку…» "
                              "в меню «Файл».")
                   .arg(shown);
        break;
    case fd::platform::FolderAccess::ReadOnly:
        note = QStringLiteral("В папку «%1» с этого компьютера записать нельзя. Если ученики сдают в неё раунды, "
                              "проверьте, что им запись разрешена, иначе раунды останутся на их компьютерах.")
                   .arg(shown);
        break;
    }
    folderNote_->setText(note);
    folderNote_->setAccessibleName(note);
    folderNote_->setVisible(!note.isEmpty());
}

void ResultsWindow::showChosenRound()
{
    tasks_->removeRows(0, tasks_->rowCount());
    const QModelIndex current = roundsView_->currentIndex();
    if (!current.isValid()) {
        tabs_->setTabText(0, QStringLiteral("Задания раунда"));
        return;
    }
    const RoundRow& row = model_->round(filter_->mapToSource(current).row());
    tabs_->setTabText(0, QStringLiteral("Задания: %1").arg(tabText(row.round.pupil)));
    const std::optional<fd::round::Round> whole = wholeRound(folder(), row.file);
    if (!whole) {
        tabs_->setTabText(0, QStringLiteral("Задания: %1 (файла уже нет)").arg(tabText(row.round.pupil)));
        return;
    }
    for (const auto& task : whole->tasks) {
        const std::string& question = task.question;
        QList<QStandardItem*> items{new QStandardItem(QString::number(task.number)),
                                    new QStandardItem(plainQuestion(question)), new QStandardItem(picksText(task)),
                                    new QStandardItem(!task.solved    ? QStringLiteral("не решено")
                                                      : task.firstTry ? QStringLiteral("да")
                                                                      : QStringLiteral("нет")),
                                    new QStandardItem(minutesSeconds(task.seconds))};
        if (!task.solved || !task.firstTry)
            items[3]->setForeground(QColor(0xa0, 0x20, 0x10));
        QStringList mistakes;
        for (const auto& pick : task.picks)
            if (!pick.mistake.empty())
                mistakes << mistakeName(pick.mistake);
        QStringList options;
        for (const auto& pick : task.picks)
            options << QString::number(pick.option);
        items[2]->setToolTip(QStringLiteral("Варианты по файлу урока: %1%2")
                                 .arg(options.join(QStringLiteral(", ")),
                                      mistakes.isEmpty()
                                          ? QString()
                                          : QStringLiteral("\nОшибки: ") + mistakes.join(QStringLiteral(", "))));
        tasks_->appendRow(items);
    }
}

void ResultsWindow::showChart()
{
    const auto shares = taskShares(filter_->shownRounds());
    QStringList categories;
    QList<qreal> values;
    QStringList spoken;
    for (const TaskShare& share : shares) {
        categories << QString::number(share.number);
        values << std::round(share.percent());
        spoken << QStringLiteral("задание %1: %2 %").arg(share.number).arg(std::round(share.percent()));
    }
    if (chartValues_->count() > 0)
        chartValues_->remove(0, chartValues_->count());
    chartValues_->append(values);
    QList<int> weak;
    for (int i = 0; i < values.size(); ++i)
        if (values[i] < WeakPercent)
            weak << i;
    chartValues_->selectBars(weak);
    auto* axis = qobject_cast<QBarCategoryAxis*>(chartView_->chart()->axes(Qt::Horizontal).value(0));
    if (axis) {
        axis->clear();
        axis->append(categories);
    }
    chartView_->setAccessibleDescription(spoken.isEmpty() ? QStringLiteral("нет раундов")
                                                          : spoken.join(QStringLiteral("; ")));
}

void ResultsWindow::showMistakes()
{
    mistakes_->removeRows(0, mistakes_->rowCount());
    for (const MistakeCount& m : mistakeCounts(filter_->shownRounds())) {
        auto* count = new QStandardItem;
        count->setData(m.count, Qt::DisplayRole);
        mistakes_->appendRow({new QStandardItem(m.kind), new QStandardItem(m.mistake), count});
    }
    mistakesView_->resizeColumnToContents(0);
}

void ResultsWindow::showUnreadable()
{
    const auto& files = model_->unreadable();
    unreadableView_->setRowCount(int(files.size()));
    for (std::size_t i = 0; i < files.size(); ++i) {
        unreadableView_->setItem(int(i), 0, new QTableWidgetItem(files[i].name));
        unreadableView_->setItem(int(i), 1, new QTableWidgetItem(files[i].problem));
    }
    tabs_->setTabText(2, files.empty() ? QStringLiteral("Не прочитаны")
                                       : QStringLiteral("Не прочитаны (%1)").arg(files.size()));
    showSummary();
}

void ResultsWindow::chooseFolder()
{
    const QString chosen =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Папка с результатами учеников"), folder());
    if (!chosen.isEmpty()) {
        openFolder(chosen);
        refillFilters();
    }
}

bool ResultsWindow::exportTo(const QString& path, QString* error)
{
    return exportRounds(path, filter_->shownRounds(), folder(), error);
}

QString ResultsWindow::saveFolder() const
{
    const QString last = settings().value(LastSaveFolderKey).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void ResultsWindow::rememberSaveFolder(const QString& path)
{
    settings().setValue(LastSaveFolderKey, QFileInfo(path).absolutePath());
}

void ResultsWindow::exportDialog()
{
    const QString xlsx = QStringLiteral("Книга Excel (*.xlsx)");
    const QString csv = QStringLiteral("Текст с разделителями (*.csv)");
    QString chosenFilter = xlsx;
    const QString suggested =
        QDir(saveFolder())
            .filePath(QStringLiteral("результаты-%1.xlsx").arg(QDate::currentDate().toString(Qt::ISODate)));
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Экспорт результатов"), suggested,
                                                xlsx + QStringLiteral(";;") + csv, &chosenFilter);
    if (path.isEmpty())
        return;
    // A name with no ending takes the kind chosen; one of another kind (.ods) is
    // refused, never written as something else under its name.
    if (QFileInfo(path).suffix().isEmpty())
        path += chosenFilter == csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    if (!tableKindOf(path)) {
        QMessageBox::warning(this, QStringLiteral("Экспорт результатов"), tableNameProblem(path));
        return;
    }
    rememberSaveFolder(path);
    QString error;
    if (!exportTo(path, &error)) {
        QMessageBox::warning(this, QStringLiteral("Экспорт не удался"), error);
        return;
    }
    statusBar()->showMessage(QStringLiteral("Записано: %1").arg(QDir::toNativeSeparators(path)), 10000);
    QMessageBox done(QMessageBox::Information, QStringLiteral("Экспорт результатов"),
                     QStringLiteral("Таблица записана: %1").arg(QDir::toNativeSeparators(path)), QMessageBox::NoButton,
                     this);
    QPushButton* open = done.addButton(QStringLiteral("&Открыть таблицу"), QMessageBox::AcceptRole);
    done.addButton(QStringLiteral("&Готово"), QMessageBox::RejectRole);
    done.setDefaultButton(open);
    done.exec();
    if (done.clickedButton() == open)
        QDesktopServices::openUrl(QUrl::fromLocalFile(path)); // in the teacher's own spreadsheet program
}

QString ResultsWindow::printableHtml() const
{
    QString html = QStringLiteral("<h2>Результаты учеников</h2><p>%1</p>")
                       .arg(QTextDocumentFragment::fromHtml(summary_->text()).toPlainText().toHtmlEscaped());
    html += QStringLiteral("<table border='1' cellspacing='0' cellpadding='3' width='100%'><tr>");
    for (int c = 0; c < RoundsModel::ColumnCount; ++c)
        html += QStringLiteral("<th>%1</th>").arg(filter_->headerData(c, Qt::Horizontal).toString().toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (int r = 0; r < filter_->rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < RoundsModel::ColumnCount; ++c)
            html += QStringLiteral("<td>%1</td>").arg(filter_->index(r, c).data().toString().toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    html +=
        QStringLiteral("</table><h3>Верно с первого раза по заданиям</h3><p><img src='chart:bars' width='640'></p>");
    return html;
}

namespace {

void printInto(QPrinter& printer, const QString& html, const QImage& chart)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 9));
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("chart:bars")), chart);
    document.setHtml(html);
    document.print(&printer);
}

} // namespace

void ResultsWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать результатов"));
    if (dialog.exec() == QDialog::Accepted)
        printInto(printer, printableHtml(), chartView_->grab().toImage());
}

void ResultsWindow::savePdf(const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printInto(printer, printableHtml(), chartView_->grab().toImage());
}

void ResultsWindow::printToPdf()
{
    const QString suggested =
        QDir(saveFolder())
            .filePath(QStringLiteral("результаты-%1.pdf").arg(QDate::currentDate().toString(Qt::ISODate)));
    QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить в PDF"), suggested, QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    rememberSaveFolder(path);
    savePdf(path);
    statusBar()->showMessage(QStringLiteral("Записано: %1").arg(QDir::toNativeSeparators(path)), 10000);
}

ResultsWindow* openResultsWindow(const QString& given, QWidget* parent)
{
    // A folder named is opened even where this computer does not see it: the
    // window says so, and shows the rounds once it is there. The one last
    // opened, gone since, is asked for again.
    QString folder = given;
    if (folder.isEmpty())
        folder = settings().value(LastFolderKey).toString();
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
    face.setPixelSize(13);
    QApplication::setFont(face);
    if (!openResultsWindow(given))
        return 0;
    return QApplication::exec();
}

int exportResults(const QString& folder, const QString& file)
{
    if (!tableKindOf(file)) {
        platform::printErr(("fraction-drill: " + tableNameProblem(file) + QLatin1Char('\n')).toStdString());
        return 2;
    }
    if (!QDir(folder).exists()) {
        platform::printErr(QStringLiteral("fraction-drill: папки результатов «%1» с этого компьютера не видно\n")
                               .arg(QDir::toNativeSeparators(folder))
                               .toStdString());
        return 1;
    }
    FolderScanner scanner(folder);
    FolderChanges changes = scanner.scan();
    std::vector<RoundRow> rows;
    for (ResultFile& f : changes.added) {
        if (f.row)
            rows.push_back(std::move(*f.row));
        else
            platform::printErr(QStringLiteral("%1: %2\n").arg(QDir(folder).filePath(f.name), f.problem).toStdString());
    }
    markRounds(rows, QDateTime::currentDateTime());
    std::sort(rows.begin(), rows.end(), [](const RoundRow& a, const RoundRow& b) {
        if (a.started != b.started)
            return a.started < b.started;
        return a.file < b.file;
    });
    std::vector<const RoundRow*> shown;
    for (const RoundRow& row : rows)
        shown.push_back(&row);
    QString error;
    if (!exportRounds(file, shown, folder, &error)) {
        platform::printErr("fraction-drill: " + error.toStdString() + '\n');
        return 1;
    }
    return 0;
}

} // namespace fd::results
