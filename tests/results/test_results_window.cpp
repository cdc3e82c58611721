// The teacher's window on a folder of rounds, on the offscreen platform.
#include "editor_window.h"
#include "export.h"
#include "folder_watch.h"
#include "generate.h"
#include "result_fixture.h"
#include "results_window.h"
#include "rounds_model.h"
#include "save_job.h"
#include "settings.h"
#include "task_chart.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsSimpleTextItem>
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
#include <QTabWidget>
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

    // A round of another lesson, of `tasks` tasks of which the first `reached`
    // were shown: each right at once but task 2, which no pupil got right at once.
    static fd::round::Round otherLesson(int i, int tasks, int reached)
    {
        fd::round::Round r = fx::round(i);
        r.id = fd::round::randomPart(quint32(0x30000000 + i)).toStdString();
        r.topic = OtherTopic.toStdString();
        r.lessonId = "sha256:" + std::string(64, 'c');
        r.lessonTasks = tasks;
        r.tasks.resize(std::size_t(reached));
        r.wrong = 0;
        r.seconds = 0;
        for (auto& t : r.tasks) {
            t.picks = {{1, 1, ""}};
            t.firstTry = true;
            if (t.number == 2) {
                t.picks.insert(t.picks.begin(), {3, 3, ""});
                t.firstTry = false;
                ++r.wrong;
            }
            r.seconds += t.seconds;
        }
        r.finished = reached == tasks;
        // Started after every round of the fixture's lesson.
        const QDateTime start = QDateTime(QDate(2027, 1, 20), QTime(10, i), Qt::OffsetFromUTC, 3 * 3600);
        r.started = start.toString(Qt::ISODate).toStdString();
        r.ended = start.addSecs(qint64(r.seconds)).toString(Qt::ISODate).toStdString();
        return r;
    }
    static QString fileOf(const fd::round::Round& r)
    {
        return QString::fromStdString(r.started.substr(0, 10) + "_" + r.id + ".json");
    }

    // The chart's bar of task `k` (from 0): its foot on the axis, in the chart view's pixels.
    static QPoint barFoot(const ResultsWindow& window, int k)
    {
        auto* view = window.findChild<QChartView*>(QStringLiteral("chart"));
        QChart* chart = view->chart();
        const QPointF foot = chart->mapToPosition(QPointF(k, 0), chart->series().value(0));
        return view->mapFromScene(chart->mapToScene(foot));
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
        fd::platform::settings::open(fd::platform::settings::Store::Results).clear();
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
        QVERIFY2(rows.join('\n').contains(QStringLiteral("список.json: нет поля format")), qPrintable(rows.join('\n')));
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
        fd::platform::settings::open(fd::platform::settings::Store::Results)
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
        QCOMPARE(window->roundsView()->model()->index(0, fd::results::RoundsModel::Class).data().toString(),
                 QStringLiteral("5 Б"));
    }

    // Task 3 of one lesson is not task 3 of another: the chart is drawn for one
    // lesson, with «все уроки» the latest one, and says which; a task at 0 %
    // shows its 0 on a thin orange bar, one no round reached shows «—» and no bar.
    void theChartIsOneLessonsAtATime()
    {
        QTemporaryDir folder;
        QVERIFY(fx::writeClass(folder.path(), 6));
        for (int i = 0; i < 3; ++i) {
            fd::round::Round r = otherLesson(i, 5, 4);
            r.schoolClass = "6 В";
            QVERIFY(fx::write(folder.path(), fileOf(r), fd::round::toJson(r)));
        }
        auto window = open(folder.path());
        QCOMPARE(window->model().rowCount(), 9);
        const fd::results::TaskChart& chart = window->chart();
        QBarSet* bars = window->chartValues();

        QCOMPARE(chart.lesson(), OtherTopic);
        QCOMPARE(bars->count(), 5);
        QCOMPARE(chart.figures(), QStringList({"100", "0", "100", "100", "—"}));
        QVERIFY2(chart.note().contains(QStringLiteral("урок «%1»").arg(OtherTopic)) &&
                     chart.note().contains(QStringLiteral("«Урок»")),
                 qPrintable(chart.note()));
        QVERIFY(window->findChild<QLabel*>(QStringLiteral("chartNote"))->isVisible());
        const QString description = window->findChild<QChartView*>(QStringLiteral("chart"))->accessibleDescription();
        QVERIFY2(
            description.startsWith(QStringLiteral("урок «%1»; задание 1: 100 %; задание 2: 0 %").arg(OtherTopic)) &&
                description.endsWith(QStringLiteral("задание 5: до него не дошёл никто")),
            qPrintable(description));

        // The 0 % task: a bar of its own, in the colour of the tasks to explain again, under its figure «0».
        QVERIFY(bars->at(1) > 0);
        QVERIFY(bars->isBarSelected(1));
        QCOMPARE(bars->at(4), 0.0); // nobody reached task 5: no bar, and not one to explain again
        QVERIFY(!bars->isBarSelected(4));
        auto* view = window->findChild<QChartView*>(QStringLiteral("chart"));
        const QImage picture = view->grab().toImage();
        const QPoint foot = barFoot(*window, 1);
        const QColor weak = bars->selectedColor();
        int orange = 0;
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = 1; dy <= 3; ++dy) {
                const QColor c = picture.pixelColor(foot + QPoint(dx, -dy));
                orange += std::abs(c.red() - weak.red()) + std::abs(c.green() - weak.green()) +
                              std::abs(c.blue() - weak.blue()) <
                          60;
            }
        QVERIFY2(orange >= 10, qPrintable(QString::number(orange)));
        const QGraphicsSimpleTextItem* zero = nullptr;
        for (QGraphicsItem* item : view->scene()->items())
            if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item); text && text->text() == QStringLiteral("0"))
                zero = text;
        QVERIFY(zero && zero->isVisible());
        const QRect shown = view->mapFromScene(zero->sceneBoundingRect()).boundingRect();
        QVERIFY2(std::abs(shown.center().x() - foot.x()) <= 2 && shown.bottom() < foot.y() &&
                     shown.bottom() > foot.y() - 30,
                 qPrintable(QStringLiteral("%1,%2 over %3,%4")
                                .arg(shown.center().x())
                                .arg(shown.bottom())
                                .arg(foot.x())
                                .arg(foot.y())));

        // The other lesson, chosen: its ten tasks, figured over its own rounds only.
        auto* lessons = window->findChild<QComboBox*>(QStringLiteral("lessonFilter"));
        lessons->setCurrentIndex(lessons->findData(QString::fromStdString(fx::Topic)));
        QCOMPARE(chart.lesson(), QString::fromStdString(fx::Topic));
        QCOMPARE(bars->count(), fx::Tasks);
        for (int k = 1; k <= fx::Tasks; ++k) {
            int right = 0;
            for (int i = 0; i < 6; ++i)
                right += fx::wrongPicks(i, k) == 0;
            QCOMPARE(chart.figures()[k - 1], QString::number(std::round(100.0 * right / 6)));
        }
        QVERIFY(chart.note().isEmpty());
        QVERIFY(window->findChild<QLabel*>(QStringLiteral("chartNote"))->isHidden());

        // Every lesson again, but one class, which did only the first: its lesson, with nothing to say.
        lessons->setCurrentIndex(0);
        QCOMPARE(chart.lesson(), OtherTopic);
        auto* classes = window->findChild<QComboBox*>(QStringLiteral("classFilter"));
        classes->setCurrentIndex(classes->findData(QStringLiteral("5 А")));
        QCOMPARE(chart.lesson(), QString::fromStdString(fx::Topic));
        QVERIFY(chart.note().isEmpty());
    }

    // A lesson chosen, then another folder opened that has none of it: its rounds are shown, not hidden by the choice.
    void aChoiceTheFolderNoLongerHasFiltersNothing()
    {
        QTemporaryDir first, second;
        QVERIFY(fx::writeClass(first.path(), 3));
        const fd::round::Round other = otherLesson(0, 5, 5);
        QVERIFY(fx::write(second.path(), fileOf(other), fd::round::toJson(other)));
        auto window = open(first.path());
        auto* lessons = window->findChild<QComboBox*>(QStringLiteral("lessonFilter"));
        lessons->setCurrentIndex(lessons->findData(QString::fromStdString(fx::Topic)));
        QCOMPARE(window->roundsView()->model()->rowCount(), 3);
        QSignalSpy read(window.get(), &ResultsWindow::folderRead);
        window->openFolder(second.path());
        QVERIFY(read.wait(10000));
        QCOMPARE(lessons->currentIndex(), 0);
        QCOMPARE(window->roundsView()->model()->rowCount(), 1);
        QCOMPARE(window->chart().lesson(), OtherTopic);
    }

    // The teacher reads every kind and mistake by its Russian name, one this
    // program does not know too: no key («to_mixed», «added_denominators») in
    // any cell, tooltip, header, tab or label of the window, nor in its .csv.
    void noKeyIsShownToTheTeacher()
    {
        QStringList keys{QStringLiteral("to_percent"), QStringLiteral("halved_the_whole"),
                         QStringLiteral("doubled_the_whole")}; // a newer program's kind and mistakes
        for (fd::generate::Kind kind : fd::generate::allKinds())
            keys << QString::fromUtf8(fd::generate::keyOf(kind).data(), qsizetype(fd::generate::keyOf(kind).size()));
        for (const auto& row : fd::generate::mistake::All)
            keys << QString::fromUtf8(row.key.data(), qsizetype(row.key.size()));

        // Every kind and every mistake in one pupil's round, three wrong picks a task.
        fd::round::Round r = fx::round(0);
        const std::vector<fd::generate::Kind> kinds = fd::generate::allKinds();
        std::vector<std::string> mistakes;
        for (const auto& row : fd::generate::mistake::All)
            mistakes.emplace_back(row.key);
        mistakes.insert(mistakes.end(), {"halved_the_whole", "doubled_the_whole"});
        r.wrong = 0;
        for (std::size_t t = 0; t < r.tasks.size(); ++t) {
            auto& task = r.tasks[t];
            task.kind = t < kinds.size() ? std::string(fd::generate::keyOf(kinds[t])) : "to_percent";
            task.picks.clear();
            for (std::size_t m = 3 * t; m < 3 * t + 3 && m < mistakes.size(); ++m)
                task.picks.push_back({int(m % 3) + 2, int(m % 3) + 2, mistakes[m]});
            task.picks.push_back({1, 1, ""});
            task.firstTry = task.picks.size() == 1;
            r.wrong += int(task.picks.size()) - 1;
        }
        QTemporaryDir folder;
        QVERIFY(fx::write(folder.path(), fx::fileName(0), fd::round::toJson(r)));
        QVERIFY(fx::writeClass(folder.path(), 2, 1));
        auto window = open(folder.path());
        QCOMPARE(window->model().rowCount(), 3);
        window->roundsView()->setCurrentIndex(window->roundsView()->model()->index(0, 0));

        QStringList shown; // every text the window shows
        for (auto* view : window->findChildren<QAbstractItemView*>()) {
            const QAbstractItemModel* m = view->model();
            if (!m)
                continue;
            for (int c = 0; c < m->columnCount(); ++c)
                shown << m->headerData(c, Qt::Horizontal).toString();
            for (int row = 0; row < m->rowCount(); ++row)
                for (int c = 0; c < m->columnCount(); ++c)
                    for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleTextRole)})
                        shown << m->index(row, c).data(role).toString();
        }
        for (auto* label : window->findChildren<QLabel*>())
            shown << label->text() << label->accessibleName();
        auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("details"));
        for (int t = 0; t < tabs->count(); ++t)
            shown << tabs->tabText(t);
        shown << window->findChild<QChartView*>(QStringLiteral("chart"))->accessibleDescription();
        shown << window->chart().figures();
        QTemporaryDir out;
        window->exportTo(out.filePath(QStringLiteral("класс.csv")));
        QTRY_VERIFY(!window->saving());
        QFile csv(out.filePath(QStringLiteral("класс.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        shown << QString::fromUtf8(csv.readAll());

        const QString all = shown.join(QLatin1Char('\n'));
        for (const QString& key : keys)
            QVERIFY2(!all.contains(key), qPrintable(key));
        // And each is there by its name: the mistakes of every kind, the unknown ones as one.
        const QString mistakesTab = [&] {
            QStringList cells;
            const QAbstractItemModel* m = window->findChild<QAbstractItemView*>(QStringLiteral("mistakes"))->model();
            for (int row = 0; row < m->rowCount(); ++row)
                cells << m->index(row, 0).data().toString() + QStringLiteral(": ") + m->index(row, 1).data().toString();
            return cells.join(QLatin1Char('\n'));
        }();
        for (fd::generate::Kind kind : kinds)
            QVERIFY2(mistakesTab.contains(QString::fromUtf8(fd::generate::titleOf(kind).data(),
                                                            qsizetype(fd::generate::titleOf(kind).size())) +
                                          QStringLiteral(": ")),
                     qPrintable(mistakesTab));
        QVERIFY2(mistakesTab.count(QStringLiteral("ошибка, незнакомая этой версии программы")) == 1 &&
                     mistakesTab.contains(QStringLiteral("вид заданий, незнакомый этой версии программы")),
                 qPrintable(mistakesTab));
    }

private:
    static inline const QString OtherTopic = QStringLiteral("Сравнение дробей");
    static constexpr int Count = 200;
    QTemporaryDir dir_;
};

QTEST_MAIN(ResultsWindowTest)
#include "test_results_window.moc"
