#include "editor_window.h"

#include "form_page.h"
#include "lesson_window.h"
#include "lesson_writer.h"
#include "look.h"
#include "pages.h"
#include "picture_box.h"
#include "pupil_shortcut.h"
#include "save_file.h"
#include "screen_reader.h"
#include "typeset.h"
#include "words.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QResizeEvent>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QScrollArea>
#include <QScrollBar>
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

// constexpr: nothing of the editor runs when the drill starts.
constexpr QKeyCombination FractionKey(Qt::ControlModifier, Qt::Key_D);
constexpr QKeyCombination ItalicKey(Qt::ControlModifier, Qt::Key_I);
constexpr QKeyCombination NoBreakKey(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Space);
constexpr QKeyCombination RedoKey(Qt::ControlModifier, Qt::Key_Y);

// The editor's undo and markup keys, not the line edits' own: a line edit
// keeps a history of its own that knows nothing of the lesson's.
class WindowKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QKeyCombination pressed = key->keyCombination();
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) || pressed == FractionKey ||
                pressed == ItalicKey || pressed == NoBreakKey || pressed == RedoKey) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

QLineEdit* lineEdit(QWidget* parent, const QString& name, QObject* keys)
{
    auto* edit = new QLineEdit(parent);
    edit->setAccessibleName(name);
    edit->installEventFilter(keys);
    return edit;
}

QPushButton* button(QWidget* parent, const QString& text, const QString& name)
{
    auto* b = new QPushButton(text, parent);
    b->setAccessibleName(name);
    return b;
}

QLabel* label(const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}

QString points(int n) { return QString::number(n) + QLatin1Char(' ') + qs(std::string(words::counted(n, "точка", "точки", "точек"))); }

// Lines of problems as a message box shows them: where, then what.
QString problemLines(const std::vector<lesson::Problem>& problems)
{
    QStringList lines;
    for (const lesson::Problem& p : problems)
        lines << QStringLiteral("Строка %1, столбец %2: %3").arg(p.place.line).arg(p.place.column).arg(qs(p.message));
    return lines.join(QLatin1Char('\n'));
}

QString displayName(const QString& path)
{
    return path.isEmpty() ? QStringLiteral("новый урок") : QFileInfo(path).fileName();
}

QByteArray bytesOnDisk(const QString& path, bool* exists = nullptr)
{
    QFile file(path);
    const bool there = QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
    if (exists)
        *exists = there;
    return there ? file.read(qint64(lesson::MaxFileBytes) + 1) : QByteArray();
}

} // namespace

EditorWindow::EditorWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("editor"));
    buildMenus();
    auto* split = new QSplitter(Qt::Horizontal, this);
    split_ = split;
    connect(split, &QSplitter::splitterMoved, this, [this] { splitMoved_ = true; });
    split->setChildrenCollapsible(false);
    split->addWidget(buildTaskList());
    split->addWidget(buildForm());
    split->addWidget(buildPreview());
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 0);
    setCentralWidget(split);
    statusBar();
    connectForm();

    connect(&model_, &LessonModel::changed, this, &EditorWindow::showLesson);
    connect(&model_.history(), &QUndoStack::cleanChanged, this, [this](bool clean) { setWindowModified(!clean); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
        // A program that writes its file in pieces has finished when it is quiet.
        QTimer::singleShot(300, this, &EditorWindow::diskChanged);
    });
    showLesson({0, Field::None});
    updateTitle();
}

