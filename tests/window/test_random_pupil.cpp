// A pupil pressing anything in any order: the real window against a model of the lesson's rules.
// A mismatch is shrunk to a short sequence that can be kept in fixtures/ and replayed.
#include "window_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>
#include <QToolButton>

#include <array>
#include <map>
#include <optional>
#include <random>
#include <vector>

using fd::app::LessonWindow;
using namespace fd::test;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// ---- Events and their text form, one a line: "click k3", "key 2 keypad", "key enter", "key space", "tick 250",
// "wait 250".

// "tick" advances the clock and runs one display tick; "wait" only advances the clock.
struct Event {
    enum Kind { Click, Key, Tick, Wait } kind = Click;
    QString target; // Click: a button's object name; Key: "1".."4", "enter" or "space" (the focused button)
    bool keypad = false;
    qint64 ms = 0;

    QString text() const
    {
        switch (kind) {
        case Click: return "click " + target;
        case Key: return "key " + target + (keypad ? " keypad" : "");
        case Tick: return QString("tick %1").arg(ms);
        case Wait: return QString("wait %1").arg(ms);
        }
        return {};
    }
};

const QStringList kButtons{"k1", "k2", "k3", "k4", "Btn_zd", "Btn_2", "SpeedButton1", "SpeedButton2", "Button3"};

std::optional<Event> parse(const QString& line)
{
    const QStringList w = line.split(' ', Qt::SkipEmptyParts);
    if (w.size() == 2 && w[0] == "click" && kButtons.contains(w[1]))
        return Event{Event::Click, w[1]};
    if (w.size() == 2 && w[0] == "key" && w[1] == "space")
        return Event{Event::Key, w[1]};
    if ((w.size() == 2 || (w.size() == 3 && w[2] == "keypad")) && w[0] == "key" &&
        QStringList{"1", "2", "3", "4", "enter"}.contains(w[1]))
        return Event{Event::Key, w[1], w.size() == 3};
    bool ok = false;
    if (w.size() == 2 && (w[0] == "tick" || w[0] == "wait")) {
        const qint64 ms = w[1].toLongLong(&ok);
        if (ok && ms >= 0)
            return Event{w[0] == "tick" ? Event::Tick : Event::Wait, {}, false, ms};
    }
    return std::nullopt;
}

// ---- The lesson's rules, written out on their own.

// The built-in lesson's length, its right answers and its pages' heights, and each answer button's left
// edge in the answer box, as lessons/fractions.toml, the pictures and app/form.json give them.
int taskCount() { return static_cast<int>(fd::lesson::builtin().tasks.size()); }
int rightAnswer(int task) { return fd::lesson::builtin().tasks[static_cast<std::size_t>(task - 1)].answer; }
int pictureHeight(int task) { return fd::assets::TaskPages[static_cast<std::size_t>(task - 1)].height; }
int buttonLeft(int n) { return fd::test::formRect(QString("k%1").arg(n)).x(); }
// The task frame's top, and its margins around the picture, top and bottom together.
int frameTop() { return fd::test::formRect("Shp_z").y(); }
int frameMargins() { return fd::test::formRect("Shp_z").height() - fd::test::formRect("Img_zad").height(); }
constexpr auto kLimit = std::chrono::nanoseconds(10h);

struct Model {
    int task = 1, right = 0, wrong = 0;
    bool solved = false;
    bool bar = false, barGreen = false;
    int barLeft = 0;
    QString verdict;
    bool nextEnabled = true, repeatEnabled = false;
    QString focus = "k1"; // the object name of the button with the keyboard focus

    bool running = false;
    std::chrono::nanoseconds since{};  // clock reading the current run began at
    std::chrono::nanoseconds banked{}; // running time of the runs before it
    qint64 shownTenths = 0;

