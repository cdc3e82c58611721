/*
 * Builds the lesson editor's main window and keeps its list, form, problem marks and page preview
 * showing the same draft. What the teacher types or clicks goes to the document's model; the
 * document's lessonChanged signal comes back to one method, which settles the current task or
 * block and refills the parts under a flag, so that the refill is not taken for typing. New, open
 * and close ask about unsaved changes first, and saving asks before it replaces a file changed
 * outside. The run function shows the window, opens the first lesson and ties the end of the
 * process or the session to keeping the draft.
 */
#include "editor_window.h"

#include "block_form.h"
#include "editor_dialogs.h"
#include "form_page.h"
#include "generate.h"
#include "lesson_window.h"
#include "look.h"
#include "named_box.h"
#include "page_preview.h"
#include "picture_box.h"
#include "problem_list.h"
#include "pupil_rounds.h"
#include "pupil_shortcut.h"
#include "random_source.h"
#include "recovery_bar.h"
#include "results_folder.h"
#include "save_file.h"
#include "task_list.h"
#include "termination.h"
#include "text_fields.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSessionManager>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace fd::editor {
namespace {

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string utf8(const QString& s) { return s.toUtf8().toStdString(); }

} // namespace

// The order below matters. buildMenus makes trueSize_, and buildForm makes folderCheck_ and the
// fields; the connections and the first lessonChanged at the end use them all, so a part made
// later than its use would be a null pointer there.
EditorWindow::EditorWindow(QWidget* parent) : QMainWindow(parent), document_(app::lessonFont(app::Face::Unicode, 24))
{
    setObjectName(QStringLiteral("editor"));
    buildMenus();
    auto* central = new QWidget(this);
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    centralLayout->addWidget(buildRecoveryBar());

    auto* split = new QSplitter(Qt::Horizontal, central);
    split->setObjectName(QStringLiteral("columns"));
    // Sent when a handle is dragged, not by setSizes, so the widths that resizeEvent sets do not
    // switch resizeEvent off.
    connect(split, &QSplitter::splitterMoved, this, [this] { splitMoved_ = true; });
    split->setChildrenCollapsible(false);
    tasks_ = new TaskList(model(), split);
    tasks_->setMinimumWidth(150);
    tasks_->setMaximumWidth(300);
    split->addWidget(tasks_);
    split->addWidget(buildForm());
    auto* right = new QSplitter(Qt::Vertical, split);
    right->setObjectName(QStringLiteral("pageAndProblems"));
    right->setChildrenCollapsible(false);
    preview_ = new PagePreview(right);
    problemList_ = new ProblemList(right);
    right->addWidget(preview_);
    right->addWidget(problemList_);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 1);
    split->addWidget(right);
    // The task list keeps its width when the window grows; the form and the page column share the
    // rest.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 1);
    centralLayout->addWidget(split, 1);
    setCentralWidget(central);
    // The order is relied on: resizeEvent takes the front one as the columns and the back one as
    // the page above the problems.
    splitters_ = {split, right};
    statusBar();
    bindForm();

    connect(&document_, &LessonDocument::lessonChanged, this, &EditorWindow::lessonChanged);
    connect(&document_, &LessonDocument::modifiedChanged, this, &QWidget::setWindowModified);
    connect(&document_, &LessonDocument::pathChanged, this, &EditorWindow::updateTitle);
    // A relative folder moves with the lesson's file; one made meanwhile in a file manager is seen on return.
    connect(&document_, &LessonDocument::pathChanged, folderCheck_, qOverload<>(&QTimer::start));
    // The timer is the connection's context object: qApp outlives this window, and the connection
    // ends when the timer is destroyed.
    connect(qApp, &QGuiApplication::applicationStateChanged, folderCheck_, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            folderCheck_->start();
    });
    connect(&document_, &LessonDocument::changedOnDiskBy, this, &EditorWindow::diskChanged);
    connect(tasks_, &TaskList::chosen, this, &EditorWindow::selectTask);
    connect(tasks_, &TaskList::chosenBlock, this, &EditorWindow::selectBlock);
    connect(preview_, &PagePreview::anotherExample, this, [this] {
        if (currentBlock_ < 0)
            return;
        // With a seed of its own a block has one fixed draw, so the button steps through that
        // draw. Without one, a new draw number changes the seed that showPreview asks for, and the
        // index stays where it is.
        if (model().draft().blocks[std::size_t(currentBlock_)].block.seed)
            ++exampleIndex_; // the same tasks at every start: the next of them
        else
            ++exampleDraw_;
        showPreview();
    });
    connect(preview_, &PagePreview::trueSizeChanged, trueSize_, &QAction::setChecked);
    connect(problemList_, &ProblemList::chosen, this, &EditorWindow::goToProblem);
    // The first fill, with the first task as the current one. Until this call the form, the list
    // and the preview have been given nothing from the draft.
    lessonChanged({0, Field::None});
    updateTitle();
}

// Defined here, where lesson_window.h is included: deleting the window held by pupil_ needs its
// full type.
EditorWindow::~EditorWindow() = default;