void EditorWindow::buildMenus()
{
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
    action(file, QStringLiteral("Сохранить &как…"), [this] { saveAs(); }, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    file->addSeparator();
    QAction* shortcutAction = action(file, QStringLiteral("&Ярлык для учеников…"), [this] { writeShortcut(); });
    file->addSeparator();
    action(file, QStringLiteral("&Закрыть"), [this] { close(); }, {QKeySequence(Qt::CTRL | Qt::Key_Q)});

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Правка"));
    QAction* undo = model_.history().createUndoAction(this, QStringLiteral("&Отменить"));
    undo->setShortcuts({QKeySequence::Undo});
    QAction* redo = model_.history().createRedoAction(this, QStringLiteral("&Вернуть"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(RedoKey)});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    action(edit, QStringLiteral("&Дробь {/}"), [this] { insertMarkup(QStringLiteral("{"), QStringLiteral("/}")); },
           {QKeySequence(FractionKey)});
    action(edit, QStringLiteral("&Курсив _x_"), [this] { insertMarkup(QStringLiteral("_"), QStringLiteral("_")); },
           {QKeySequence(ItalicKey)});
    action(edit, QStringLiteral("&Неразрывный пробел"),
           [this] { insertMarkup(QString(QChar(0x00A0)), QString()); }, {QKeySequence(NoBreakKey)});

    QMenu* lesson = menuBar()->addMenu(QStringLiteral("&Урок"));
    QAction* tryAction =
        action(lesson, QStringLiteral("&Попробовать урок"), [this] { tryLesson(); }, {QKeySequence(Qt::Key_F5)});

    QToolBar* bar = addToolBar(QStringLiteral("урок"));
    bar->setObjectName(QStringLiteral("lessonBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto onBar = [bar](QAction* a, const QString& text, const QString& name) {
        QAction* shown = bar->addAction(text);
        QObject::connect(shown, &QAction::triggered, a, &QAction::trigger);
        bar->widgetForAction(shown)->setAccessibleName(name);
    };
    onBar(saveAction, QStringLiteral("Сохранить"), QStringLiteral("сохранить"));
    onBar(tryAction, QStringLiteral("Попробовать урок (F5)"), QStringLiteral("попробовать урок"));
    onBar(shortcutAction, QStringLiteral("Ярлык для учеников"), QStringLiteral("ярлык для учеников"));
}

QWidget* EditorWindow::buildTaskList()
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    tasks_ = new QListWidget(box);
    tasks_->setObjectName(QStringLiteral("tasks"));
    tasks_->setAccessibleName(QStringLiteral("задания"));
    tasks_->setTextElideMode(Qt::ElideRight);
    tasks_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tasks_->setMinimumWidth(200);
    box->setMaximumWidth(300);
    layout->addWidget(label(QStringLiteral("&Задания"), tasks_));
    layout->addWidget(tasks_, 1);
    auto* buttons = new QGridLayout;
    addTask_ = button(box, QStringLiteral("Доб&авить"), QStringLiteral("добавить задание"));
    duplicateTask_ = button(box, QStringLiteral("&Копия"), QStringLiteral("копия задания"));
    deleteTask_ = button(box, QStringLiteral("Уда&лить"), QStringLiteral("удалить задание"));
    upTask_ = button(box, QStringLiteral("В&ыше"), QStringLiteral("выше"));
    downTask_ = button(box, QStringLiteral("Ни&же"), QStringLiteral("ниже"));
    buttons->addWidget(addTask_, 0, 0);
    buttons->addWidget(duplicateTask_, 0, 1);
    buttons->addWidget(deleteTask_, 1, 0, 1, 2);
    buttons->addWidget(upTask_, 2, 0);
    buttons->addWidget(downTask_, 2, 1);
    layout->addLayout(buttons);
    return box;
}

QWidget* EditorWindow::buildForm()
{
    auto* column = new QSplitter(Qt::Vertical);
    column->setChildrenCollapsible(false);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    auto* keys = new WindowKeys(this);

    // The lesson's own settings.
    auto* lessonForm = new QFormLayout;
    topic_ = lineEdit(form, QStringLiteral("тема урока"), keys);
    topic_->setObjectName(QStringLiteral("topic"));
    lessonForm->addRow(label(QStringLiteral("&Тема урока:"), topic_), topic_);
    shuffleTasks_ = new QCheckBox(QStringLiteral("Задания в слу&чайном порядке"), form);
    shuffleTasks_->setAccessibleName(QStringLiteral("задания в случайном порядке"));
    shuffleOptions_ = new QCheckBox(QStringLiteral("Варианты в случайном по&рядке"), form);
    shuffleOptions_->setAccessibleName(QStringLiteral("варианты в случайном порядке"));
    lessonForm->addRow(shuffleTasks_);
    lessonForm->addRow(shuffleOptions_);
    layout->addLayout(lessonForm);

    formTitle_ = new QLabel(form);
    QFont bold = formTitle_->font();
    bold.setBold(true);
    formTitle_->setFont(bold);
    layout->addWidget(formTitle_);

    auto* taskForm = new QGridLayout;
    question_ = lineEdit(form, QStringLiteral("вопрос"), keys);
    question_->setObjectName(QStringLiteral("question"));
    taskForm->addWidget(label(QStringLiteral("&Вопрос:"), question_), 0, 0);
    taskForm->addWidget(question_, 0, 1, 1, 2);
    auto* hint = new QLabel(QStringLiteral("{3/7} — дробь (Ctrl+D), _x_ — курсив (Ctrl+I), "
                                           "неразрывный пробел — Ctrl+Shift+Пробел"),
                            form);
    hint->setWordWrap(true);
    hint->setForegroundRole(QPalette::PlaceholderText);
    taskForm->addWidget(hint, 1, 1, 1, 2);
    auto* markup = new QHBoxLayout;
    const auto markupButton = [&](const QString& text, const QString& name, const QString& before, const QString& after) {
        auto* b = new QToolButton(form);
        b->setText(text);
        b->setAccessibleName(name);
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QToolButton::clicked, this, [this, before, after] { insertMarkup(before, after); });
        markup->addWidget(b);
    };
    markupButton(QStringLiteral("Дробь {/}"), QStringLiteral("вставить дробь"), QStringLiteral("{"), QStringLiteral("/}"));
    markupButton(QStringLiteral("Курсив _x_"), QStringLiteral("вставить курсив"), QStringLiteral("_"), QStringLiteral("_"));
    markupButton(QStringLiteral("Неразрывный пробел"), QStringLiteral("вставить неразрывный пробел"),
                 QString(QChar(0x00A0)), QString());
    markup->addStretch();
    taskForm->addLayout(markup, 2, 1, 1, 2);
    for (int k = 0; k < drill::AnswerCount; ++k) {
        options_[std::size_t(k)] = lineEdit(form, QStringLiteral("вариант %1").arg(k + 1), keys);
        options_[std::size_t(k)]->setObjectName(QStringLiteral("option%1").arg(k + 1));
        optionLabels_[std::size_t(k)] = label(QStringLiteral("Вариант &%1:").arg(k + 1), options_[std::size_t(k)]);
        taskForm->addWidget(optionLabels_[std::size_t(k)], 3 + k, 0);
        taskForm->addWidget(options_[std::size_t(k)], 3 + k, 1, 1, 2);
    }
    addOption_ = button(form, QStringLiteral("Добавить вариа&нт"), QStringLiteral("добавить вариант"));
    removeOption_ = button(form, QStringLiteral("Удалить вар&иант"), QStringLiteral("удалить вариант"));
    auto* optionButtons = new QHBoxLayout;
    optionButtons->addWidget(addOption_);
    optionButtons->addWidget(removeOption_);
    optionButtons->addStretch();
    taskForm->addLayout(optionButtons, 3 + drill::AnswerCount, 1, 1, 2);
    answer_ = new QComboBox(form);
    answer_->setObjectName(QStringLiteral("answer"));
    answer_->setAccessibleName(QStringLiteral("верный вариант"));
    taskForm->addWidget(label(QStringLiteral("В&ерный:"), answer_), 4 + drill::AnswerCount, 0);
    taskForm->addWidget(answer_, 4 + drill::AnswerCount, 1);
    taskShuffle_ = new QComboBox(form);
    taskShuffle_->setAccessibleName(QStringLiteral("порядок вариантов"));
    taskShuffle_->addItems({QStringLiteral("как решено для урока"), QStringLiteral("перемешивать"),
                            QStringLiteral("всегда по порядку")});
    taskForm->addWidget(label(QStringLiteral("Поря&док:"), taskShuffle_), 5 + drill::AnswerCount, 0);
    taskForm->addWidget(taskShuffle_, 5 + drill::AnswerCount, 1);
    taskForm->setColumnStretch(2, 1);
    layout->addLayout(taskForm);

    // How it is read aloud, folded away: most tasks need nothing here.
    spokenFold_ = new QToolButton(form);
    spokenFold_->setText(QStringLiteral("Как читать в&слух"));
    spokenFold_->setAccessibleName(QStringLiteral("как читать вслух"));
    spokenFold_->setCheckable(true);
    spokenFold_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    spokenFold_->setArrowType(Qt::RightArrow);
    spokenFold_->setAutoRaise(true);
    layout->addWidget(spokenFold_);
    spokenBox_ = new QWidget(form);
    auto* spoken = new QFormLayout(spokenBox_);
    spoken->setContentsMargins(16, 0, 0, 0);
    spokenQuestion_ = lineEdit(spokenBox_, QStringLiteral("как читать вопрос"), keys);
    spoken->addRow(label(QStringLiteral("Вопрос:"), spokenQuestion_), spokenQuestion_);
    for (int k = 0; k < drill::AnswerCount; ++k) {
        spokenOptions_[std::size_t(k)] = lineEdit(spokenBox_, QStringLiteral("как читать вариант %1").arg(k + 1), keys);
        spokenLabels_[std::size_t(k)] = label(QStringLiteral("Вариант %1:").arg(k + 1), spokenOptions_[std::size_t(k)]);
        spoken->addRow(spokenLabels_[std::size_t(k)], spokenOptions_[std::size_t(k)]);
    }
    spokenBox_->setVisible(false);
    layout->addWidget(spokenBox_);
    connect(spokenFold_, &QToolButton::toggled, this, [this](bool open) {
        spokenBox_->setVisible(open);
        spokenFold_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
    layout->addStretch();
    scroll->setWidget(form);
    column->addWidget(scroll);

    auto* problemsBox = new QWidget;
    auto* problemsLayout = new QVBoxLayout(problemsBox);
    problemsLayout->setContentsMargins(0, 0, 0, 0);
    problemList_ = new QListWidget(problemsBox);
    problemList_->setObjectName(QStringLiteral("problems"));
    problemList_->setAccessibleName(QStringLiteral("ошибки"));
    problemList_->setWordWrap(true);
    problemsLayout->addWidget(label(QStringLiteral("&Ошибки:"), problemList_));
    problemsLayout->addWidget(problemList_);
    column->addWidget(problemsBox);
    column->setStretchFactor(0, 3);
    column->setStretchFactor(1, 1);
    return column;
}

QWidget* EditorWindow::buildPreview()
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(new QLabel(QStringLiteral("Так задание увидит ученик:"), box));
    pageArea_ = new QScrollArea(box);
    pageArea_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pageArea_->setBackgroundRole(QPalette::Dark);
    page_ = new QLabel;
    page_->setObjectName(QStringLiteral("page"));
    page_->setAccessibleName(QStringLiteral("рисунок задания"));
    page_->setFocusPolicy(Qt::TabFocus);
    page_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    pageArea_->setWidget(page_);
    pageArea_->setWidgetResizable(false);
    // As wide as the page, as tall as the room for it in the drill's window.
    pageArea_->setMinimumWidth(app::FormPage.width / 2);
    pageArea_->setMaximumWidth(app::FormPage.width + 2 * pageArea_->frameWidth() +
                               pageArea_->verticalScrollBar()->sizeHint().width());
    pageArea_->setMinimumHeight(app::FormPage.maxHeight / 2);
    pageArea_->setMaximumHeight(app::FormPage.maxHeight + 2 * pageArea_->frameWidth() +
                                pageArea_->horizontalScrollBar()->sizeHint().height());
    layout->addWidget(pageArea_, 1);
    room_ = new QLabel(box);
    room_->setObjectName(QStringLiteral("room"));
    layout->addWidget(room_);
    layout->addStretch();
    return box;
}

void EditorWindow::connectForm()
{
    const auto text = [this](QLineEdit* edit) {
        connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& t) { model_.setText(spotOf(edit), utf8(t)); });
        // The markup buttons insert into the field last in focus.
        connect(qApp, &QApplication::focusChanged, edit, [this, edit](QWidget*, QWidget* now) {
            if (now == edit) {
                lastEdit_ = edit;
                const Spot s = spotOf(edit);
                if (s.field == Field::Option)
                    lastOption_ = s.option;
            }
        });
    };
    for (QLineEdit* e : {topic_, question_, spokenQuestion_})
        text(e);
    for (int k = 0; k < drill::AnswerCount; ++k) {
        text(options_[std::size_t(k)]);
        text(spokenOptions_[std::size_t(k)]);
    }
    connect(answer_, &QComboBox::activated, this, [this](int i) { model_.setAnswer(current_, i + 1); });
    connect(taskShuffle_, &QComboBox::activated, this, [this](int i) {
        model_.setTaskShuffle(current_, i == 0 ? std::nullopt : std::optional<bool>(i == 1));
    });
    connect(shuffleTasks_, &QCheckBox::clicked, this, [this](bool on) { model_.setLessonShuffle(Field::ShuffleTasks, on); });
    connect(shuffleOptions_, &QCheckBox::clicked, this,
            [this](bool on) { model_.setLessonShuffle(Field::ShuffleOptions, on); });
    connect(tasks_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!showing_ && row >= 0)
            selectTask(row);
    });
    connect(addTask_, &QPushButton::clicked, this, [this] { model_.addTask(current_ + 1); });
    connect(duplicateTask_, &QPushButton::clicked, this, [this] { model_.duplicateTask(current_); });
    connect(deleteTask_, &QPushButton::clicked, this, [this] { model_.deleteTask(current_); });
    connect(upTask_, &QPushButton::clicked, this, [this] { model_.moveTask(current_, current_ - 1); });
    connect(downTask_, &QPushButton::clicked, this, [this] { model_.moveTask(current_, current_ + 1); });
    connect(addOption_, &QPushButton::clicked, this, [this] {
        model_.addOption(current_);
        const auto& options = model_.draft().tasks[std::size_t(current_)].options;
        options_[options.size() - 1]->setFocus();
    });
    connect(removeOption_, &QPushButton::clicked, this, [this] {
        const int count = int(model_.draft().tasks[std::size_t(current_)].options.size());
        model_.removeOption(current_, lastOption_ >= 0 && lastOption_ < count ? lastOption_ : count - 1);
    });
    connect(problemList_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        goToProblem(problemList_->row(item));
    });
    connect(problemList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        goToProblem(problemList_->row(item));
    });
}