    void answer(int k)
    {
        if (solved)
            return;
        bar = true;
        barLeft = buttonLeft(k);
        if (k != rightAnswer(task)) {
            barGreen = false;
            verdict = "неверно";
            ++wrong;
            return;
        }
        barGreen = true;
        verdict.clear();
        solved = true;
        ++right;
        if (task == taskCount()) {
            nextEnabled = false;
            repeatEnabled = true;
            focus = "Btn_2"; // so Space starts again
        }
    }
    void next()
    {
        if (!nextEnabled)
            return;
        if (!bar || !barGreen) {
            verdict = "не выполнено ";
            return;
        }
        ++task;
        bar = false;
        solved = false;
    }
    void repeat()
    {
        if (!repeatEnabled)
            return;
        verdict.clear();
        right = wrong = 0;
        task = 1;
        bar = false;
        solved = false;
        resetWatch();
        repeatEnabled = false;
        nextEnabled = true;
        focus = "k1";
    }
    // After the last task Enter does nothing: it never repeats.
    void enter() { next(); }
    // Space presses the focused button.
    void space()
    {
        if (focus.startsWith('k'))
            answer(focus.mid(1).toInt());
        else if (focus == "Btn_zd")
            next();
        else if (focus == "Btn_2")
            repeat();
    }
    // A click gives an enabled button of the answer area the focus; the stopwatch's buttons take none.
    void clicked(const QString& button)
    {
        if (button.startsWith('k') || (button == "Btn_zd" && nextEnabled) || (button == "Btn_2" && repeatEnabled))
            focus = button;
    }

    std::chrono::nanoseconds runningTime(std::chrono::nanoseconds now) const
    {
        return banked + (running ? now - since : std::chrono::nanoseconds{});
    }
    void start(std::chrono::nanoseconds now)
    {
        if (running)
            return;
        running = true;
        since = now;
    }
    // Shows the running time; at the limit the stopwatch stops and starts over from zero.
    void show(std::chrono::nanoseconds now)
    {
        const auto t = runningTime(now);
        if (t >= kLimit) {
            resetWatch();
            return;
        }
        shownTenths = t / 100ms;
    }
    void tick(std::chrono::nanoseconds now)
    {
        if (running)
            show(now);
    }
    void pause(std::chrono::nanoseconds now)
    {
        if (!running)
            return;
        show(now);
        if (running) {
            banked = runningTime(now);
            running = false;
        }
    }
    void resetWatch()
    {
        running = false;
        banked = {};
        shownTenths = 0;
    }
    // Cells Img_he, Img_md, Img_me, Img_sd, Img_se, Img_s_01.
    std::array<int, 6> digits() const
    {
        const qint64 t = shownTenths;
        const qint64 s = t / 10 % 60, m = t / 600 % 60;
        return {int(t / 36000), int(m / 10), int(m % 10), int(s / 10), int(s % 10), int(t % 10)};
    }
};

// ---- The window beside the model.

bool isRed(QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }
bool isGreen(QColor c) { return c.green() > 200 && c.red() < 80 && c.blue() < 80; }

// The ten glyphs, loaded once: as the program loads them, and as the window paints them.
struct Glyphs {
    std::array<QImage, 10> loaded, painted;
};
const Glyphs& glyphs()
{
    static const Glyphs g = [] {
        Glyphs out;
        for (std::size_t d = 0; d < 10; ++d) {
            out.loaded[d] = glyph(int(d));
            out.painted[d] = out.loaded[d].convertToFormat(QImage::Format_RGB32);
        }
        return out;
    }();
    return g;
}

QString written(const std::array<int, 6>& digits) // "h.mm.ss.t"
{
    return QString("%1.%2%3.%4%5.%6")
        .arg(digits[0])
        .arg(digits[1])
        .arg(digits[2])
        .arg(digits[3])
        .arg(digits[4])
        .arg(digits[5]);
}

// The window's controls, looked up once by their object names.
struct Controls {
    QLabel *heading = nullptr, *taskCounter = nullptr, *rightCounter = nullptr, *wrongCounter = nullptr,
           *verdict = nullptr;
    QWidget *answerBox = nullptr, *taskPicture = nullptr, *taskFrame = nullptr;
    QFrame* mark = nullptr;
    QPushButton *next = nullptr, *repeat = nullptr;
    std::array<fd::app::DigitCell*, 6> cells{}; // Img_he, Img_md, Img_me, Img_sd, Img_se, Img_s_01
    QTimer* timer = nullptr;
    fd::app::StopwatchPanel* stopwatch = nullptr;
    std::map<QString, QAbstractButton*> buttons; // by the names events use

