// The teacher's window on a folder of rounds, on the offscreen platform.
#include "editor_window.h"
#include "export.h"
#include "folder_watch.h"
#include "result_fixture.h"
#include "results_window.h"
#include "rounds_model.h"
#include "save_job.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QBarSet>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace fx = fd::results::fixture;
using fd::results::ResultsWindow;

class ResultsWindowTest : public QObject {
    Q_OBJECT

    static QString summary(const ResultsWindow& window)
    {
        return window.findChild<QLabel*>(QStringLiteral("summary"))->accessibleName();
    }

    // Shows the window on `folder` and waits for its first reading.
    static std::unique_ptr<ResultsWindow> open(const QString& folder)
    {
        auto window = std::make_unique<ResultsWindow>(folder);
        QSignalSpy read(window.get(), &ResultsWindow::folderRead);
        window->show();
        if (!read.wait(10000))
            qWarning("the folder was not read");
        return window;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true); // the window's remembered folder and size kept out of the user's
        QSettings(QStringLiteral("fraction-drill"), QStringLiteral("fraction-drill")).clear();
        QVERIFY(dir_.isValid());
        QVERIFY(fx::writeClass(dir_.path(), Count));
        QVERIFY(fx::write(dir_.path(), QStringLiteral("2026-12-01_09-00-00_Сидоров_0000abcd.json"), "{\"format\""));
        QVERIFY(fx::write(dir_.path(), QStringLiteral("список.docx"), "PK")); // the teacher's own: no round
        QVERIFY(fx::write(dir_.path(), QStringLiteral("список.json"), "{}"));
    }

    void showsEveryRoundWithTheClassesFigures()
    {
        auto window = open(dir_.path());
        QCOMPARE(window->roundsView()->model()->rowCount(), Count);
        // The chart: per task, the share of rounds right at the first try.
        QBarSet* bars = window->chartValues();
        QCOMPARE(bars->count(), fx::Tasks);
        for (int k = 1; k <= fx::Tasks; ++k) {
            int right = 0;
            for (int i = 0; i < Count; ++i)
                right += fx::wrongPicks(i, k) == 0;
            QCOMPARE(bars->at(k - 1), std::round(100.0 * right / Count));
        }
        // «8 из 10» and the errors, as the pupil's round had them.
        const QAbstractItemModel* view = window->roundsView()->model();
        for (int r = 0; r < view->rowCount(); ++r) {
            const QString pupil = view->index(r, fd::results::RoundsModel::Pupil).data().toString();
            if (pupil != QStringLiteral("Ученик 8"))
                continue;
            int first = 0, wrong = 0;
            for (int k = 1; k <= fx::Tasks; ++k) {
                first += fx::wrongPicks(7, k) == 0;
                wrong += fx::wrongPicks(7, k);
            }
            QCOMPARE(view->index(r, fd::results::RoundsModel::FirstTry).data().toString(),
                     QStringLiteral("%1 из 10").arg(first));
            QCOMPARE(view->index(r, fd::results::RoundsModel::Errors).data().toInt(), wrong);
        }

        // Filtered by class: half the rounds, and the chart follows.
        auto* classes = window->findChild<QComboBox*>(QStringLiteral("classFilter"));
        QVERIFY(classes);
        classes->setCurrentIndex(classes->findData(QStringLiteral("5 Б")));
        QCOMPARE(view->rowCount(), Count / 2);
        int right1 = 0;
        for (int i = 1; i < Count; i += 2)
            right1 += fx::wrongPicks(i, 1) == 0;
        QCOMPARE(bars->at(0), std::round(100.0 * right1 / (Count / 2)));
    }

    void listsTheFilesItCannotReadWithTheirReasons()
    {
        auto window = open(dir_.path());
        QTableWidget* bad = window->unreadableView();
        QCOMPARE(bad->rowCount(), 2);
        QStringList rows;
        for (int r = 0; r < 2; ++r) {
            QVERIFY(!bad->item(r, 1)->text().isEmpty());
            rows << bad->item(r, 0)->text() + QStringLiteral(": ") + bad->item(r, 1)->text();
        }
        QVERIFY2(rows.join('\n').contains(QStringLiteral("список.json: нет поля format")),
                 qPrintable(rows.join('\n')));
        QVERIFY2(!rows.join('\n').contains(QStringLiteral("список.docx")), qPrintable(rows.join('\n')));
        QVERIFY2(summary(*window).contains(QStringLiteral("не прочитано файлов: 2")), qPrintable(summary(*window)));
    }

    // The pupils, their rounds and those who finished, over the rounds the filter shows.
    void theSummaryCountsWhatTheFilterShows_data()
    {
        QTest::addColumn<QString>("schoolClass"); // empty: every class
        QTest::addColumn<QString>("said");
        QTest::newRow("every class") << ""
                                     << "Учеников: 3, раундов: 4, закончили: 2";
        QTest::newRow("5 А") << "5 А"
                             << "Учеников: 2, раундов: 3 из 4, закончили: 1";
        QTest::newRow("5 Б") << "5 Б"
                             << "Учеников: 1, раундов: 1 из 4, закончили: 1";
    }
    void theSummaryCountsWhatTheFilterShows()
    {
        QFETCH(QString, schoolClass);
        QFETCH(QString, said);
        // Pupil 1 (5 А) finished once and stopped once; pupil 2 (5 Б) finished; pupil 3 (5 А) stopped.
        QTemporaryDir folder;
        QVERIFY(fx::writeClass(folder.path(), 2));
        fd::round::Round again = fx::round(0), stopped = fx::round(2);
        again.id = "2000000a"; // a round of its own, not a copy of the first
        again.started = "2026-12-20T10:00:00+03:00";
        again.ended = "2026-12-20T10:02:00+03:00";
        for (fd::round::Round* r : {&again, &stopped})
            r->finished = false;
        QVERIFY(fx::write(folder.path(), QStringLiteral("2026-12-20_10-00-00_Ученик-1_2000000a.json"),
                          fd::round::toJson(again)));
        QVERIFY(fx::write(folder.path(), fx::fileName(2), fd::round::toJson(stopped)));
        auto window = open(folder.path());
        QCOMPARE(window->model().rowCount(), 4);
        auto* classes = window->findChild<QComboBox*>(QStringLiteral("classFilter"));
        classes->setCurrentIndex(schoolClass.isEmpty() ? 0 : classes->findData(schoolClass));
        // What follows, where a round does not add up (a date past today), is told apart.
        QCOMPARE(summary(*window).section(QStringLiteral(" · "), 0, 0), said);
    }

    // A folder named that this computer does not see opens all the same, says
    // so in words, and shows itself once it is there.
    void aMissingFolderIsToldAndWaitedFor()
    {
        QTemporaryDir top;
        const QString missing = QDir(top.path()).filePath(QStringLiteral("результаты 5 Б"));
        bool asked = false;
        QTimer guard; // a dialog asking for another folder would be the old way
        guard.setInterval(20);
        connect(&guard, &QTimer::timeout, [&asked] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                asked = true;
                modal->close();
            }
        });
        guard.start();
        QPointer<ResultsWindow> window = fd::results::openResultsWindow(missing);
        QVERIFY(window);
        const auto close = qScopeGuard([&] { delete window.data(); });
        QTRY_VERIFY(window->findChild<QLabel*>(QStringLiteral("folderNote"))->isVisible());
        QVERIFY(!asked);
        const QString note = window->findChild<QLabel*>(QStringLiteral("folderNote"))->text();
        QVERIFY2(note.contains(QStringLiteral("Папки «%1» с этого компьютера не видно").arg(missing)),
                 qPrintable(note));
        QVERIFY2(note.contains(QStringLiteral("раунды учеников остаются на их компьютерах")), qPrintable(note));
        QVERIFY2(!summary(*window).contains(QStringLiteral("В папке")), qPrintable(summary(*window)));
        QVERIFY(QDir().mkpath(missing));
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QLabel*>(QStringLiteral("folderNote"))->isHidden(), 8000);
        QVERIFY2(summary(*window).startsWith(QStringLiteral("В папке пока нет результатов")),
                 qPrintable(summary(*window)));
    }

    // The teacher's table and PDF are offered a place of their own, never the
    // pupils' folder, and only as the kinds the program writes.
    void theTeachersFilesGoWhereTheTeacherKeepsThem()
    {
        QSettings(QStringLiteral("fraction-drill"), QStringLiteral("fraction-drill"))
            .remove(QStringLiteral("results/lastSaveFolder"));
        auto window = open(dir_.path());
        QAction *table = nullptr, *pdf = nullptr;
        for (QAction* a : window->findChildren<QAction*>()) {
            if (a->text() == QStringLiteral("&Экспорт в таблицу…"))
                table = a;
            if (a->text() == QStringLiteral("Сохранить в P&DF…"))
                pdf = a;
        }
        QVERIFY(table && pdf);
        QTemporaryDir out;
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        struct Step {
            QAction* action;
            QString name;      // typed into the dialog; empty: the dialog is cancelled
            QString kind;      // the kind chosen in the dialog
            QString startedIn; // where the dialog is to open
            QString told;      // a part of what the teacher is told next
            QString written;   // the file then there; empty: none
        };
        const QString xlsx = QStringLiteral("Книга Excel (*.xlsx)"),
                      csv = QStringLiteral("Текст с разделителями (*.csv)");
        const std::vector<Step> steps{
            {table,
             QStringLiteral("класс.ods"),
             xlsx,
             QFileInfo(documents).isDir() ? documents : QDir::homePath(),
             QStringLiteral("только в файл .xlsx (Excel) или .csv"),
             {}},
            {table, QStringLiteral("класс"), csv, QString(), QStringLiteral("Таблица записана"),
             QStringLiteral("класс.csv")},
            {table, QStringLiteral("КЛАСС.XLSX"), csv, out.path(), QStringLiteral("Таблица записана"),
             QStringLiteral("КЛАСС.XLSX")},
            {pdf, QString(), QString(), out.path(), QString(), {}},
        };
        for (const Step& step : steps) {
            QString startedIn, told;
            QStringList kinds;
            auto* timer = new QTimer;
            timer->setInterval(10);
            QPointer<QWidget> answered;
            connect(timer, &QTimer::timeout, [&, timer] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal || modal == answered)
                    return;
                answered = modal;
                if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                    startedIn = dialog->directory().absolutePath();
                    kinds = dialog->nameFilters();
                    if (step.name.isEmpty()) {
                        dialog->reject();
                    } else {
                        dialog->selectNameFilter(step.kind);
                        // Typed into the name field, as a teacher does (selectFile leaves a focused field alone).
                        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                        if (!name) {
                            dialog->reject();
                            QFAIL("no name field in the save dialog");
                        }
                        name->setText(QDir(out.path()).filePath(step.name));
                        static_cast<QDialog*>(dialog)->accept(); // as «Сохранить» does
                    }
                    if (!step.told.isEmpty())
                        return; // a message follows
                } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    told = box->text();
                    box->reject();
                }
                timer->stop();
                timer->deleteLater();
            });
            timer->start();
            step.action->trigger();
            // The file is written on a thread of its own, and told of once it is.
            QTRY_VERIFY2(told.contains(step.told), qPrintable(told));
            QTRY_VERIFY(!window->saving());
            if (!step.startedIn.isEmpty())
                QCOMPARE(startedIn, step.startedIn);
            QVERIFY2(startedIn != QDir(dir_.path()).absolutePath(), qPrintable(startedIn));
            if (step.action == table)
                QCOMPARE(kinds, QStringList({xlsx, csv}));
            QVERIFY2(told.contains(step.told), qPrintable(told));
            const QStringList files = QDir(out.path()).entryList(QDir::Files);
            if (!step.written.isEmpty())
                QVERIFY2(files.contains(step.written), qPrintable(files.join(", ")));
            QVERIFY2(!files.contains(QStringLiteral("класс.ods")) && !files.contains(QStringLiteral("класс.ods.xlsx")),
                     qPrintable(files.join(", ")));
        }
    }

    void aRoundArrivingWhileOpenAppears()
    {
        QTemporaryDir live;
        QVERIFY(fx::writeClass(live.path(), 3));
        auto window = open(live.path());
        QCOMPARE(window->roundsView()->model()->rowCount(), 3);
        // Written as the pupil's program does: under a temporary name, then renamed.
        const QString part = QDir(live.path()).filePath(QStringLiteral(".incoming.part"));
        QVERIFY(fx::write(live.path(), QStringLiteral(".incoming.part"), fd::round::toJson(fx::round(3))));
        QVERIFY(QFile::rename(part, QDir(live.path()).filePath(fx::fileName(3))));
        QTRY_COMPARE_WITH_TIMEOUT(window->roundsView()->model()->rowCount(), 4, 5000);
    }

    // Written on the window's own thread of saving, from the rows it shows.
    static void save(ResultsWindow& window, const QString& path)
    {
        QSignalSpy finished(&window, &ResultsWindow::saveFinished);
        if (path.endsWith(QLatin1String(".pdf")))
            window.savePdf(path);
        else
            window.exportTo(path);
        QVERIFY(window.saving());
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toString(), path);
        QVERIFY2(finished[0][1].toString().isEmpty(), qPrintable(finished[0][1].toString()));
        QVERIFY(!window.saving());
    }

    void theWindowsExportIsTheTableShown()
    {
        auto window = open(dir_.path());
        window->roundsView()->sortByColumn(fd::results::RoundsModel::Pupil, Qt::DescendingOrder);
        QTemporaryDir out;
        const QString csv = out.filePath(QStringLiteral("класс.csv"));
        save(*window, csv);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        const QAbstractItemModel* view = window->roundsView()->model();
        QCOMPARE(lines.size() - 2, view->rowCount()); // the header, and the empty piece after the last CRLF
        for (int r = 0; r < view->rowCount(); ++r)
            QVERIFY(lines[r + 1].startsWith(view->index(r, 0).data().toString().toUtf8() + ';'));
    }

    void printsToPdf()
    {
        auto window = open(dir_.path());
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("класс.pdf"));
        save(*window, pdf);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
        QVERIFY2(file.size() > 20000, qPrintable(QString::number(file.size()))); // the chart's picture is in it
    }

    static QString status(const ResultsWindow& window) { return window.statusBar()->currentMessage(); }

    // Chooses each row, and each tab: the chosen round's tasks as the file had them.
    static void chooseEveryRound(ResultsWindow& window)
    {
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("details"));
        auto* tasks = window.findChild<QTableView*>(QStringLiteral("roundTasks"));
        QVERIFY(tabs && tasks);
        const QAbstractItemModel* view = window.roundsView()->model();
        for (int r = 0; r < view->rowCount(); ++r) {
            window.roundsView()->setCurrentIndex(view->index(r, 0));
            const QString pupil = view->index(r, fd::results::RoundsModel::Pupil).data().toString();
            QCOMPARE(tabs->tabText(0), QStringLiteral("Задания: %1").arg(pupil));
            QCOMPARE(tasks->model()->rowCount(), fx::Tasks);
            const int i = pupil.section(' ', 1).toInt() - 1;
            for (int k = 1; k <= fx::Tasks; ++k) {
                QCOMPARE(tasks->model()->index(k - 1, 1).data().toString(),
                         QStringLiteral("Какой является дробь %1/7?").arg(k + 7));
                QStringList picks;
                for (int w = 0; w < fx::wrongPicks(i, k); ++w)
                    picks << QString::number(w + 2);
                picks << QStringLiteral("1");
                QCOMPARE(tasks->model()->index(k - 1, 2).data().toString(), picks.join(QStringLiteral(" → ")));
            }
        }
        for (int t = tabs->count() - 1; t >= 0; --t)
            tabs->setCurrentIndex(t);
    }

    // Each round is read once, by the scan: the folder gone (a share that
    // dropped), every round still opens task by task, and the table is written.
    void aChosenRoundAndTheTableNeedNoFile()
    {
        QTemporaryDir top;
        const QString folder = QDir(top.path()).filePath(QStringLiteral("5 А"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(fx::writeClass(folder, 4));
        auto window = open(folder);
        QCOMPARE(window->model().rowCount(), 4);
        QVERIFY(QDir().rename(folder, folder + QStringLiteral(" (унесена)")));
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QLabel*>(QStringLiteral("folderNote"))->isVisible(), 8000);
        QCOMPARE(window->model().rowCount(), 4);
        chooseEveryRound(*window);
        QTemporaryDir out;
        save(*window, out.filePath(QStringLiteral("класс.xlsx")));
        QVERIFY(QFileInfo(out.filePath(QStringLiteral("класс.xlsx"))).size() > 4000);
    }

    // A scan held by the folder (a share that stalls) holds the folder's thread
    // alone: the watch says the folder does not answer, scans asked for meanwhile
    // are one scan after it, and the watch goes at once; the thread left behind
    // ends when its scan does, with nobody to tell.
    void aFolderThatDoesNotAnswerHoldsOnlyItsThread()
    {
        struct Latch {
            std::mutex mutex;
            std::condition_variable changed;
            bool open = false;
            std::atomic<int> scans = 0;
            void let() { std::lock_guard lock(mutex); open = true; changed.notify_all(); }
        };
        auto latch = std::make_shared<Latch>();
        const auto heldScan = [latch] {
            ++latch->scans;
            std::unique_lock lock(latch->mutex);
            latch->changed.wait(lock, [&] { return latch->open; });
            latch->open = false; // the next scan is held again
            return fd::results::FolderChanges{};
        };
        auto guard = qScopeGuard([latch] { latch->let(); });
        auto watch = std::make_unique<fd::results::FolderWatch>(QStringLiteral("/nowhere"), nullptr, heldScan);
        QSignalSpy changed(watch.get(), &fd::results::FolderWatch::changed);
        QSignalSpy silence(watch.get(), &fd::results::FolderWatch::silenceChanged);
        QVERIFY(silence.wait(fd::results::FolderWatch::SilentMilliseconds + 2000));
        QVERIFY(watch->silent());
        QVERIFY(watch->silentSince().secsTo(QDateTime::currentDateTime()) >= 3);
        for (int i = 0; i < 5; ++i)
            watch->rescan();
        QCOMPARE(latch->scans.load(), 1);
        latch->let();
        QVERIFY(changed.wait(2000));
        QTRY_VERIFY(!watch->silent());
        QTRY_COMPARE(latch->scans.load(), 2); // the five asked for meanwhile, as one

        // Held again, and the watch dropped: at once.
        QElapsedTimer clock;
        clock.start();
        watch.reset();
        QVERIFY2(clock.elapsed() < 100, qPrintable(QString::number(clock.elapsed())));
        latch->let();
        QTest::qWait(100);
    }

    // «Отмена»: the window stops waiting at once, the cursor and the actions come
    // back, and the end of the write is told to nobody.
    void aWriteCancelledIsNeitherWaitedForNorTold()
    {
        auto window = open(dir_.path());
        QSignalSpy finished(window.get(), &ResultsWindow::saveFinished);
        auto* cancel = window->findChild<QPushButton*>(QStringLiteral("cancelSave"));
        auto* note = window->findChild<QLabel*>(QStringLiteral("savingNote"));
        QVERIFY(cancel && note);
        QVERIFY(!cancel->isVisible());
        QTemporaryDir out;
        window->exportTo(out.filePath(QStringLiteral("класс.xlsx")));
        // The end is told on the window's thread, so until events run it is still under way.
        QVERIFY(window->saving());
        QVERIFY(cancel->isVisible());
        QCOMPARE(note->text(), QStringLiteral("Записываю таблицу…"));
        QCOMPARE(window->cursor().shape(), Qt::BusyCursor);
        QAction* exportAction = nullptr;
        for (QAction* a : window->findChildren<QAction*>())
            if (a->text() == QStringLiteral("&Экспорт в таблицу…"))
                exportAction = a;
        QVERIFY(exportAction && !exportAction->isEnabled());
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!window->saving());
        QVERIFY(!cancel->isVisible());
        QVERIFY(exportAction->isEnabled());
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
        QVERIFY2(status(*window).startsWith(QStringLiteral("Запись отменена")), qPrintable(status(*window)));
        QTest::qWait(1500);
        QCOMPARE(finished.size(), 0);
    }

    // The job itself: cancelled or dropped with its window while the work is
    // held, it waits for nothing; the work, let go, finds it was asked to stop.
    void aSaveJobIsNeverWaitedFor_data()
    {
        QTest::addColumn<bool>("dropped"); // the window gone, rather than «Отмена»
        QTest::newRow("cancelled") << false;
        QTest::newRow("dropped with its window") << true;
    }
    void aSaveJobIsNeverWaitedFor()
    {
        QFETCH(bool, dropped);
        struct Latch {
            std::mutex mutex;
            std::condition_variable changed;
            bool open = false;
            std::atomic<bool> sawStop = false, ended = false;
        };
        auto latch = std::make_shared<Latch>();
        auto owner = std::make_unique<QObject>();
        auto* job = new fd::results::SaveJob(
            QStringLiteral("x"),
            [latch](const std::atomic<bool>& stop, QString*) {
                std::unique_lock lock(latch->mutex);
                latch->changed.wait(lock, [&] { return latch->open; });
                latch->sawStop = stop.load();
                latch->ended = true;
                return true;
            },
            owner.get());
        QSignalSpy finished(job, &fd::results::SaveJob::finished);
        QElapsedTimer clock;
        clock.start();
        if (dropped)
            owner.reset();
        else
            job->cancel();
        QVERIFY(clock.elapsed() < 100);
        {
            std::lock_guard lock(latch->mutex);
            latch->open = true;
        }
        latch->changed.notify_all();
        QTRY_VERIFY(latch->ended.load());
        QVERIFY(latch->sawStop.load());
        QTest::qWait(100);
        if (!dropped)
            QCOMPARE(finished.size(), 0);
    }

    // The editor's «Урок → Результаты учеников…» opens the window on the folder the lesson names.
    void theEditorOpensTheLessonsResults()
    {
        QTemporaryDir lessons;
        QFile source(QStringLiteral(FD_LESSONS_DIR "/fractions.toml"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QString path = lessons.filePath(QStringLiteral("урок.toml"));
        QVERIFY(fx::write(lessons.path(), QStringLiteral("урок.toml"),
                          "results_folder = \"результаты 5 Б\"\n" + source.readAll()));
        fd::editor::EditorWindow editor;
        QString opened = QStringLiteral("(not opened)");
        editor.setResultsOpener([&opened](const QString& folder) { opened = folder; });
        editor.openFile(path);
        QAction* results = nullptr;
        for (QAction* a : editor.findChildren<QAction*>())
            if (a->text() == QStringLiteral("&Результаты учеников…"))
                results = a;
        QVERIFY(results && results->isVisible());
        results->trigger();
        QCOMPARE(opened, QDir(lessons.path()).filePath(QStringLiteral("результаты 5 Б")));
    }

    void controlsHaveRussianNamesAndTheTableReadsByCell()
    {
        auto window = open(dir_.path());
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window.get()) || !w->focusPolicy() ||
                !(qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w) ||
                  qobject_cast<QAbstractItemView*>(w)))
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            QVERIFY(a);
            const QString name = a->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty() && name.contains(QRegularExpression(QStringLiteral("[а-яё]"))),
                     qPrintable(w->metaObject()->className() + QStringLiteral(" ") + w->objectName()));
        }
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(window->roundsView());
        QVERIFY(table && table->tableInterface());
        QAccessibleInterface* cell = table->tableInterface()->cellAt(0, fd::results::RoundsModel::Pupil);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), window->roundsView()->model()->index(0, 0).data().toString());
    }

    void sortsFromTheKeyboard()
    {
        auto window = open(dir_.path());
        auto* sort = window->findChild<QComboBox*>(QStringLiteral("sortColumn"));
        auto* descending = window->findChild<QCheckBox*>(QStringLiteral("sortDescending"));
        QVERIFY(sort && descending);
        window->activateWindow();
        sort->setFocus();
        sort->setCurrentIndex(0);
        QTest::keyClick(sort, Qt::Key_Down); // «Класс»
        QCOMPARE(window->roundsView()->horizontalHeader()->sortIndicatorSection(),
                 int(fd::results::RoundsModel::Class));
        descending->setFocus();
        QTest::keyClick(descending, Qt::Key_Space);
        QCOMPARE(window->roundsView()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(window->roundsView()->model()->index(0, 1).data().toString(), QStringLiteral("5 Б"));
    }

private:
    static constexpr int Count = 200;
    QTemporaryDir dir_;
};

QTEST_MAIN(ResultsWindowTest)
#include "test_results_window.moc"