Spot EditorWindow::spotOf(const QLineEdit* edit) const
{
    if (edit == topic_)
        return {-1, Field::Topic};
    if (edit == question_)
        return {current_, Field::Question};
    if (edit == spokenQuestion_)
        return {current_, Field::SpokenQuestion};
    for (int k = 0; k < drill::AnswerCount; ++k) {
        if (edit == options_[std::size_t(k)])
            return {current_, Field::Option, k};
        if (edit == spokenOptions_[std::size_t(k)])
            return {current_, Field::SpokenOption, k};
    }
    return {};
}

QLineEdit* EditorWindow::editOf(Spot spot) const
{
    const int k = std::clamp(spot.option, 0, drill::AnswerCount - 1);
    switch (spot.field) {
    case Field::Topic:
        return topic_;
    case Field::Question:
        return question_;
    case Field::SpokenQuestion:
        return spokenQuestion_;
    case Field::Option:
        return options_[std::size_t(k)];
    case Field::SpokenOption:
        return spokenOptions_[std::size_t(k)];
    default:
        return nullptr;
    }
}

void EditorWindow::selectTask(int task)
{
    current_ = std::clamp(task, 0, int(model_.draft().tasks.size()) - 1);
    showLesson({current_, Field::None});
}

void EditorWindow::showLesson(Spot touched)
{
    const LessonDraft& d = model_.draft();
    if (touched.task >= 0)
        current_ = touched.task;
    current_ = std::clamp(current_, 0, int(d.tasks.size()) - 1);
    showing_ = true;
    problems_ = problemsOf(d, header_, utf8(displayName(path_)), app::lessonFont(app::Face::Unicode, 24));
    while (tasks_->count() > int(d.tasks.size()))
        delete tasks_->takeItem(tasks_->count() - 1);
    while (tasks_->count() < int(d.tasks.size()))
        tasks_->addItem(QString());
    for (int i = 0; i < int(d.tasks.size()); ++i) {
        QListWidgetItem* item = tasks_->item(i);
        const bool wrong = std::any_of(problems_.begin(), problems_.end(), [i](const FieldProblem& p) { return p.spot.task == i; });
        const QString title = qs(taskTitle(d, i));
        if (item->text() != title)
            item->setText(title);
        item->setToolTip(title);
        item->setForeground(wrong ? QColor(0xb0, 0, 0) : palette().color(QPalette::Text));
    }
    tasks_->setCurrentRow(current_);
    const int n = int(d.tasks.size());
    addTask_->setEnabled(n < drill::MaxTaskCount);
    duplicateTask_->setEnabled(n < drill::MaxTaskCount);
    deleteTask_->setEnabled(n > 1);
    upTask_->setEnabled(current_ > 0);
    downTask_->setEnabled(current_ < n - 1);
    showForm();
    showProblems();
    markFields();
    showPreview();
    showing_ = false;
}