    // Empty when every control is there, else the names of those missing.
    QString find(const QWidget& w)
    {
        QStringList missing;
        auto look = [&]<class T>(T*& into, const char* name) {
            into = w.findChild<T*>(QString::fromLatin1(name));
            if (!into)
                missing << name;
        };
        look(heading, "Lbl_zad");
        look(taskCounter, "Lbl_nz");
        look(rightCounter, "Lbl_np");
        look(wrongCounter, "Lbl_nn");
        look(verdict, "L_ver");
        look(answerBox, "GB1");
        look(taskPicture, "Img_zad");
        look(taskFrame, "Shp_z");
        look(mark, "ind");
        look(next, "Btn_zd");
        look(repeat, "Btn_2");
        const char* cellNames[] = {"Img_he", "Img_md", "Img_me", "Img_sd", "Img_se", "Img_s_01"};
        for (std::size_t i = 0; i < cells.size(); ++i)
            look(cells[i], cellNames[i]);
        look(timer, "Timer1");
        look(stopwatch, "GroupBox1");
        for (const QString& name : kButtons) {
            QAbstractButton* b = nullptr;
            look(b, qPrintable(name));
            buttons[name] = b;
        }
        return missing.isEmpty() ? QString() : "missing controls: " + missing.join(", ");
    }
};

class Pupil {
public:
    ManualClock clock;
    std::unique_ptr<LessonWindow> form;
    Controls c;
    Model model;

    // Empty when the window is up and active, else what went wrong.
    QString open()
    {
        form = std::make_unique<LessonWindow>(clock.clock());
        if (QString missing = c.find(*form); !missing.isEmpty())
            return missing;
        // Ticks come only from the test, at clock readings it chose; the timer itself still runs and is checked.
        c.timer->blockSignals(true);
        form->show();
        QApplication::setActiveWindow(form.get());
        return QTest::qWaitForWindowActive(form.get()) ? QString() : "window did not become active";
    }

    void apply(const Event& e)
    {
        switch (e.kind) {
        case Event::Click: {
            QAbstractButton* b = c.buttons.at(e.target);
            // A click on a disabled button reaches nothing; the model knows that on its own.
            QTest::mouseClick(b, Qt::LeftButton);
            model.clicked(e.target);
            if (e.target.startsWith('k'))
                model.answer(e.target.mid(1).toInt());
            else if (e.target == "Btn_zd")
                model.next();
            else if (e.target == "Btn_2")
                model.repeat();
            else if (e.target == "SpeedButton1")
                model.start(clock.t);
            else if (e.target == "SpeedButton2")
                model.pause(clock.t);
            else
                model.resetWatch();
            break;
        }
        case Event::Key: {
            const Qt::KeyboardModifiers m = e.keypad ? Qt::KeypadModifier : Qt::NoModifier;
            QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
            if (e.target == "enter") {
                QTest::keyClick(to, e.keypad ? Qt::Key_Enter : Qt::Key_Return, m);
                model.enter();
            } else if (e.target == "space") {
                QTest::keyClick(to, Qt::Key_Space);
                model.space();
            } else {
                QTest::keyClick(to, static_cast<Qt::Key>(Qt::Key_0 + e.target.toInt()), m);
                model.answer(e.target.toInt());
            }
            break;
        }
        case Event::Tick:
            clock.t += milliseconds(e.ms);
            c.stopwatch->tick();
            model.tick(clock.t);
            break;
        case Event::Wait: clock.t += milliseconds(e.ms); break;
        }
    }

