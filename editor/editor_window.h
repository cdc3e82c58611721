#pragma once
// The teacher's lesson editor: the list of tasks, the form of the selected
// one with the lesson's settings, the problems, and the pupil's page drawn
// live beside it. An ordinary resizable main window.

#include "lesson_model.h"
#include "problems.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QMainWindow>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QApplication;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSplitter;
class QToolButton;
class QWidget;

namespace fd::app {
class LessonWindow;
}

namespace fd::editor {

class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit EditorWindow(QWidget* parent = nullptr);
    ~EditorWindow() override;

    // Opens the file, or starts a new lesson to be saved under that name where
    // it does not exist yet. A file that is not a lesson is shown with the
    // reader's messages and left as it is; the editor then holds a new lesson.
    void openFile(const QString& path);

    LessonModel& model() { return model_; }
    const QString& filePath() const { return path_; }
    const std::vector<FieldProblem>& problems() const { return problems_; }
    int currentTask() const { return current_; }
    void selectTask(int task);
    // The problem's task and field on show, the cursor at its place.
    void goToProblem(int index);

    // Saving to the file's own name (save as, where it has none). False when
    // the teacher cancelled or the save failed; the lesson stays as it was.
    bool save();
    bool saveAs();
    // Saving under that name; the questions a save asks come first.
    bool saveTo(const QString& path);
    // The lesson from what is in the editor now, in the pupil's window;
    // refused, with the problems brought up, while it has any.
    void tryLesson();
    // «Сохранить изменения?» where there are any: false when the teacher cancels.
    bool maybeSave();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    QWidget* buildTaskList();
    QWidget* buildForm();
    QWidget* buildPreview();
    void connectForm();

    void showLesson(Spot touched);
    void showForm();
    void showPreview();
    void showProblems();
    void updateTitle();
    void markFields();

    void newLesson();
    void openDialog();
    void writeShortcut();
    void diskChanged();
    void watch();

    // The line edit a markup button inserts into: the one last in focus.
    QLineEdit* markupTarget() const;
    void insertMarkup(const QString& before, const QString& after);
    Spot spotOf(const QLineEdit* edit) const;
    QLineEdit* editOf(Spot spot) const;

    LessonModel model_;
    QString path_;               // empty: not saved yet
    std::string header_;         // the comments at the top of the file, kept
    bool otherComments_ = false; // and whether it had others, which a save drops
    QByteArray known_;           // the file as last read or written here
    QByteArray seenOnDisk_;      // another program's version, already asked about
    bool askingAboutDisk_ = false;
    QFileSystemWatcher watcher_;
    std::vector<FieldProblem> problems_;
    int current_ = 0;
    int lastOption_ = -1;
    bool showing_ = false;
    bool splitMoved_ = false;
    QSplitter* split_ = nullptr;

    QListWidget* tasks_ = nullptr;
    QPushButton *addTask_ = nullptr, *duplicateTask_ = nullptr, *deleteTask_ = nullptr, *upTask_ = nullptr,
                *downTask_ = nullptr;
    QLineEdit* topic_ = nullptr;
    QCheckBox *shuffleTasks_ = nullptr, *shuffleOptions_ = nullptr;
    QLabel* formTitle_ = nullptr;
    QLineEdit* question_ = nullptr;
    std::array<QLabel*, drill::AnswerCount> optionLabels_{};
    std::array<QLineEdit*, drill::AnswerCount> options_{};
    QPushButton *addOption_ = nullptr, *removeOption_ = nullptr;
    QComboBox* answer_ = nullptr;
    QComboBox* taskShuffle_ = nullptr;
    QToolButton* spokenFold_ = nullptr;
    QWidget* spokenBox_ = nullptr;
    QLineEdit* spokenQuestion_ = nullptr;
    std::array<QLabel*, drill::AnswerCount> spokenLabels_{};
    std::array<QLineEdit*, drill::AnswerCount> spokenOptions_{};
    QListWidget* problemList_ = nullptr;
    QLabel* page_ = nullptr;
    QScrollArea* pageArea_ = nullptr;
    QLabel* room_ = nullptr;
    QLineEdit* lastEdit_ = nullptr;
    std::unique_ptr<app::LessonWindow> pupil_; // the lesson as last tried
};

// `fraction-drill --edit [FILE]`: the editor as the program's window, on an
// application the program has already set up.
int run(QApplication& app, const QString& path);

} // namespace fd::editor