void EditorWindow::showForm()
{
    const LessonDraft& d = model_.draft();
    const TaskDraft& t = d.tasks[std::size_t(current_)];
    const auto put = [](QLineEdit* edit, const std::string& text) {
        const QString s = qs(text);
        if (edit->text() != s) {
            const int at = edit->cursorPosition();
            edit->setText(s);
            edit->setCursorPosition(std::min(at, int(s.size())));
        }
    };
    put(topic_, d.topic);
    shuffleTasks_->setChecked(d.shuffleTasks);
    shuffleOptions_->setChecked(d.shuffleOptions);
    formTitle_->setText(QStringLiteral("Задание %1 из %2").arg(current_ + 1).arg(d.tasks.size()));
    put(question_, t.question);
    put(spokenQuestion_, t.spokenQuestion);
    spokenQuestion_->setPlaceholderText(qs(words::spokenMarkup(t.question)));
    const int count = int(t.options.size());
    for (int k = 0; k < drill::AnswerCount; ++k) {
        const bool shown = k < count;
        for (QWidget* w : {static_cast<QWidget*>(options_[std::size_t(k)]), static_cast<QWidget*>(optionLabels_[std::size_t(k)]),
                           static_cast<QWidget*>(spokenOptions_[std::size_t(k)]), static_cast<QWidget*>(spokenLabels_[std::size_t(k)])})
            w->setVisible(shown);
        if (!shown)
            continue;
        put(options_[std::size_t(k)], t.options[std::size_t(k)]);
        put(spokenOptions_[std::size_t(k)], k < int(t.spokenOptions.size()) ? t.spokenOptions[std::size_t(k)] : std::string());
        spokenOptions_[std::size_t(k)]->setPlaceholderText(qs(words::spokenMarkup(t.options[std::size_t(k)])));
    }
    addOption_->setEnabled(count < drill::AnswerCount);
    removeOption_->setEnabled(count > drill::MinOptionCount);
    if (answer_->count() != count) {
        answer_->clear();
        for (int k = 1; k <= count; ++k)
            answer_->addItem(QStringLiteral("вариант %1").arg(k));
    }
    answer_->setCurrentIndex(std::clamp(t.answer, 1, std::max(1, count)) - 1);
    taskShuffle_->setCurrentIndex(!t.shuffleOptions ? 0 : *t.shuffleOptions ? 1 : 2);
}