    // Every difference between what the window shows and what the rules say; empty when none.
    QString differences(bool pixels) const
    {
        QStringList out;
        auto expect = [&](const char* what, const auto& shown, const auto& wanted) {
            if (shown != wanted)
                out << QString("%1: shown %2, expected %3").arg(what).arg(shown).arg(wanted);
        };
        const Model& m = model;
        expect("heading", c.heading->text(), QString("Задание  %1").arg(m.task));
        expect("task counter", c.taskCounter->text(), QString::number(m.task));
        expect("right counter", c.rightCounter->text(), QString::number(m.right));
        expect("wrong counter", c.wrongCounter->text(), QString::number(m.wrong));
        expect("verdict", c.verdict->text(), m.verdict);
        if (m.verdict == "не выполнено ")
            expect("verdict colour", c.verdict->palette().color(QPalette::WindowText).name(), QString("#ff0000"));
        const bool barShown = c.mark->isVisibleTo(c.answerBox);
        expect("bar visible", barShown, m.bar);
        if (m.bar && barShown) {
            expect("bar left", c.mark->x(), m.barLeft);
            expect("bar colour", fd::app::fillOf(*c.mark).name(), QString(m.barGreen ? "#00ff00" : "#ff0000"));
        }
        expect("далее enabled", c.next->isEnabled(), m.nextEnabled);
        expect("повторить enabled", c.repeat->isEnabled(), m.repeatEnabled);
        const QWidget* focused = QApplication::focusWidget();
        expect("focus", focused ? focused->objectName() : QString("nothing"), m.focus);
        const int picture = pictureHeight(m.task);
        expect("picture height", c.taskPicture->height(), picture);
        expect("frame height", c.taskFrame->height(), picture + frameMargins());
        // Each cell holds a copy of the glyph of its digit, and knows which digit that is.
        const auto digits = m.digits();
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            const fd::app::DigitCell& cell = *c.cells[i];
            const auto wanted = static_cast<std::size_t>(digits[i]);
            if (cell.picture() != glyphs().loaded[wanted]) {
                std::size_t shown = 0;
                while (shown < 10 && cell.picture() != glyphs().loaded[shown])
                    ++shown;
                out << QString("%1: shown %2, expected %3")
                           .arg(cell.objectName(), shown < 10 ? QString::number(shown) : "no glyph")
                           .arg(digits[i]);
            } else if (cell.digit() != digits[i]) {
                out << QString("%1: shows %2 but takes itself for %3")
                           .arg(cell.objectName())
                           .arg(digits[i])
                           .arg(cell.digit());
            }
        }
        expect("timer active", c.timer->isActive(), m.running);

        const fd::stopwatch::Stopwatch& watch = c.stopwatch->stopwatch();
        expect("stopwatch running", watch.running(), m.running);
        const fd::stopwatch::Time t = watch.time();
        expect("stopwatch time",
               written({t.hours, t.minutes / 10, t.minutes % 10, t.seconds / 10, t.seconds % 10, t.tenths}),
               written(digits));

        const fd::drill::Drill& d = form->drillPanel().drill();
        if (d.taskNumber() < 1 || d.taskNumber() > taskCount())
            out << QString("task number %1 out of 1..10").arg(d.taskNumber());
        expect("drill task", d.taskNumber(), m.task);
        expect("drill right", d.counts().right, m.right);
        expect("drill wrong", d.counts().wrong, m.wrong);
        expect("drill finished", d.finished(), m.repeatEnabled);
        const bool green = barShown && fd::app::fillOf(*c.mark) == QColor(0, 255, 0);
        if (d.solved() != green)
            out << QString("solved %1 with the bar %2").arg(d.solved()).arg(green ? "green" : "not green");
        if (d.counts().right > d.taskNumber())
            out << QString("%1 right answers by task %2").arg(d.counts().right).arg(d.taskNumber());

        if (pixels)
            out << pixelDifferences();
        return out.join("; ");
    }

private:
    // The same state read from a grab of the window, as the pupil sees it.
    QStringList pixelDifferences() const
    {
        QStringList out;
        const Model& m = model;
        const QImage shot = grabWindow(*form);
        for (int k = 1; k <= 4; ++k) {
            const int left = buttonLeft(k);
            const QColor c = pixelAt(shot, markCentreOver(k));
            const bool here = m.bar && m.barLeft == left;
            if (here ? !(m.barGreen ? isGreen(c) : isRed(c)) : (isGreen(c) || isRed(c)))
                out << QString("pixels: bar above k%1 is %2").arg(k).arg(c.name());
        }
        const int frame = pictureHeight(m.task) + frameMargins();
        if (pixelAt(shot, {300, frameTop() + frame - 1}) != QColor(192, 192, 192) ||
            pixelAt(shot, {300, frameTop() + frame}) != QColor(255, 255, 255))
            out << QString("pixels: frame bottom not at %1").arg(frameTop() + frame - 1);
        if (!m.verdict.isEmpty()) {
            const QRect r(c.verdict->mapTo(form.get(), QPoint(0, 0)), c.verdict->size());
            bool red = false;
            for (int y = r.top(); y <= r.bottom() && !red; ++y)
                for (int x = r.left(); x <= r.right() && !red; ++x)
                    red = isRed(pixelAt(shot, {x, y}));
            if (!red)
                out << "pixels: no red verdict";
        }
        const auto digits = m.digits();
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            const QImage& glyph = glyphs().painted[static_cast<std::size_t>(digits[i])];
            if (shot.copy(QRect(c.cells[i]->mapTo(form.get(), QPoint(0, 0)), glyph.size())) != glyph)
                out << QString("pixels: %1 does not show %2").arg(c.cells[i]->objectName()).arg(digits[i]);
        }
        return out;
    }
};

