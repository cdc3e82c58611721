#pragma once
// The teacher's lesson editor: the list of tasks, the form of the selected
// one with the lesson's settings, and beside them the pupil's page and the
// problems. It lays these out, binds them to the document (lesson_document.h),
// which holds the file, and routes between them; the parts are classes of
// their own (task_list.h, block_form.h, page_preview.h, problem_list.h,
// recovery_bar.h) and its questions to the teacher functions of their own
// (editor_dialogs.h). An ordinary resizable main window.

#include "lesson_document.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QApplication;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTimer;
class QToolButton;

namespace fd::app {
class LessonWindow;
}

namespace fd::editor {

class BlockForm;
class PagePreview;
class ProblemList;
class RecoveryBar;
class TaskList;

class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit EditorWindow(QWidget* parent = nullptr);
    ~EditorWindow() override;

    // Opens the file, or starts a new lesson to be saved under that name where
    // it does not exist yet. A file that is not a lesson is shown with the
    // reader's messages and left as it is; the editor then holds a new lesson.
    // A recovery copy kept for it is offered in a bar above the form.
    void openFile(const QString& path);
    // A new lesson with no name, offering the recovery copy of one, if kept.
    void startNew();

    LessonDocument& document() { return document_; }
    LessonModel& model() { return document_.model(); }
    const QString& filePath() const { return document_.path(); }
    const std::vector<FieldProblem>& problems() const { return document_.checked().problems; }
    int currentTask() const { return current_; }
    // The block of generated tasks on show in the form; -1 while a task is.
    int currentBlock() const { return currentBlock_; }
    void selectTask(int task);
    void selectBlock(int block);
    // The example of the block on show in the preview, as drawn.
    const std::optional<drill::Task>& blockExample() const { return example_; }
    // The problem's task and field on show, the cursor at its place.
    void goToProblem(int index);

    // Saving to the file's own name (save as, where it has none). False when
    // the teacher cancelled or the save failed; the lesson stays as it was.
    bool save();
    bool saveAs();
    // Saving under that name; the questions a save asks come first.
    bool saveTo(const QString& path);
    // The lesson the reader returns for what the editor would write, in the
    // pupil's window; refused, with the problems brought up, while it has any.
    void tryLesson();
    // The folder the lesson's rounds are written to (its results_folder, taken
    // from the lesson file's folder); empty where it names none, or is not saved.
    QString resultsFolder() const;
    // Whoever opens the teacher's results window for «Результаты учеников».
    void setResultsOpener(std::function<void(const QString& folder)> open);
    // «Сохранить изменения?» where there are any: false when the teacher cancels.
    bool maybeSave();
    // Closing without asking, the draft kept as a recovery copy (the program
    // is told to end; the session ends without room to ask).
    void closeKeepingDraft();
    // The size and the dividers of the last session, remembered from now on
    // when the window closes. False where there was nothing to restore.
    bool restoreLayout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    QWidget* buildForm();
    QWidget* buildRecoveryBar();
    void bindForm();
    // A text field of the form: its widget stands for that field of the task on show.
    void addTextField(QWidget* edit, Field field, int option = -1);

    void lessonChanged(Spot touched);
    void showForm();
    void showPreview();
    void markFields();
    void updateTitle();
    void showRecoveryOffer();

    void newLesson();
    void openDialog();
    void writeShortcut();
    void chooseResultsFolder();
    // Under the results folder's field, what this computer sees of the folder.
    void showFolderNote();
    void diskChanged(bool exists);

    // The text field a markup button inserts into: the one last in focus.
    QWidget* markupTarget() const;
    void insertMarkup(const QString& before, const QString& after);
    Spot spotOf(const QWidget* edit) const;
    QWidget* editOf(Spot spot) const;

    LessonDocument document_;
    int current_ = 0;
    int currentBlock_ = -1;
    int lastOption_ = -1;
    // The block's example: its first task at that start of the run's drill
    // (a block of its own seed: its tasks in turn); «другой пример» moves on.
    std::uint64_t exampleDraw_ = 0;
    int exampleIndex_ = 0;
    std::optional<drill::Task> example_;
    bool showing_ = false;
    bool splitMoved_ = false;
    bool askingAboutDisk_ = false;
    bool keepingDraft_ = false;
    bool rememberLayout_ = false;
    std::vector<QSplitter*> splitters_;

    struct TextField {
        QWidget* edit;
        Field field;
        int option;
    };
    std::vector<TextField> textFields_;

    TaskList* tasks_ = nullptr;
    RecoveryBar* recoveryBar_ = nullptr;
    QLineEdit* topic_ = nullptr;
    QCheckBox *shuffleTasks_ = nullptr, *shuffleOptions_ = nullptr, *hints_ = nullptr;
    QLineEdit* resultsFolder_ = nullptr;
    QPushButton* chooseFolder_ = nullptr;
    QLabel* folderNote_ = nullptr;
    QTimer* folderCheck_ = nullptr;
    QLabel* formTitle_ = nullptr;
    QPlainTextEdit* question_ = nullptr;
    std::array<QLabel*, lesson::MaxOptionCount> optionLabels_{};
    std::array<QLineEdit*, lesson::MaxOptionCount> options_{};
    QPushButton *addOption_ = nullptr, *removeOption_ = nullptr;
    QComboBox* answer_ = nullptr;
    QComboBox* taskShuffle_ = nullptr;
    QToolButton* spokenFold_ = nullptr;
    QWidget* spokenBox_ = nullptr;
    QLineEdit* spokenQuestion_ = nullptr;
    std::array<QLabel*, lesson::MaxOptionCount> spokenLabels_{};
    std::array<QLineEdit*, lesson::MaxOptionCount> spokenOptions_{};
    QToolButton* hintsFold_ = nullptr;
    QWidget* hintsBox_ = nullptr;
    std::array<QLabel*, lesson::MaxOptionCount> hintLabels_{};
    std::array<QLineEdit*, lesson::MaxOptionCount> hintFields_{};
    QWidget* taskBox_ = nullptr;
    BlockForm* blockForm_ = nullptr;
    PagePreview* preview_ = nullptr;
    QAction* trueSize_ = nullptr;
    ProblemList* problemList_ = nullptr;
    QWidget* lastEdit_ = nullptr;
    std::unique_ptr<app::LessonWindow> pupil_; // the lesson as last tried
    std::function<void(const QString&)> openResults_;
    QAction* resultsAction_ = nullptr;
};

// `fraction-drill --edit [FILE]`: the editor as the program's window, on an
// application the program has already set up. `showResults` opens the
// teacher's results window on a folder (the program's entry has it: the
// editor never includes that window); empty: the folder is asked for.
int run(QApplication& app, const QString& path, std::function<void(const QString& folder)> showResults = {});

} // namespace fd::editor