void EditorWindow::showPreview()
{
    const lesson::Lesson l = lessonOf(model_.draft());
    const drill::Task& task = l.tasks[std::size_t(current_)];
    QStringList options;
    for (const std::string& o : task.options)
        options << qs(o);
    const typeset::PageFit fit = typeset::fitPage(qs(task.question), options, app::FormPage.width);
    // Drawn as the drill draws it; a page too tall is drawn whole, to show by how much.
    const int height = std::max(lesson::pageHeight(task, app::FormPage), fit.height);
    QImage picture = lesson::drawPage(task, devicePixelRatioF(), QSize(app::FormPage.width, height));
    if (height > app::FormPage.maxHeight) {
        // Where the drill's frame ends: what is below it would be cut off.
        picture = picture.convertToFormat(QImage::Format_RGB32);
        QPainter painter(&picture);
        painter.setPen(QPen(QColor(0xc0, 0, 0), 2, Qt::DashLine));
        painter.drawLine(0, app::FormPage.maxHeight, app::FormPage.width, app::FormPage.maxHeight);
    }
    page_->setPixmap(QPixmap::fromImage(picture));
    page_->resize(app::FormPage.width, height);
    page_->setAccessibleDescription(app::spoken::task(task, int(l.tasks.size())));
    const int room = app::FormPage.maxHeight - fit.height;
    QString text = room >= 0 ? QStringLiteral("осталось %1").arg(points(room))
                             : QStringLiteral("не помещается: на %1 выше").arg(points(-room));
    if (fit.overflow > 0)
        text += QStringLiteral("; строка шире страницы на %1").arg(points(fit.overflow));
    room_->setText(text);
    QPalette p = room_->palette();
    p.setColor(QPalette::WindowText, room >= 0 && fit.overflow <= 0 ? palette().color(QPalette::WindowText) : QColor(0xb0, 0, 0));
    room_->setPalette(p);
}