struct Failure {
    int at = -1; // index of the event after which the window and the model differ; -1 before any
    QString what;
};

// Replays on a fresh window, comparing after every event (pixels every pixelEvery events, 0: never).
std::optional<Failure> replay(const std::vector<Event>& events, int pixelEvery)
{
    Pupil p;
    if (QString problem = p.open(); !problem.isEmpty())
        return Failure{-1, problem};
    if (QString d = p.differences(true); !d.isEmpty())
        return Failure{-1, d};
    for (std::size_t i = 0; i < events.size(); ++i) {
        p.apply(events[i]);
        if (QString d = p.differences(pixelEvery > 0 && (i + 1) % pixelEvery == 0); !d.isEmpty())
            return Failure{int(i), d};
    }
    return std::nullopt;
}

// Delta debugging: drops chunks while some mismatch remains, each candidate on a fresh window.
// Grabs are slow: candidates are grabbed after every event only when nothing but the pixels differed.
std::vector<Event> shrink(std::vector<Event> events, Failure& failure, int pixelEvery)
{
    events.resize(std::size_t(failure.at + 1));
    int budget = 3000; // replays; what is left unshrunk is still a valid, longer reproduction
    std::size_t parts = 2;
    while (events.size() >= 2 && budget > 0) {
        const std::size_t chunk = (events.size() + parts - 1) / parts;
        bool reduced = false;
        for (std::size_t from = 0; from < events.size() && budget > 0; from += chunk, --budget) {
            std::vector<Event> candidate(events.begin(), events.begin() + std::ptrdiff_t(from));
            candidate.insert(candidate.end(), events.begin() + std::ptrdiff_t(std::min(from + chunk, events.size())),
                             events.end());
            if (auto f = replay(candidate, pixelEvery)) {
                candidate.resize(std::size_t(f->at + 1));
                events = std::move(candidate);
                failure = *f;
                parts = std::max<std::size_t>(parts - 1, 2);
                reduced = true;
                break;
            }
        }
        if (!reduced) {
            if (parts >= events.size())
                break;
            parts = std::min(events.size(), parts * 2);
        }
    }
    return events;
}

// ---- What a pupil does, with the odds of each.

Event pick(std::mt19937& rng, const Pupil& p)
{
    auto uniform = [&](qint64 lo, qint64 hi) { return std::uniform_int_distribution<qint64>(lo, hi)(rng); };
    const qint64 roll = uniform(0, 999);
    const QString answer = QString::number(uniform(1, 4));
    if (roll < 200)
        return {Event::Click, "k" + answer};
    if (roll < 350)
        return {Event::Key, answer, uniform(0, 1) == 1};
    if (roll < 470)
        return {Event::Click, "Btn_zd"};
    if (roll < 530)
        return {Event::Key, "enter", uniform(0, 1) == 1};
    if (roll < 550)
        return {Event::Key, "space"};
    if (roll < 600)
        return {Event::Click, "Btn_2"};
    if (roll < 660)
        return {Event::Click, "SpeedButton1"};
    if (roll < 710)
        return {Event::Click, "SpeedButton2"};
    if (roll < 725)
        return {Event::Click, "Button3"};
    if (roll < 775)
        return {Event::Wait, {}, false, uniform(0, 350)};
    if (roll < 985)
        return {Event::Tick, {}, false, uniform(0, 9) == 0 ? uniform(1000, 5000) : uniform(0, 350)};
    if (roll < 992) {
        const qint64 hours = uniform(1, 10); // drawn apart: the order of two draws in one expression is not fixed
        return {Event::Tick, {}, false, hours * 3'600'000 + uniform(0, 3'599'999)};
    }
    // Close to the limit, so the next few ticks cross it from just below.
    const qint64 run = std::chrono::duration_cast<milliseconds>(p.model.runningTime(p.clock.t)).count();
    const qint64 near = 36'000'000 - uniform(0, 300) - run;
    return {Event::Tick, {}, false, std::max<qint64>(near, 0)};
}