void EditorWindow::buildMenus()
{
    // Each entry of keys is one key sequence, so a standard key such as QKeySequence::Save stands
    // for the platform's first binding only. An empty list leaves the action without a shortcut.
    const auto action = [this](QMenu* menu, const QString& text, auto slot, QList<QKeySequence> keys = {}) {
        QAction* a = menu->addAction(text);
        a->setShortcuts(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    action(file, QStringLiteral("&Новый урок"), [this] { newLesson(); }, {QKeySequence::New});
    action(file, QStringLiteral("&Открыть…"), [this] { openDialog(); }, {QKeySequence::Open});
    QAction* saveAction = action(file, QStringLiteral("&Сохранить"), [this] { save(); }, {QKeySequence::Save});
    action(file, QStringLiteral("Сохранить &как…"), [this] { saveAs(); },
           {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    file->addSeparator();
    QAction* shortcutAction = action(file, QStringLiteral("&Ярлык для учеников…"), [this] { writeShortcut(); });
    file->addSeparator();
    action(file, QStringLiteral("&Закрыть"), [this] { close(); }, {QKeySequence(Qt::CTRL | Qt::Key_Q)});

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Правка"));
    // The history makes these two actions itself, so they are greyed out when there is nothing to
    // undo or redo, with no code for that here.
    QAction* undo = model().history().createUndoAction(this, QStringLiteral("&Отменить"));
    undo->setShortcuts({QKeySequence::Undo});
    QAction* redo = model().history().createRedoAction(this, QStringLiteral("&Вернуть"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(RedoKey)});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    // The two strings go before and after the selection. insertMarkup knows a fraction by the
    // slash that opens the second one, so that slash must stay its first character.
    action(edit, QStringLiteral("&Дробь {/}"), [this] { insertMarkup(QStringLiteral("{"), QStringLiteral("/}")); },
           {QKeySequence(FractionKey)});
    action(edit, QStringLiteral("&Курсив _x_"), [this] { insertMarkup(QStringLiteral("_"), QStringLiteral("_")); },
           {QKeySequence(ItalicKey)});
    action(edit, QStringLiteral("&Неразрывный пробел"), [this] { insertMarkup(QString(QChar(0x00A0)), QString()); },
           {QKeySequence(NoBreakKey)});

    QMenu* lesson = menuBar()->addMenu(QStringLiteral("&Урок"));
    QAction* tryAction =
        action(lesson, QStringLiteral("&Попробовать урок"), [this] { tryLesson(); }, {QKeySequence(Qt::Key_F5)});
    lesson->addSeparator();
    // The rounds of this lesson's pupils, where the program gave the editor a way to show them.
    resultsAction_ = action(lesson, QStringLiteral("&Результаты учеников…"), [this] {
        if (openResults_)
            openResults_(resultsFolder());
    });
    // Shown by setResultsOpener once there is a function to call.
    resultsAction_->setVisible(false);
    QMenu* view = menuBar()->addMenu(QStringLiteral("Ви&д"));
    trueSize_ = view->addAction(QStringLiteral("Страница в &настоящую величину (100 %)"));
    trueSize_->setCheckable(true);
    // preview_ is not made yet when this line runs; the lambda reads it only on a toggle, by which
    // time the constructor has set it. The constructor also connects the way back, from the
    // preview to this action, and the two do not chase each other, since setting a check that is
    // already set sends no signal.
    connect(trueSize_, &QAction::toggled, this, [this](bool on) { preview_->setTrueSize(on); });

    QToolBar* bar = addToolBar(QStringLiteral("урок"));
    bar->setObjectName(QStringLiteral("lessonBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The bar gets actions of its own because its words differ from the menu's. Each one only
    // triggers the menu's action, which alone holds the shortcut, so a key does not belong to two
    // actions at once.
    const auto onBar = [bar](QAction* a, const QString& text, const QString& name) {
        QAction* shown = bar->addAction(text);
        QObject::connect(shown, &QAction::triggered, a, &QAction::trigger);
        bar->widgetForAction(shown)->setAccessibleName(name);
    };
    onBar(saveAction, QStringLiteral("Сохранить"), QStringLiteral("сохранить"));
    onBar(tryAction, QStringLiteral("Попробовать урок (F5)"), QStringLiteral("попробовать урок"));
    onBar(shortcutAction, QStringLiteral("Ярлык для учеников"), QStringLiteral("ярлык для учеников"));
}

QWidget* EditorWindow::buildRecoveryBar()
{
    recoveryBar_ = new RecoveryBar(this);
    connect(recoveryBar_, &RecoveryBar::restoreChosen, this, [this] {
        document_.restoreOffered();
        statusBar()->showMessage(QStringLiteral("Несохранённые изменения восстановлены."), 5000);
    });
    connect(recoveryBar_, &RecoveryBar::declineChosen, this, [this] { document_.declineOffered(); });
    return recoveryBar_;
}

// Makes the middle column once; showForm later fills, shows and hides what is made here and does
// not build it again. Text fields are registered through addTextField, which also connects them,
// while the check boxes, lists and buttons for options are connected in bindForm.
QWidget* EditorWindow::buildForm()
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With no horizontal bar a form too wide for its column would be cut off, which is why its
    // minimum width is measured at the end.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(320);
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    layout->setSpacing(4);
    auto* keys = new EditorKeys(this);

    // The lesson's own settings.
    auto* lessonForm = new QGridLayout;
    topic_ = lineField(form, QStringLiteral("тема урока"), keys);
    topic_->setObjectName(QStringLiteral("topic"));
    addTextField(topic_, Field::Topic);
    lessonForm->addWidget(buddyLabel(QStringLiteral("&Тема урока:"), topic_), 0, 0);
    lessonForm->addWidget(topic_, 0, 1);
    shuffleTasks_ = new QCheckBox(QStringLiteral("Задания в слу&чайном порядке"), form);
    shuffleTasks_->setAccessibleName(QStringLiteral("задания в случайном порядке"));
    shuffleOptions_ = new QCheckBox(QStringLiteral("Варианты в случайном по&рядке"), form);
    shuffleOptions_->setAccessibleName(QStringLiteral("варианты в случайном порядке"));
    hints_ = new QCheckBox(QStringLiteral("Подсказки после неверно&го ответа"), form);
    hints_->setObjectName(QStringLiteral("hints"));
    hints_->setAccessibleName(QStringLiteral("подсказки после неверного ответа"));
    hints_->setToolTip(QStringLiteral("Без флажка подсказок нет ни в одном задании (hints = false): для проверочной"));
    lessonForm->addWidget(shuffleTasks_, 1, 1);
    lessonForm->addWidget(shuffleOptions_, 2, 1);
    lessonForm->addWidget(hints_, 3, 1);
    resultsFolder_ = lineField(form, QStringLiteral("папка результатов"), keys);
    resultsFolder_->setObjectName(QStringLiteral("resultsFolder"));
    resultsFolder_->setPlaceholderText(QStringLiteral("не собирать"));
    addTextField(resultsFolder_, Field::ResultsFolder);
    chooseFolder_ = namedButton(form, QStringLiteral("Выбрать…"), QStringLiteral("выбрать папку результатов"));
    chooseFolder_->setObjectName(QStringLiteral("chooseResultsFolder"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(resultsFolder_, 1);
    folderRow->addWidget(chooseFolder_);
    lessonForm->addWidget(buddyLabel(QStringLiteral("Папка результатов:"), resultsFolder_), 4, 0);
    lessonForm->addLayout(folderRow, 4, 1);
    auto* folderHint = new QLabel(QStringLiteral("Сюда каждый ученик сдаёт свой результат; пусто — результаты не "
                                                 "собираются"),
                                  form);
    folderHint->setObjectName(QStringLiteral("resultsFolderHint"));
    folderHint->setWordWrap(true);
    QFont small = folderHint->font();
    // A font set in pixels reports a point size of -1, so it is scaled in pixels instead: 20
    // becomes 18, 10 becomes 9, and 8 would give 7 and is held at 9.
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 0.9);
    else
        small.setPixelSize(std::max(9, small.pixelSize() * 9 / 10));
    folderHint->setFont(small);
    // Quieter than the fields' own words, still easy to read.
    QPalette hintColours = folderHint->palette();
    const QColor text = hintColours.color(QPalette::WindowText), back = hintColours.color(QPalette::Window);
    // Three parts of the text colour to one of the background, for each channel: black on white
    // gives (0 * 3 + 255) / 4 = 63, a dark grey. As it is mixed from the palette, it suits a dark
    // theme too.
    hintColours.setColor(QPalette::WindowText,
                         QColor((text.red() * 3 + back.red()) / 4, (text.green() * 3 + back.green()) / 4,
                                (text.blue() * 3 + back.blue()) / 4));
    folderHint->setPalette(hintColours);
    resultsFolder_->setAccessibleDescription(folderHint->text());
    lessonForm->addWidget(folderHint, 5, 1);
    // The folder as this computer sees it: a warning in words, not a problem of the lesson.
    folderNote_ = new QLabel(form);
    folderNote_->setObjectName(QStringLiteral("resultsFolderNote"));
    folderNote_->setWordWrap(true);
    // Keeps a label from reading the note as rich text where it has characters that look like
    // tags.
    folderNote_->setTextFormat(Qt::PlainText);
    QPalette noteColours = folderNote_->palette();
    noteColours.setColor(QPalette::WindowText, QColor(0x8a, 0x4b, 0x00));
    folderNote_->setPalette(noteColours);
    folderNote_->hide();
    lessonForm->addWidget(folderNote_, 6, 1);
    // Asked once typing pauses, not at every letter: on Windows a path under
    // \\server asks the network.
    folderCheck_ = new QTimer(this);
    // Starting a timer that is already running begins its 400 ms again, so a run of quick changes
    // ends in one check, 400 ms after the last of them.
    folderCheck_->setSingleShot(true);
    folderCheck_->setInterval(400);
    connect(folderCheck_, &QTimer::timeout, this, &EditorWindow::showFolderNote);
    layout->addLayout(lessonForm);

    formTitle_ = new QLabel(form);
    formTitle_->setObjectName(QStringLiteral("formTitle"));
    QFont bold = formTitle_->font();
    bold.setBold(true);
    formTitle_->setFont(bold);
    layout->addSpacing(4);
    layout->addWidget(formTitle_);

    // A written task's fields; a block's (BlockForm) take their place when one is chosen.
    taskBox_ = new QWidget(form);
    auto* taskLayout = new QVBoxLayout(taskBox_);
    taskLayout->setContentsMargins(0, 0, 0, 0);
    taskLayout->setSpacing(4);
    auto* taskForm = new QGridLayout;
    taskForm->setVerticalSpacing(4);
    question_ = new QuestionField(form);
    question_->setObjectName(QStringLiteral("question"));
    question_->setAccessibleName(QStringLiteral("вопрос"));
    question_->setPlaceholderText(QStringLiteral("Например: Какая дробь больше: {1/2} или {1/3}?"));
    question_->installEventFilter(keys);
    addTextField(question_, Field::Question);
    auto* questionLabel = buddyLabel(QStringLiteral("&Вопрос:"), question_);
    taskForm->addWidget(questionLabel, 0, 0, Qt::AlignTop);
    taskForm->addWidget(question_, 0, 1, 1, 2);
    auto* markup = new QHBoxLayout;
    const auto markupButton = [&](const QString& text, const QString& name, const QString& tip, const QString& before,
                                  const QString& after) {
        auto* b = new QToolButton(form);
        b->setText(text);
        b->setAccessibleName(name);
        b->setToolTip(tip);
        // A click on the button then leaves the focus in the text field, where markupTarget looks
        // for it and where the selection to be wrapped is.
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QToolButton::clicked, this, [this, before, after] { insertMarkup(before, after); });
        markup->addWidget(b);
    };
    markupButton(QStringLiteral("Дробь {/}"), QStringLiteral("вставить дробь"),
                 QStringLiteral("{3/7} — дробь (Ctrl+D)"), QStringLiteral("{"), QStringLiteral("/}"));
    markupButton(QStringLiteral("Курсив _x_"), QStringLiteral("вставить курсив"),
                 QStringLiteral("_x_ — курсив (Ctrl+I)"), QStringLiteral("_"), QStringLiteral("_"));
    markupButton(QStringLiteral("Неразрывный пробел"), QStringLiteral("вставить неразрывный пробел"),
                 QStringLiteral("Слова не разойдутся по строкам (Ctrl+Shift+Пробел)"), QString(QChar(0x00A0)),
                 QString());
    markup->addStretch();
    taskForm->addLayout(markup, 1, 1, 1, 2);
    // Rows for the largest number of options are made at once, and showForm hides those a task
    // does not use. Index k counts from 0 and the words from 1. Rows 0 and 1 hold the question and
    // the markup buttons, so option k sits in row 2 + k and the buttons for options follow in row
    // 2 + MaxOptionCount.
    for (int k = 0; k < lesson::MaxOptionCount; ++k) {
        QLineEdit* option = lineField(form, QStringLiteral("вариант %1").arg(k + 1), keys);
        option->setObjectName(QStringLiteral("option%1").arg(k + 1));
        options_[std::size_t(k)] = option;
        addTextField(option, Field::Option, k);
        optionLabels_[std::size_t(k)] = buddyLabel(QStringLiteral("Вариант &%1:").arg(k + 1), option);
        taskForm->addWidget(optionLabels_[std::size_t(k)], 2 + k, 0);
        taskForm->addWidget(option, 2 + k, 1, 1, 2);
    }
    addOption_ = namedButton(form, QStringLiteral("Добавить вариа&нт"), QStringLiteral("добавить вариант"));
    removeOption_ = namedButton(form, QStringLiteral("Удалить вар&иант"), QStringLiteral("удалить вариант"));
    auto* optionButtons = new QHBoxLayout;
    optionButtons->addWidget(addOption_);
    optionButtons->addWidget(removeOption_);
    optionButtons->addStretch();
    taskForm->addLayout(optionButtons, 2 + lesson::MaxOptionCount, 1, 1, 2);
    answer_ = new NamedBox(QStringLiteral("верный вариант"), form);
    answer_->setObjectName(QStringLiteral("answer"));
    taskShuffle_ = new NamedBox(QStringLiteral("порядок вариантов"), form);
    taskShuffle_->setObjectName(QStringLiteral("taskShuffle"));
    // The order of these items is a code shared with bindForm and showForm: 0 is no value of the
    // task's own, 1 is true, 2 is false. A change here must be made in both.
    taskShuffle_->addItems(
        {QStringLiteral("как решено для урока"), QStringLiteral("перемешивать"), QStringLiteral("всегда по порядку")});
    auto* choices = new QHBoxLayout;
    choices->addWidget(answer_);
    choices->addSpacing(12);
    choices->addWidget(buddyLabel(QStringLiteral("Пор&ядок:"), taskShuffle_));
    choices->addWidget(taskShuffle_);
    choices->addStretch();
    taskForm->addWidget(buddyLabel(QStringLiteral("В&ерный:"), answer_), 3 + lesson::MaxOptionCount, 0);
    taskForm->addLayout(choices, 3 + lesson::MaxOptionCount, 1, 1, 2);
    taskForm->setColumnStretch(2, 1);
    taskLayout->addLayout(taskForm);

    // How it is read aloud, folded away: most tasks need nothing here.
    spokenFold_ = new QToolButton(form);
    spokenFold_->setText(QStringLiteral("Как читать в&слух"));
    spokenFold_->setAccessibleName(QStringLiteral("как читать вслух"));
    spokenFold_->setCheckable(true);
    spokenFold_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    spokenFold_->setArrowType(Qt::RightArrow);
    spokenFold_->setAutoRaise(true);
    taskLayout->addWidget(spokenFold_);
    spokenBox_ = new QWidget(form);
    auto* spoken = new QFormLayout(spokenBox_);
    spoken->setContentsMargins(16, 0, 0, 0);
    spokenQuestion_ = lineField(spokenBox_, QStringLiteral("как читать вопрос"), keys);
    addTextField(spokenQuestion_, Field::SpokenQuestion);
    spoken->addRow(buddyLabel(QStringLiteral("Вопрос:"), spokenQuestion_), spokenQuestion_);
    for (int k = 0; k < lesson::MaxOptionCount; ++k) {
        QLineEdit* e = lineField(spokenBox_, QStringLiteral("как читать вариант %1").arg(k + 1), keys);
        spokenOptions_[std::size_t(k)] = e;
        addTextField(e, Field::SpokenOption, k);
        spokenLabels_[std::size_t(k)] = buddyLabel(QStringLiteral("Вариант %1:").arg(k + 1), e);
        spoken->addRow(spokenLabels_[std::size_t(k)], e);
    }
    // Hidden by hand, because the toggled connection below acts only on a change and the fold
    // starts unchecked.
    spokenBox_->setVisible(false);
    taskLayout->addWidget(spokenBox_);

    // What the pupil is shown after a wrong pick, option by option: folded away too.
    hintsFold_ = new QToolButton(form);
    hintsFold_->setText(QStringLiteral("Подсказки к &этому заданию"));
    hintsFold_->setAccessibleName(QStringLiteral("подсказки к этому заданию"));
    hintsFold_->setCheckable(true);
    hintsFold_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    hintsFold_->setArrowType(Qt::RightArrow);
    hintsFold_->setAutoRaise(true);
    taskLayout->addWidget(hintsFold_);
    hintsBox_ = new QWidget(form);
    auto* hintRows = new QFormLayout(hintsBox_);
    hintRows->setContentsMargins(16, 0, 0, 0);
    for (int k = 0; k < lesson::MaxOptionCount; ++k) {
        QLineEdit* e = lineField(hintsBox_, QStringLiteral("подсказка к варианту %1").arg(k + 1), keys);
        e->setObjectName(QStringLiteral("hint%1").arg(k + 1));
        hintFields_[std::size_t(k)] = e;
        addTextField(e, Field::Hint, k);
        hintLabels_[std::size_t(k)] = buddyLabel(QStringLiteral("Вариант %1:").arg(k + 1), e);
        hintRows->addRow(hintLabels_[std::size_t(k)], e);
    }
    hintsBox_->setVisible(false);
    taskLayout->addWidget(hintsBox_);
    layout->addWidget(taskBox_);
    blockForm_ = new BlockForm(model(), form);
    layout->addWidget(blockForm_);
    connect(spokenFold_, &QToolButton::toggled, this, [this](bool open) {
        spokenBox_->setVisible(open);
        spokenFold_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
    connect(hintsFold_, &QToolButton::toggled, this, [this](bool open) {
        hintsBox_->setVisible(open);
        hintsFold_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
    layout->addStretch();
    // The scroll area owns the form from here. The rows are in place by now, and the width
    // measured next depends on them.
    scroll->setWidget(form);
    // Never narrower than its widest row: the dividers stop there rather than cut the form off.
    scroll->setMinimumWidth(form->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    return scroll;
}

// Ties a text widget to its place in the draft, for spotOf and editOf to look up in either
// direction. The task is not stored: the same widgets serve whichever task is current, and spotOf
// adds current_ at the moment it is asked.
void EditorWindow::addTextField(QWidget* edit, Field field, int option)
{
    textFields_.push_back({edit, field, option});
    const auto typed = [this, edit] {
        // QPlainTextEdit sends textChanged when the program sets the text too, so without this
        // check a refill of the question would go back to the model as if it had been typed.
        // QLineEdit's textEdited comes from the user's editing alone.
        if (!showing_)
            model().setText(spotOf(edit), utf8(textOf(edit)));
    };
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        connect(line, &QLineEdit::textEdited, this, typed);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        connect(plain, &QPlainTextEdit::textChanged, this, typed);
    // The markup buttons insert into the field last in focus.
    connect(qApp, &QApplication::focusChanged, edit, [this, edit, field, option](QWidget*, QWidget* now) {
        if (now == edit) {
            // A press on a button can move the focus out of the field, so it is remembered here.
            // lastEdit_ is what markupTarget falls back on, and lastOption_ is the option that
            // removeOption_ takes out.
            lastEdit_ = edit;
            if (field == Field::Option)
                lastOption_ = option;
        }
    });
}

// The signals used here, activated and clicked, come from the teacher's actions and not from
// setCurrentIndex or setChecked. So showForm can set these controls without a change going back to
// the model, and no check of showing_ is needed.
void EditorWindow::bindForm()
{
    connect(answer_, &QComboBox::activated, this, [this](int i) { model().setAnswer(current_, i + 1); });
    connect(taskShuffle_, &QComboBox::activated, this,
            [this](int i) { model().setTaskShuffle(current_, i == 0 ? std::nullopt : std::optional<bool>(i == 1)); });
    connect(shuffleTasks_, &QCheckBox::clicked, this,
            [this](bool on) { model().setLessonShuffle(Field::ShuffleTasks, on); });
    connect(hints_, &QCheckBox::clicked, this, [this](bool on) { model().setHints(on); });
    connect(shuffleOptions_, &QCheckBox::clicked, this,
            [this](bool on) { model().setLessonShuffle(Field::ShuffleOptions, on); });
    connect(chooseFolder_, &QPushButton::clicked, this, &EditorWindow::chooseResultsFolder);
    connect(addOption_, &QPushButton::clicked, this, [this] {
        model().addOption(current_);
        // Read after the option is added, so the last entry is the new one: going from two options
        // to three puts the focus into options_[2].
        const auto& options = model().draft().tasks[std::size_t(current_)].options;
        options_[options.size() - 1]->setFocus();
    });
    connect(removeOption_, &QPushButton::clicked, this, [this] {
        const int count = int(model().draft().tasks[std::size_t(current_)].options.size());
        // The option last in focus goes, if this task has it. After a visit to the fourth option
        // of another task, lastOption_ is 3; in a task with three options that is out of range,
        // and the last one, index 2, goes instead.
        model().removeOption(current_, lastOption_ >= 0 && lastOption_ < count ? lastOption_ : count - 1);
    });
}

// A lesson-wide field gives task -1, a task's field the current task. A widget that was not
// registered gives a default Spot, and markupTarget relies on the field in it being None.
Spot EditorWindow::spotOf(const QWidget* edit) const
{
    for (const TextField& f : textFields_)
        if (f.edit == edit)
            return {isLessonField(f.field) ? -1 : current_, f.field, f.option};
    return {};
}

QWidget* EditorWindow::editOf(Spot spot) const
{
    // A problem of the options as a whole has option -1, which becomes 0 here and leads to the
    // first option's field. Fields without options match by their kind alone, as their own option
    // is below 0.
    const int k = std::clamp(spot.option, 0, lesson::MaxOptionCount - 1);
    for (const TextField& f : textFields_)
        if (f.field == spot.field && (f.option < 0 || f.option == k))
            return f.edit;
    switch (spot.field) {
    case Field::Answer: return answer_;
    case Field::TaskShuffle: return taskShuffle_;
    case Field::ShuffleTasks: return shuffleTasks_;
    case Field::ShuffleOptions: return shuffleOptions_;
    case Field::Hints: return hints_;
    // A problem with no field of its own leads to the question if it names a task, otherwise to
    // the list.
    case Field::None: return spot.task >= 0 ? static_cast<QWidget*>(question_) : tasks_->view();
    default: return nullptr;
    }
}

void EditorWindow::selectTask(int task)
{
    if (model().draft().tasks.empty())
        return;
    current_ = std::clamp(task, 0, int(model().draft().tasks.size()) - 1);
    // Choosing a task goes through the same refill as an edit. The task number in the spot also
    // sets currentBlock_ to -1, which puts the task's fields back in place of a block's.
    lessonChanged({current_, Field::None});
}

void EditorWindow::selectBlock(int block)
{
    // A block that is not there is ignored, whereas selectTask moves to the nearest task.
    if (block < 0 || block >= int(model().draft().blocks.size()))
        return;
    lessonChanged({-1, Field::None, -1, block});
}

// The one way by which the window follows the draft, for an edit, an undo or a choice in the list.
// A touched block becomes current, or else a touched task; a lesson-wide change, with both at -1,
// leaves the choice alone. The choice is brought back into range before anything is shown, because
// showForm and showPreview index the draft with it.
void EditorWindow::lessonChanged(Spot touched)
{
    const LessonDraft& d = model().draft();
    const int before = currentBlock_;
    if (touched.block >= 0) {
        currentBlock_ = touched.block;
    } else if (touched.task >= 0) {
        current_ = touched.task;
        currentBlock_ = -1;
    }
    // After a removal the last block left is chosen: with index 2 and two blocks remaining it
    // becomes 1, and with none remaining -1, which means a task is shown.
    if (currentBlock_ >= int(d.blocks.size()))
        currentBlock_ = d.blocks.empty() ? -1 : int(d.blocks.size()) - 1;
    // Without written tasks the task form would index an empty list, so the first block is shown.
    // This counts on a draft having at least one task or one block.
    if (d.tasks.empty() && currentBlock_ < 0)
        currentBlock_ = 0;
    // The inner max matters for an empty list: std::clamp with an upper bound of -1 below its
    // lower bound of 0 is undefined.
    current_ = std::clamp(current_, 0, std::max(0, int(d.tasks.size()) - 1));
    // Another block chosen: its example from the first of its tasks.
    if (currentBlock_ != before)
        exampleIndex_ = 0;
    // Holds until the refill is over. Whatever a widget sends meanwhile because its text was set
    // is then not written to the model, which would lead back into this method.
    showing_ = true;
    tasks_->model().setProblems(problems());
    if (currentBlock_ >= 0)
        tasks_->setCurrentBlock(currentBlock_);
    else
        tasks_->setCurrent(current_);
    showForm();
    problemList_->showProblems(problems(), d);
    markFields();
    showPreview();
    showing_ = false;
    // Any change may have touched the folder's name, so the check is put off again from here.
    folderCheck_->start();
}

void EditorWindow::showForm()
{
    const LessonDraft& d = model().draft();
    shuffleTasks_->setChecked(d.shuffleTasks);
    shuffleOptions_->setChecked(d.shuffleOptions);
    hints_->setChecked(d.hints);
    putText(topic_, qs(d.topic));
    taskBox_->setVisible(currentBlock_ < 0);
    blockForm_->setVisible(currentBlock_ >= 0);
    // Returns before the task part: a lesson made of blocks alone has no d.tasks to index.
    if (currentBlock_ >= 0) {
        blockForm_->showBlock(currentBlock_);
        formTitle_->setText(blockForm_->heading());
        return;
    }
    const TaskDraft& t = d.tasks[std::size_t(current_)];
    // Where textAt gives null, a field other than a hint keeps its old text, so the rows past this
    // task's last option have to be hidden, as is done below.
    for (const TextField& f : textFields_)
        if (const std::string* text = textAt(d, spotOf(f.edit)))
            putText(f.edit, qs(*text));
        else if (f.field == Field::Hint) // a task without hints has an empty one beside every option
            putText(f.edit, QString());
    // By its number among all the lesson's tasks, as the list, the pupil's window and the results give it.
    formTitle_->setText(
        QStringLiteral("Задание %1 из %2").arg(slotOf(d, {current_, -1}).first).arg(taskCountOf(d)));
    // Where a spoken field is left empty, the pupil hears the program's own reading: shown in it, greyed.
    spokenQuestion_->setPlaceholderText(qs(lesson::spokenReading({}, t.question)));
    const int count = int(t.options.size());
    for (int k = 0; k < lesson::MaxOptionCount; ++k) {
        const bool shown = k < count;
        for (QWidget* w :
             {static_cast<QWidget*>(options_[std::size_t(k)]), static_cast<QWidget*>(optionLabels_[std::size_t(k)]),
              static_cast<QWidget*>(spokenOptions_[std::size_t(k)]),
              static_cast<QWidget*>(spokenLabels_[std::size_t(k)])})
            w->setVisible(shown);
        if (shown)
            spokenOptions_[std::size_t(k)]->setPlaceholderText(
                qs(lesson::spokenReading({}, t.options[std::size_t(k)])));
        hintLabels_[std::size_t(k)]->setVisible(shown);
        hintFields_[std::size_t(k)]->setVisible(shown);
        // t.answer counts from 1 and k from 0.
        hintFields_[std::size_t(k)]->setPlaceholderText(
            k + 1 == t.answer ? QStringLiteral("верный вариант: подсказки нет") : QStringLiteral("без подсказки"));
    }
    // Unfolded where the task has hints, so the teacher sees them.
    if (!t.hints.empty() && !hintsFold_->isChecked())
        hintsFold_->setChecked(true);
    addOption_->setEnabled(model().canAddOption(current_));
    removeOption_->setEnabled(model().canRemoveOption(current_));
    // The items depend on the number of options alone, so the list is rebuilt only when that
    // differs from the last task shown.
    if (answer_->count() != count) {
        answer_->clear();
        for (int k = 1; k <= count; ++k)
            answer_->addItem(QStringLiteral("вариант %1").arg(k));
    }
    // An answer outside the options is shown as the nearest one: 4 with three options selects
    // index 2. The draft keeps its own value, since setting the index does not send activated. The
    // inner max keeps the bounds in order when there are no options.
    answer_->setCurrentIndex(std::clamp(t.answer, 1, std::max(1, count)) - 1);
    taskShuffle_->setCurrentIndex(!t.shuffleOptions ? 0 : *t.shuffleOptions ? 1 : 2);
}

// Shows the current task, or one task drawn from the current block, as the reader understood it.
// What could not be read leaves the optional empty, and the preview is still called with it, so
// that it does not go on showing the task before.
void EditorWindow::showPreview()
{
    const LessonDraft& d = model().draft();
    preview_->setExample(currentBlock_ >= 0);
    if (currentBlock_ >= 0) {
        // One drawn task of the block, through the page check's own judgement of a block's tasks.
        example_.reset();
        QString room;
        bool wrong = false;
        if (const std::optional<generate::Block> b = readBlock(document_.checked(), d, currentBlock_)) {
            const std::vector<drill::Task> drawn =
                generate::tasks(*b, random::exampleSeed(app::runSeed(), exampleDraw_, std::uint64_t(currentBlock_)));
            if (!drawn.empty()) {
                // The index only grows while the button is pressed, and the remainder wraps it
                // round: 7 in a draw of 5 gives i = 2. If the block's first task is number 4 in
                // the lesson, the example is numbered 6.
                const std::size_t i = std::size_t(exampleIndex_) % drawn.size();
                example_ = drawn[i];
                // Numbered as in the lesson, so the preview's words say the task the pupil hears.
                example_->number = slotOf(d, {-1, currentBlock_}).first + int(i);
                // True where a written task passes its shuffle setting: a drawn task is measured
                // as one with shuffled options, whatever the lesson's own switch says.
                const lesson::PageRoom r = lesson::roomOf(*example_, true, app::FormPage);
                room = qs(r.text);
                wrong = !r.fits();
            }
        }
        preview_->showTask(example_, taskCountOf(d), room, wrong);
        return;
    }
    std::optional<drill::Task> task = readTask(document_.checked(), d, current_);
    if (task)
        task->number = slotOf(d, {current_, -1}).first;
    bool wrong = false;
    QString room;
    if (task) {
        // The page check's own judgement and words, over the worst order where the options are shuffled.
        const lesson::PageRoom r =
            lesson::roomOf(*task, task->shuffleOptions.value_or(d.shuffleOptions), app::FormPage);
        room = qs(r.text);
        wrong = !r.fits();
    }
    preview_->showTask(task, taskCountOf(d), room, wrong);
}

// Marks are worked out afresh for each text field, with an empty list where nothing is wrong, so a
// mark goes away once its problem is solved.
void EditorWindow::markFields()
{
    // While a task is shown the block form gets an empty list, so no old marks wait on it.
    blockForm_->markProblems(currentBlock_ >= 0 ? problems() : std::vector<FieldProblem>{});
    for (const TextField& f : textFields_) {
        const Spot s = spotOf(f.edit);
        QStringList found;
        // A problem marks a field of the same kind in the same task, or in the lesson's settings.
        // An option below 0 on either side matches any option: a problem of Field::Option with -1
        // marks every option's field, one with 2 only the third.
        for (const FieldProblem& p : problems())
            if (p.spot.field == s.field && (p.spot.task == s.task || isLessonField(s.field)) &&
                (p.spot.option == s.option || p.spot.option < 0 || s.option < 0))
                found << qs(p.problem.atTask()); // the field is on its task's form
        markField(f.edit, found);
        // What this computer sees of the results folder is heard with its field too.
        if (f.edit == resultsFolder_ && !folderNote_->text().isEmpty()) {
            // The note is added to the description the field has now, so markField must have set
            // it afresh just above; otherwise each refill would add the note once more.
            const QString said = f.edit->accessibleDescription();
            f.edit->setAccessibleDescription(said + (said.isEmpty() ? QString() : QStringLiteral("; ")) +
                                             folderNote_->text());
        }
    }
}

void EditorWindow::showFolderNote()
{
    // Nothing to say of a folder the field itself has a problem with (blank, a line break in it).
    bool wrong = false;
    for (const FieldProblem& p : problems())
        wrong = wrong || p.spot.field == Field::ResultsFolder;
    const QString note = wrong ? QString() : resultsFolderNote(resultsFolder());
    // Most checks change nothing, and then the fields need not be marked again.
    if (note == folderNote_->text())
        return;
    folderNote_->setText(note);
    folderNote_->setVisible(!note.isEmpty());
    // The note is also part of the field's spoken description, which markFields puts together. It
    // does not start the timer, so this does not go round in a circle.
    markFields();
}

void EditorWindow::goToProblem(int index)
{
    if (index < 0 || index >= int(problems().size()))
        return;
    // Copied, so that the spot stays valid while choosing its task or block runs the whole refill.
    const FieldProblem p = problems()[std::size_t(index)];
    if (p.spot.block >= 0) {
        selectBlock(p.spot.block);
        blockForm_->focusField(p.spot.field);
        return;
    }
    if (p.spot.task >= 0)
        selectTask(p.spot.task);
    // A field in a folded box cannot take the focus, so the box is opened first. Hints need no
    // such step: selectTask has just run showForm, which unfolds them for a task that has some.
    if (p.spot.field == Field::SpokenQuestion || p.spot.field == Field::SpokenOption)
        spokenFold_->setChecked(true);
    QWidget* target = editOf(p.spot);
    if (!target)
        return;
    target->setFocus(Qt::OtherFocusReason);
    if (p.position >= 0)
        setCursorOf(target, p.position);
}

void EditorWindow::updateTitle()
{
    // Qt puts its mark of unsaved changes where [*] stands, and shows nothing there while the
    // window is not modified.
    setWindowTitle(QStringLiteral("Редактор урока — %1[*]").arg(document_.displayName()));
    setWindowModified(document_.isModified());
}

// The field in focus comes first, then the one last in focus, which is needed when a button or a
// menu has taken the focus. One that is hidden since, in a folded box or a row this task does not
// use, gives way to the question.
QWidget* EditorWindow::markupTarget() const
{
    QWidget* focused = QApplication::focusWidget();
    QWidget* e = focused && spotOf(focused).field != Field::None ? focused : lastEdit_;
    return e && e->isVisible() ? e : question_;
}

void EditorWindow::insertMarkup(const QString& before, const QString& after)
{
    QWidget* edit = markupTarget();
    QString text = textOf(edit);
    const auto [from, to] = selectionOf(edit);
    const QString selected = text.mid(from, to - from);
    text.remove(from, selected.size());
    const bool fraction = after.startsWith(QLatin1Char('/'));
    // With «3» selected the fraction becomes {3/} and the cursor goes to from + 3, before the
    // closing brace. With nothing selected it is {/} and from + 1, before the slash. Italics round
    // «x» give _x_ and from + 2, before the last underscore.
    text.insert(from, before + selected + after);
    // A fraction puts the cursor in the numerator, or, around a number already
    // written, in the denominator.
    const int cursor = from + int(before.size()) + int(selected.size()) + (fraction && !selected.isEmpty() ? 1 : 0);
    const Spot spot = spotOf(edit);
    // The new text is put in silently and sent to the model once, on the last line. The flag must
    // be down again by then, because setText can bring on a refill that uses it as well.
    showing_ = true;
    putText(edit, text);
    showing_ = false;
    setCursorOf(edit, cursor);
    edit->setFocus(Qt::ShortcutFocusReason);
    model().setText(spot, utf8(text));
}

// True means the lesson may be left. A save that failed, or was called off in one of its own
// questions, gives false, so the caller stops and the lesson stays open.
bool EditorWindow::maybeSave()
{
    if (!document_.isModified())
        return true;
    const SaveAnswer answer = askToSaveChanges(this, document_.displayName());
    if (answer == SaveAnswer::Save)
        return save();
    if (answer == SaveAnswer::Discard)
        document_.discardChanges();
    return answer == SaveAnswer::Discard;
}

bool EditorWindow::restoreLayout()
{
    // Only a window that was asked to restore its layout writes it back in closeEvent.
    rememberLayout_ = true;
    const bool restored = document_.readSettings(*this, splitters_);
    // Restored widths count as the teacher's own, so resizeEvent does not replace them.
    splitMoved_ = splitMoved_ || restored;
    return restored;
}

// Stores the draft and lets the next close go through without a question. It does not close the
// window itself.
void EditorWindow::closeKeepingDraft()
{
    document_.keepDraft();
    keepingDraft_ = true;
}

void EditorWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (splitMoved_)
        return;
    // Until the teacher moves the dividers: the form never narrower than it
    // needs, the page beside it as wide as the rest allows, up to its own width.
    QSplitter* split = splitters_.front();
    const int total = split->width();
    // For a total of 1366 the list gets 1366 / 6 = 227 and the form half of the remaining 1139,
    // which is 569, or its minimum width where that is more. The page is offered what is left.
    const int list = std::clamp(total / 6, 150, 240);
    const int form = std::max(split->widget(1)->minimumWidth(), (total - list) / 2);
    const int page = std::clamp(total - list - form, 200, app::FormPage.width + 30);
    // The form gets the remainder rather than the width worked out above, so the three add up to
    // the total and what the page cannot use goes to the form.
    split->setSizes({list, total - list - page, page});
    // The page most of its column's height, the problems below it.
    QSplitter* right = splitters_.back();
    // The second size is a difference, not 3/10, so that rounding loses no pixel: a height of 705
    // gives 493 and 212.
    right->setSizes({right->height() * 7 / 10, right->height() - right->height() * 7 / 10});
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    // The flag comes first, so a close caused by a signal or the session's end does not reach the
    // save question.
    if (keepingDraft_ || maybeSave()) {
        if (rememberLayout_)
            document_.writeSettings(*this, splitters_);
        event->accept();
        // Every loop ends, a question's too: a window the teacher cannot see asks nothing.
        if (keepingDraft_)
            QCoreApplication::exit(0);
    } else {
        event->ignore();
    }
}

void EditorWindow::newLesson()
{
    if (!maybeSave())
        return;
    startNew();
}

// Asks nothing, as run needs at the start; a caller that may have unsaved changes calls maybeSave
// first, as newLesson does. The offer comes last, because the copy on offer is the document's,
// which startNew has just reset.
void EditorWindow::startNew()
{
    document_.startNew();
    updateTitle();
    showRecoveryOffer();
}

void EditorWindow::openDialog()
{
    if (!maybeSave())
        return;
    QString dir = document_.path().isEmpty() ? document_.lastFolder() : QFileInfo(document_.path()).absolutePath();
    if (dir.isEmpty())
        dir = QDir::homePath();
    const QString path = askLessonToOpen(this, dir);
    if (path.isEmpty())
        return;
    document_.setLastFolder(QFileInfo(path).absolutePath());
    openFile(path);
}

// Replaces the lesson without asking, so unsaved changes must be settled before the call:
// openDialog does it with maybeSave, diskChanged by discarding them. The title is set before the
// message, so the box stands over a window that already bears the right name.
void EditorWindow::openFile(const QString& path)
{
    const std::vector<lesson::Problem> problems = document_.open(path);
    updateTitle();
    if (!problems.empty())
        tellNotALesson(this, path, problems);
    showRecoveryOffer();
}

void EditorWindow::showRecoveryOffer()
{
    const std::optional<DraftCopy>& copy = document_.offeredCopy();
    if (copy)
        recoveryBar_->offer(copy->time, document_.path().isEmpty() ? QString() : document_.displayName());
    else
        recoveryBar_->hide();
}

bool EditorWindow::save() { return document_.path().isEmpty() ? saveAs() : saveTo(document_.path()); }

// False where the teacher cancels, which maybeSave and writeShortcut take as a reason to stop.
bool EditorWindow::saveAs()
{
    QString folder = document_.lastFolder();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested =
        document_.path().isEmpty() ? QDir(folder).filePath(QStringLiteral("урок.toml")) : document_.path();
    const QString path = askWhereToSave(this, suggested);
    if (path.isEmpty())
        return false;
    document_.setLastFolder(QFileInfo(path).absolutePath());
    return saveTo(path);
}

bool EditorWindow::saveTo(const QString& path)
{
    // Both questions are about the lesson's own file. Saved under another name, the lesson leaves
    // that file as it is, with its comments and the other program's changes, so there is nothing
    // to ask.
    const bool sameFile = !document_.path().isEmpty() && QFileInfo(path).absoluteFilePath() == document_.path();
    if (sameFile && document_.hasOtherComments() && !askToDropInnerComments(this, document_.displayName()))
        return false;
    if (sameFile && document_.changedOnDisk() && !askToReplaceChangedFile(this, document_.displayName()))
        return false;
    const SaveResult result = document_.saveTo(path);
    // On failure the title and the recovery bar stay as they were, and false keeps a caller from
    // leaving the lesson.
    if (!result.ok) {
        tellNotSaved(this, path, result.error);
        return false;
    }
    recoveryBar_->hide();
    updateTitle();
    // Problems do not stop a save: a half-written lesson may be kept, and the teacher is told that
    // pupils cannot open it yet.
    if (!problems().empty())
        tellSavedWithProblems(this, problems().size());
    else
        statusBar()->showMessage(QStringLiteral("Урок сохранён: %1").arg(QDir::toNativeSeparators(document_.path())),
                                 5000);
    return true;
}

void EditorWindow::diskChanged(bool exists)
{
    // A deleted file needs no choice, as the lesson is still in the editor. The message has no
    // time limit, so it stays until another takes its place.
    if (!exists) {
        statusBar()->showMessage(
            QStringLiteral("Файл «%1» удалён другой программой; сохраните урок, чтобы он не пропал.")
                .arg(document_.displayName()));
        return;
    }
    // The question runs its own event loop, in which the file may change again; without the flag a
    // second box would open over the first.
    if (askingAboutDisk_)
        return;
    askingAboutDisk_ = true;
    const bool reload = askToReopenChangedFile(this, document_.displayName(), document_.isModified());
    askingAboutDisk_ = false;
    if (reload) {
        // openFile does not ask about unsaved changes; the question just answered has already told
        // the teacher that they go.
        document_.discardChanges();
        openFile(document_.path());
    } else {
        document_.keepOurs(); // the editor and the file now differ
    }
}

void EditorWindow::tryLesson()
{
    // Taken from the checked draft, so the lesson can be tried without being saved.
    const std::optional<lesson::Lesson>& lesson = document_.checked().read.lesson;
    if (!lesson) {
        statusBar()->showMessage(
            QStringLiteral("Урок с ошибками ученикам не открыть: сначала исправьте их (список «Ошибки»)."), 8000);
        problemList_->focusFirst();
        return;
    }
    // Kept until the next try or the editor's end, not deleted on close: the
    // pupil's window is made to live as long as the program.
    pupil_ = std::make_unique<app::LessonWindow>(*lesson, app::TaskPictures::typeset());
    // The teacher is back in the editor when the pupil's window closes.
    pupil_->setWindowModality(Qt::ApplicationModal);
    pupil_->show();
}

void EditorWindow::chooseResultsFolder()
{
    const QString lessonFolder =
        document_.path().isEmpty() ? document_.lastFolder() : QFileInfo(document_.path()).absolutePath();
    // The folder already named, where it is there; else the lesson's own.
    QString start = app::resultsFolderOf({}, document_.path(), model().draft().resultsFolder);
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = lessonFolder.isEmpty() ? QDir::homePath() : lessonFolder;
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Папка результатов"), start);
    if (chosen.isEmpty())
        return;
    // The chosen path is turned into the value the lesson is to hold, which takes account of where
    // its file lies. It is then shown silently and sent to the model once, as in insertMarkup.
    const QString value = resultsFolderValue(chosen, document_.path());
    showing_ = true;
    putText(resultsFolder_, value);
    showing_ = false;
    model().setText({-1, Field::ResultsFolder}, utf8(value));
    resultsFolder_->setFocus(Qt::OtherFocusReason);
}

void EditorWindow::writeShortcut()
{
    if (!problems().empty()) {
        tellShortcutNeedsNoProblems(this);
        return;
    }
    // The shortcut is given the lesson's path, so there must be a file, and it must hold what the
    // editor shows. If the save is called off or fails, no shortcut is written.
    if ((document_.path().isEmpty() || document_.isModified()) && !save())
        return;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Only the last suffix is replaced: «дроби.7.toml» suggests the name «дроби.7» with the
    // shortcut's suffix.
    const QString suggested = QDir(desktop.isEmpty() ? QDir::homePath() : desktop)
                                  .filePath(QFileInfo(document_.path()).completeBaseName() + pupilShortcutSuffix());
    const QString shortcut = askWhereToPutShortcut(this, suggested);
    if (shortcut.isEmpty())
        return;
    const SaveResult r = writePupilShortcut(shortcut, document_.path());
    if (r.ok)
        statusBar()->showMessage(QStringLiteral("Ярлык записан: %1").arg(QDir::toNativeSeparators(shortcut)), 5000);
    else
        tellShortcutNotWritten(this, r.error);
}

// Worked out at each call from the draft and the lesson's path, so the menu item and the folder
// note follow what is typed before it is saved.
QString EditorWindow::resultsFolder() const
{
    return app::resultsFolderOf(QString(), filePath(), document_.model().draft().resultsFolder);
}

void EditorWindow::setResultsOpener(std::function<void(const QString& folder)> open)
{
    openResults_ = std::move(open);
    // An empty function hides the menu item again.
    resultsAction_->setVisible(bool(openResults_));
}

// Runs the editor until its window closes. The window lives on this function's stack, so the
// handlers that hold a reference to it are set for its lifetime only. They are in place before the
// window is shown, and the first lesson is opened after that, so that a message about it has a
// visible window to stand over.
int run(QApplication& app, const QString& path, std::function<void(const QString& folder)> showResults)
{
    EditorWindow window;
    window.setResultsOpener(std::move(showResults));
    // Told to end (SIGTERM, Ctrl+C): the draft is kept for the next start, never dropped, and nothing is asked.
    platform::closeOnTerminationSignals(window, [&window] { window.closeKeepingDraft(); });
    // A session that ends keeps the draft too; a teacher logging off with unsaved changes is asked, where the
    // session lets the editor ask.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager& manager) {
        // Stored before the question, so the copy is there even if the session ends without
        // waiting for the answer.
        window.document().keepDraft();
        if (window.isWindowModified() && manager.allowsInteraction()) {
            const bool go = window.maybeSave();
            // Tells the session manager that the talk with the user is over, so that other
            // programs may ask theirs. Cancelling in the question then calls off the end of the
            // session.
            manager.release();
            if (!go)
                manager.cancel();
        } else {
            // Nothing is unsaved, or the session allows no questions: the close that follows goes
            // through silently.
            window.closeKeepingDraft();
        }
    });
    const QRect room = window.screen()->availableGeometry();
    // Before the window is shown, so that it appears at once in its restored place; the answer
    // also tells whether a first size has to be given below.
    const bool restored = window.restoreLayout();
    // The page beside the form needs about 1366 × 768: a screen that small is taken whole.
    if (room.width() <= 1440 || room.height() <= 800) {
        window.showMaximized();
    } else {
        if (!restored)
            window.resize(1366, 768);
        window.show();
    }
    if (path.isEmpty())
        window.startNew();
    else
        window.openFile(path);
    // Told to end while a question of the start was up: the window is closed
    // and the quit has gone to that question's own loop.
    if (!window.isVisible())
        return 0;
    return app.exec();
}

} // namespace fd::editor