void EditorWindow::showProblems()
{
    problemList_->clear();
    for (const FieldProblem& p : problems_) {
        const QString message = qs(p.problem.message);
        // Each names its task, unless its words already do.
        const QString n = QString::number(p.spot.task + 1);
        const bool named = message.contains(QStringLiteral("задание ") + n) || message.contains(QStringLiteral("задании ") + n);
        const QString where = p.spot.task >= 0 && !named ? QStringLiteral("Задание %1: ").arg(n) : QString();
        auto* item = new QListWidgetItem(where + message, problemList_);
        item->setToolTip(qs(p.problem.text()));
    }
    if (problems_.empty())
        problemList_->addItem(QStringLiteral("Ошибок нет: урок откроется у учеников."));
}

void EditorWindow::markFields()
{
    std::vector<QLineEdit*> all{topic_, question_, spokenQuestion_};
    all.insert(all.end(), options_.begin(), options_.end());
    all.insert(all.end(), spokenOptions_.begin(), spokenOptions_.end());
    std::vector<QWidget*> others{answer_, tasks_};
    for (QLineEdit* e : all) {
        const Spot s = spotOf(e);
        QStringList found;
        for (const FieldProblem& p : problems_)
            if (p.spot.field == s.field && (p.spot.task == s.task || s.field == Field::Topic) &&
                (p.spot.option == s.option || p.spot.option < 0 || s.option < 0))
                found << qs(p.problem.message);
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, found.isEmpty() ? palette().color(QPalette::Base) : QColor(0xff, 0xe4, 0xe1));
        e->setPalette(pal);
        e->setAccessibleDescription(found.isEmpty() ? QString() : QStringLiteral("ошибка: ") + found.join(QStringLiteral("; ")));
        e->setToolTip(found.join(QLatin1Char('\n')));
    }
}

void EditorWindow::goToProblem(int index)
{
    if (index < 0 || index >= int(problems_.size()))
        return;
    const FieldProblem p = problems_[std::size_t(index)];
    if (p.spot.task >= 0)
        selectTask(p.spot.task);
    if (p.spot.field == Field::SpokenQuestion || p.spot.field == Field::SpokenOption)
        spokenFold_->setChecked(true);
    QWidget* target = editOf(p.spot);
    if (p.spot.field == Field::Answer)
        target = answer_;
    else if (p.spot.field == Field::TaskShuffle)
        target = taskShuffle_;
    else if (p.spot.field == Field::ShuffleTasks)
        target = shuffleTasks_;
    else if (p.spot.field == Field::ShuffleOptions)
        target = shuffleOptions_;
    else if (p.spot.field == Field::None)
        target = p.spot.task >= 0 ? static_cast<QWidget*>(question_) : tasks_;
    if (!target)
        return;
    target->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(target); edit && p.position >= 0)
        edit->setCursorPosition(std::min(p.position, int(edit->text().size())));
}

void EditorWindow::updateTitle()
{
    setWindowTitle(QStringLiteral("Редактор урока — %1[*]").arg(displayName(path_)));
    setWindowModified(!model_.history().isClean());
}

QLineEdit* EditorWindow::markupTarget() const
{
    auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QLineEdit* e = focused && spotOf(focused).field != Field::None ? focused : lastEdit_;
    return e && e->isVisible() ? e : question_;
}

void EditorWindow::insertMarkup(const QString& before, const QString& after)
{
    QLineEdit* edit = markupTarget();
    QString text = edit->text();
    const QString selected = edit->selectedText();
    int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    text.remove(at, selected.size());
    const bool fraction = after.startsWith(QLatin1Char('/'));
    text.insert(at, before + selected + after);
    // A fraction puts the cursor in the numerator, or, around a number already
    // written, in the denominator.
    const int cursor = at + int(before.size()) + int(selected.size()) + (fraction && !selected.isEmpty() ? 1 : 0);
    edit->setText(text);
    edit->setCursorPosition(cursor);
    edit->setFocus(Qt::ShortcutFocusReason);
    model_.setText(spotOf(edit), utf8(text));
}