QString listing(const std::vector<Event>& events)
{
    QString out;
    for (const Event& e : events)
        out += e.text() + '\n';
    return out;
}

} // namespace

class RandomPupilTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        fd::app::prepareApplication(*qApp);
        for (const QImage& g : glyphs().loaded)
            QVERIFY2(!g.isNull(), "a digit glyph did not load");
    }

    void randomPupilMatchesTheRules_data()
    {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("events");
        for (unsigned seed = 1; seed <= 20; ++seed)
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed << 2000;
        QTest::newRow("long run") << 20251u << 50000;
    }
    void randomPupilMatchesTheRules()
    {
        QFETCH(unsigned, seed);
        QFETCH(int, events);
        QElapsedTimer took;
        took.start();
        std::mt19937 rng(seed);
        Pupil p;
        QCOMPARE(p.open(), QString());
        QCOMPARE(p.differences(true), QString());
        std::vector<Event> done;
        int repeats = 0, limits = 0;
        for (int i = 0; i < events; ++i) {
            done.push_back(pick(rng, p));
            const bool wasRepeatable = p.model.repeatEnabled, wasRunning = p.model.running;
            p.apply(done.back());
            repeats += wasRepeatable && !p.model.repeatEnabled;
            limits += wasRunning && !p.model.running && done.back().kind == Event::Tick;
            if (p.differences(i % 50 == 49).isEmpty())
                continue;
            const bool pixelsOnly = p.differences(false).isEmpty();
            const QString d = p.differences(true);
            p.form.reset();
            Failure failure{i, d};
            const std::vector<Event> shortest = shrink(done, failure, pixelsOnly ? 1 : 0);
            QFAIL(qPrintable(QString("seed %1, event %2: %3\nshrunk to %4 events, after the last: %5\n"
                                     "# paste into tests/window/fixtures/<name>.txt\n%6")
                                 .arg(seed)
                                 .arg(i)
                                 .arg(d)
                                 .arg(shortest.size())
                                 .arg(failure.what)
                                 .arg(listing(shortest))));
        }
        // Fixed seeds: these hold for every run, and show the sequences reach the far states.
        QVERIFY(repeats > 0);
        QVERIFY(limits > 0);
        qInfo("seed %u: %d events, %d repeats, %d stops at the limit, %lld ms", seed, events, repeats, limits,
              took.elapsed());
    }

    // Every file is read and replayed; all that fail are named together.
    void fixturesReplayCleanly()
    {
        const QString dir = QFINDTESTDATA("fixtures");
        QVERIFY(!dir.isEmpty());
        const QFileInfoList files = QDir(dir).entryInfoList({"*.txt"}, QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        QStringList failures;
        for (const QFileInfo& info : files) {
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                failures << info.fileName() + ": cannot be read";
                continue;
            }
            std::vector<Event> events;
            QStringList unreadable;
            QTextStream in(&file);
            for (int n = 1; !in.atEnd(); ++n) {
                const QString line = in.readLine().section('#', 0, 0).trimmed();
                if (line.isEmpty())
                    continue;
                if (const auto e = parse(line))
                    events.push_back(*e);
                else
                    unreadable << QString("%1:%2: not an event: %3").arg(info.fileName()).arg(n).arg(line);
            }
            if (!unreadable.isEmpty()) {
                failures << unreadable;
                continue;
            }
            if (events.empty()) {
                failures << info.fileName() + ": no events";
                continue;
            }
            if (const auto f = replay(events, 1))
                failures << QString("%1, after event %2 (%3): %4")
                                .arg(info.fileName())
                                .arg(f->at + 1)
                                .arg(f->at >= 0 ? events[std::size_t(f->at)].text() : "start")
                                .arg(f->what);
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    }
};

QTEST_MAIN(RandomPupilTest)
#include "test_random_pupil.moc"