bool EditorWindow::maybeSave()
{
    if (!isWindowModified())
        return true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Редактор урока"), QStringLiteral("Сохранить изменения?"),
                    QMessageBox::NoButton, this);
    box.setInformativeText(QStringLiteral("В уроке «%1» есть несохранённые изменения.").arg(displayName(path_)));
    QPushButton* yes = box.addButton(QStringLiteral("&Сохранить"), QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(QStringLiteral("&Не сохранять"), QMessageBox::DestructiveRole);
    box.addButton(QStringLiteral("&Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.exec();
    if (box.clickedButton() == yes)
        return save();
    return box.clickedButton() == no;
}

void EditorWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (splitMoved_)
        return;
    // Until the teacher moves the dividers: the page at its full width where
    // there is room for it, the form never narrower than a third of the rest.
    const int total = split_->width();
    const int list = std::clamp(total / 6, 150, 240);
    const int page = std::min(app::FormPage.width + 30, (total - list) * 2 / 3);
    split_->setSizes({list, total - list - page, page});
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    if (maybeSave())
        event->accept();
    else
        event->ignore();
}

void EditorWindow::newLesson()
{
    if (!maybeSave())
        return;
    path_.clear();
    header_.clear();
    otherComments_ = false;
    known_.clear();
    watch();
    model_.reset(fd::editor::newLesson());
    updateTitle();
}

void EditorWindow::openDialog()
{
    if (!maybeSave())
        return;
    const QString dir = path_.isEmpty() ? QDir::homePath() : QFileInfo(path_).absolutePath();
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Открыть урок"), dir,
                                                      QStringLiteral("Уроки (*.toml);;Все файлы (*)"));
    if (!path.isEmpty())
        openFile(path);
}

void EditorWindow::openFile(const QString& path)
{
    const QFileInfo info(path);
    header_.clear();
    otherComments_ = false;
    known_.clear();
    if (!info.exists()) {
        // Created on the first save.
        path_ = info.absoluteFilePath();
        model_.reset(fd::editor::newLesson());
        watch();
        updateTitle();
        return;
    }
    const std::string name = utf8(info.fileName());
    const lesson::Read read = lesson::readFile(std::filesystem::path(path.toStdU16String()), name);
    if (!read.lesson) {
        // Nothing of it is taken, and nothing overwritten: the teacher saves
        // the new lesson under a name of their choosing.
        path_.clear();
        watch();
        model_.reset(fd::editor::newLesson());
        updateTitle();
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Редактор урока"),
                        QStringLiteral("Файл «%1» не открылся как урок. Он не изменён; в редакторе начат новый урок.")
                            .arg(QDir::toNativeSeparators(path)),
                        QMessageBox::Ok, this);
        box.setInformativeText(problemLines(read.problems));
        box.exec();
        return;
    }
    known_ = bytesOnDisk(path);
    const Comments comments = commentsOf(std::string_view(known_.constData(), std::size_t(known_.size())));
    header_ = comments.header;
    otherComments_ = comments.others;
    path_ = info.absoluteFilePath();
    watch();
    model_.reset(draftOf(*read.lesson));
    updateTitle();
}

EditorWindow::~EditorWindow() = default;

bool EditorWindow::save() { return path_.isEmpty() ? saveAs() : saveTo(path_); }

bool EditorWindow::saveAs()
{
    const QString suggested = path_.isEmpty()
                                  ? QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                        .filePath(QStringLiteral("урок.toml"))
                                  : path_;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить урок"), suggested,
                                                QStringLiteral("Уроки (*.toml)"));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".toml");
    return saveTo(path);
}

bool EditorWindow::saveTo(const QString& path)
{
    const bool sameFile = !path_.isEmpty() && QFileInfo(path).absoluteFilePath() == path_;
    const auto ask = [this](const QString& text, const QString& yes) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Редактор урока"), text, QMessageBox::NoButton, this);
        QPushButton* go = box.addButton(yes, QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("&Отмена"), QMessageBox::RejectRole);
        box.exec();
        return box.clickedButton() == go;
    };
    if (sameFile && otherComments_ &&
        !ask(QStringLiteral("В файле «%1» есть комментарии внутри урока. Редактор сохранит только комментарии в "
                            "начале файла, остальные пропадут.")
                 .arg(displayName(path_)),
             QStringLiteral("&Сохранить без них")))
        return false;
    bool exists = false;
    const QByteArray disk = bytesOnDisk(path, &exists);
    if (sameFile && exists && disk != known_ &&
        !ask(QStringLiteral("Файл «%1» изменён другой программой после того, как вы его открыли. Заменить его "
                            "уроком из редактора?")
                 .arg(displayName(path_)),
             QStringLiteral("&Заменить")))
        return false;

    const std::string text = writeLesson(lessonOf(model_.draft()), header_);
    const QByteArray bytes(text.data(), qsizetype(text.size()));
    const SaveResult result = saveFile(path, bytes);
    if (!result.ok) {
        QMessageBox::critical(this, QStringLiteral("Редактор урока"),
                              QStringLiteral("Урок не сохранён в «%1»: %2\nВсё, что вы написали, осталось в редакторе.")
                                  .arg(QDir::toNativeSeparators(path), result.error));
        return false;
    }
    path_ = QFileInfo(path).absoluteFilePath();
    known_ = bytes;
    otherComments_ = false;
    watch();
    model_.history().setClean();
    updateTitle();
    // The problems name the file, which has a name now.
    showLesson({current_, Field::None});
    if (!problems_.empty()) {
        QMessageBox::information(this, QStringLiteral("Редактор урока"),
                                 QStringLiteral("Урок сохранён, но ученики не смогут его открыть, пока не исправлены "
                                                "ошибки из списка «Ошибки» (%1).")
                                     .arg(problems_.size()));
    } else {
        statusBar()->showMessage(QStringLiteral("Урок сохранён: %1").arg(QDir::toNativeSeparators(path_)), 5000);
    }
    return true;
}

void EditorWindow::watch()
{
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!path_.isEmpty() && QFileInfo(path_).isFile())
        watcher_.addPath(path_);
}

void EditorWindow::diskChanged()
{
    if (askingAboutDisk_ || path_.isEmpty())
        return;
    bool exists = false;
    const QByteArray disk = bytesOnDisk(path_, &exists);
    // A program that saves by renaming a new file over the old one ends the watch: it begins again.
    watch();
    if ((exists && disk == known_) || disk == seenOnDisk_)
        return;
    seenOnDisk_ = disk;
    if (!exists) {
        model_.history().resetClean();
        statusBar()->showMessage(QStringLiteral("Файл «%1» удалён другой программой; сохраните урок, чтобы он не пропал.")
                                     .arg(displayName(path_)));
        return;
    }
    askingAboutDisk_ = true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Редактор урока"),
                    QStringLiteral("Файл «%1» изменён другой программой. Открыть его заново?").arg(displayName(path_)),
                    QMessageBox::NoButton, this);
    box.setInformativeText(isWindowModified()
                               ? QStringLiteral("Несохранённые изменения в редакторе тогда пропадут.")
                               : QStringLiteral("Иначе в редакторе останется урок как был; при сохранении вас спросят, "
                                                "заменить ли файл."));
    QPushButton* reload = box.addButton(QStringLiteral("&Открыть заново"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Оставить &как в редакторе"), QMessageBox::RejectRole);
    box.exec();
    askingAboutDisk_ = false;
    if (box.clickedButton() == reload)
        openFile(path_);
    else
        model_.history().resetClean(); // the editor and the file now differ
}

void EditorWindow::tryLesson()
{
    if (!problems_.empty()) {
        statusBar()->showMessage(QStringLiteral("Урок с ошибками ученикам не открыть: сначала исправьте их (список «Ошибки»)."),
                                 8000);
        problemList_->setCurrentRow(0);
        problemList_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Kept until the next try or the editor's end, not deleted on close: the
    // pupil's window is made to live as long as the program.
    pupil_ = std::make_unique<app::LessonWindow>(lessonOf(model_.draft()), app::TaskPictures::typeset());
    // The teacher is back in the editor when the pupil's window closes.
    pupil_->setWindowModality(Qt::ApplicationModal);
    pupil_->show();
}

void EditorWindow::writeShortcut()
{
    if (!problems_.empty()) {
        QMessageBox::information(this, QStringLiteral("Редактор урока"),
                                 QStringLiteral("Ярлык откроет урок у учеников, только когда в нём нет ошибок. "
                                                "Сначала исправьте их (список «Ошибки»)."));
        return;
    }
    if ((path_.isEmpty() || isWindowModified()) && !save())
        return;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString suggested = QDir(desktop.isEmpty() ? QDir::homePath() : desktop)
                                  .filePath(QFileInfo(path_).completeBaseName() + pupilShortcutSuffix());
    const QString shortcut = QFileDialog::getSaveFileName(this, QStringLiteral("Ярлык для учеников"), suggested,
                                                          QStringLiteral("Ярлыки (*%1)").arg(pupilShortcutSuffix()));
    if (shortcut.isEmpty())
        return;
    const SaveResult r = writePupilShortcut(shortcut, path_);
    if (r.ok)
        statusBar()->showMessage(QStringLiteral("Ярлык записан: %1").arg(QDir::toNativeSeparators(shortcut)), 5000);
    else
        QMessageBox::critical(this, QStringLiteral("Редактор урока"),
                              QStringLiteral("Ярлык не записан: %1").arg(r.error));
}

int run(QApplication& app, const QString& path)
{
    EditorWindow window;
    // A teacher logging off with unsaved changes is asked too.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager& manager) {
        if (window.isWindowModified() && manager.allowsInteraction()) {
            const bool go = window.maybeSave();
            manager.release();
            if (!go)
                manager.cancel();
        }
    });
    const QRect room = window.screen()->availableGeometry();
    // The page beside the form needs about 1366 × 768: a screen that small is taken whole.
    if (room.width() <= 1440 || room.height() <= 800) {
        window.showMaximized();
    } else {
        window.resize(1366, 768);
        window.show();
    }
    if (!path.isEmpty())
        window.openFile(path);
    return app.exec();
}

} // namespace fd::editor
